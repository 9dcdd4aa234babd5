/*
 * Defines a canvas space centred on the screen, with y up and units of ScaleFactor pixels, and
 * converts points to and from it. The scale comes from the object's CanvasScaler, or is 1 without
 * one. On Awake a root canvas is fitted to the screen and its tree laid out.
 */
#include "ui/Canvas.h"

#include "UiTree.h"
#include "engine/GameObject.h"
#include "ui/CanvasScaler.h"
#include "ui/RectTransform.h"
#include "ui/Screen.h"

namespace purrfall {

float Canvas::ScaleFactor() const {
    const Screen& screen = Screen::Of(GetEngine());
    const CanvasScaler* scaler = Object().GetComponent<CanvasScaler>();
    return scaler ? scaler->ScaleFactor(float(screen.Width()), float(screen.Height())) : 1.0f;
}

Vec2 Canvas::Size() const {
    const Screen& screen = Screen::Of(GetEngine());
    const float scale = ScaleFactor();
    return {screen.Width() / scale, screen.Height() / scale};
}

Vec2 Canvas::ScreenToCanvas(Vec2 p) const {
    const Screen& screen = Screen::Of(GetEngine());
    const float scale = ScaleFactor();
    // On a 1920 by 1080 screen at scale 2, the top left pixel (0, 0) becomes (-480, 270).
    return {(p.x - screen.Width() * 0.5f) / scale, (screen.Height() * 0.5f - p.y) / scale};
}

Vec2 Canvas::CanvasToScreen(Vec2 p) const {
    const Screen& screen = Screen::Of(GetEngine());
    const float scale = ScaleFactor();
    return {screen.Width() * 0.5f + p.x * scale, screen.Height() * 0.5f - p.y * scale};
}

void Canvas::Fit() {
    RectTransform* rect = Object().GetComponent<RectTransform>();
    if (!rect) rect = &Object().AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
    rect->sizeDelta = Size();
    // The canvas space is the space of the root canvas itself: centred, unscaled.
    Object().transform.localPosition = {};
    Object().transform.localScale = {1.0f, 1.0f, 1.0f};
    Object().transform.localRotation = 0.0f;
    rect->SetAnchoredPosition({});
}

void Canvas::Awake() {
    // A canvas with a parent is not fitted. For a root, Fit comes first so that the layout works
    // from the new size.
    if (Object().Parent()) return;
    Fit();
    uitree::LayoutTree(Object());
}

Canvas* Canvas::Of(const GameObject& object) {
    // Begins with the object itself, so the nearest canvas wins.
    for (const GameObject* o = &object; o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

}  // namespace purrfall

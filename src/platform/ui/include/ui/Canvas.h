// The root of a user-interface tree, drawn over the world and covering the whole screen. Its rect is
// centred on the canvas origin; canvas units times ScaleFactor() are screen pixels. Canvases draw in
// order of sortingOrder; inside a canvas, elements draw in tree order (later siblings on top).
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace purrfall {

class GameObject;
class RectTransform;

class Canvas : public Component {
public:
    int sortingOrder = 0;

    // Screen pixels per canvas unit (from the CanvasScaler on the same object; 1 without one).
    float ScaleFactor() const;
    // The canvas's size in canvas units (the screen divided by the scale factor).
    Vec2 Size() const;
    // Screen pixels (y down) ↔ canvas units (y up, origin at the centre).
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;

    // Sizes the canvas's rect to the screen; the user interface does this before each layout.
    void Fit();

    // The canvas an object belongs to (itself or its nearest ancestor with one), or nullptr.
    static Canvas* Of(const GameObject& object);

protected:
    // The tree is laid out as soon as the canvas wakes, so rects are right before the first frame.
    void Awake() override;
};

}  // namespace purrfall

#include "ui/UiQuery.h"

#include <algorithm>
#include <functional>

#include "engine/GameObject.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/Graphic.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/RectTransform.h"
#include "ui/SpriteRenderer.h"

namespace purrfall::ui {

bool IsElement(const GameObject& object) {
    return object.GetComponent<RectTransform>() && Canvas::Of(object);
}

std::optional<ScreenRect> ScreenRectOf(const GameObject& object) {
    RectTransform* rect = object.GetComponent<RectTransform>();
    Canvas* canvas = Canvas::Of(object);
    if (!rect || !canvas) return std::nullopt;
    // Bring the chain from the canvas down to the object up to date, so the answer is the layout of now.
    std::vector<RectTransform*> chain;
    for (const GameObject* o = &object; o; o = o->Parent())
        if (auto* r = o->GetComponent<RectTransform>()) chain.push_back(r);
    canvas->Fit();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->SyncTransform();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec2 corner : rect->WorldCorners()) {
        const Vec2 p = canvas->CanvasToScreen(corner);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return ScreenRect{x0, y0, x1 - x0, y1 - y0};
}

std::optional<std::string> LabelText(const GameObject& object) {
    if (const Label* label = object.GetComponent<Label>()) return label->text;
    if (const Label* label = object.GetComponentInChildren<Label>(true)) return label->text;
    return std::nullopt;
}

float DrawnAlpha(const GameObject& object) {
    if (!object.ActiveInHierarchy()) return 0.0f;
    float alpha = CanvasGroup::GroupAlpha(object);
    if (const Graphic* g = object.GetComponent<Graphic>())
        alpha *= g->color.a * g->stateTint.a;
    else if (const SpriteRenderer* s = object.GetComponent<SpriteRenderer>())
        alpha *= s->color.a;
    return alpha;
}

std::optional<bool> ButtonInteractable(const GameObject& object) {
    const Button* button = object.GetComponent<Button>();
    if (!button) return std::nullopt;
    return button->IsInteractable() && button->IsActiveAndEnabled();
}

std::optional<std::string> PictureUnderText(const GameObject& object) {
    Label* label = object.GetComponent<Label>();
    RectTransform* rect = object.GetComponent<RectTransform>();
    if (!label || !rect || label->text.empty() || !object.ActiveInHierarchy()) return std::nullopt;
    // The button the label belongs to: its own, or the nearest one above it.
    const GameObject* button = &object;
    while (button && !button->GetComponent<Button>()) button = button->Parent();
    if (!button) return std::nullopt;

    // The block of text as drawn: its size, placed in the rect by the alignment (canvas units, world space).
    const Vec2 have = rect->Size();
    if (have.x <= 0.0f || have.y <= 0.0f) return std::nullopt;
    const Vec2 need = label->PreferredSize();
    const float w = label->fitWidth ? need.x : std::min(need.x, have.x);
    const float h = std::min(std::max(0.0f, need.y - Label::LINE_LEADING * label->fontSize),
                             label->fitHeight ? need.y : have.y);
    const int a = int(label->alignment);
    const float across = float(a % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
    const float down = float(a / 3) * 0.5f;    // 0 top, 0.5 middle, 1 bottom
    const auto corners = rect->WorldCorners();
    const Vec2 lo = corners[0], hi = corners[2];
    const float sx = (hi.x - lo.x) / have.x, sy = (hi.y - lo.y) / have.y;
    const float tx0 = lo.x + (have.x - w) * across * sx, tx1 = tx0 + w * sx;
    const float ty1 = hi.y - (have.y - h) * down * sy, ty0 = ty1 - h * sy;

    // Every picture inside the button but its face (the button's own image) and the label's own line.
    std::optional<std::string> found;
    std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
        if (found || !o.ActiveInHierarchy()) return;
        if (&o != button && &o != &object) {
            bool holdsLabel = false;
            for (const GameObject* p = object.Parent(); p; p = p->Parent()) holdsLabel |= p == &o;
            const Image* image = o.GetComponent<Image>();
            const RectTransform* r = o.GetComponent<RectTransform>();
            if (!holdsLabel && image && !image->picture.empty() && r && DrawnAlpha(o) > 0.0f) {
                const auto c = r->WorldCorners();
                // A sliver of a unit is rounding; a real overlap is more than that both ways.
                const float ox = std::min(tx1, c[2].x) - std::max(tx0, c[0].x);
                const float oy = std::min(ty1, c[2].y) - std::max(ty0, c[0].y);
                if (ox > 1.0f && oy > 1.0f) found = o.Name();
            }
        }
        for (ObjectHandle h : o.Children())
            if (const GameObject* c = o.GetEngine().Get(h)) visit(*c);
    };
    visit(*button);
    return found;
}

}  // namespace purrfall::ui

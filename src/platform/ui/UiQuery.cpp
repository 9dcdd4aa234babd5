#include "ui/UiQuery.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/Graphic.h"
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

}  // namespace purrfall::ui

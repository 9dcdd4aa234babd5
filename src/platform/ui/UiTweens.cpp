/*
 * Starts tweens that move, fade, recolour or fill a component over a duration. Each function gives
 * the engine's TweenManager the component's handle, a getter, a setter and the target value, and
 * returns the Tween. Plain fields share TweenField; AnchorMove goes through the rect's accessors.
 */
#include "ui/UiTweens.h"

#include "engine/GameObject.h"
#include "ui/CanvasGroup.h"
#include "ui/Graphic.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/SpriteRenderer.h"

namespace purrfall::ui {

namespace {
// Tweens one value of a component in place; field gives the value's place in the component.
template <class T, class C, class Field>
Tween TweenField(C& component, Field field, T to, float duration) {
    // Both lambdas copy this raw pointer, so they may run only while the component lives; the
    // handle passed to To identifies it.
    C* c = &component;
    return TweenManager::Of(component.GetEngine())
        .template To<T>(
            component.Handle(), [c, field] { return field(*c); }, [c, field](T v) { field(*c) = v; }, to,
            duration);
}
}  // namespace

Tween AnchorMove(RectTransform& rect, Vec2 to, float duration) {
    RectTransform* r = &rect;
    return TweenManager::Of(rect.GetEngine())
        .To<Vec2>(
            rect.Handle(), [r] { return r->AnchoredPosition(); }, [r](Vec2 p) { r->SetAnchoredPosition(p); },
            to, duration);
}

Tween Fade(Graphic& graphic, float alpha, float duration) {
    return TweenField(
        graphic, [](Graphic& g) -> float& { return g.color.a; }, alpha, duration);
}

Tween Fade(SpriteRenderer& sprite, float alpha, float duration) {
    return TweenField(
        sprite, [](SpriteRenderer& s) -> float& { return s.color.a; }, alpha, duration);
}

// Changes only the group's multiplier; elements inside keep their own color alpha.
Tween Fade(CanvasGroup& group, float alpha, float duration) {
    return TweenField(
        group, [](CanvasGroup& g) -> float& { return g.alpha; }, alpha, duration);
}

Tween ColorTo(Graphic& graphic, Color color, float duration) {
    // The Color& return matters: a returned copy would take the setter's assignment and leave the
    // graphic unchanged.
    return TweenField(
        graphic, [](Graphic& g) -> Color& { return g.color; }, color, duration);
}

Tween ColorTo(SpriteRenderer& sprite, Color color, float duration) {
    return TweenField(
        sprite, [](SpriteRenderer& s) -> Color& { return s.color; }, color, duration);
}

// The target is not clamped here; 0.25 ends at a quarter of a Filled picture.
Tween FillTo(Image& image, float fillAmount, float duration) {
    return TweenField(
        image, [](Image& i) -> float& { return i.fillAmount; }, fillAmount, duration);
}

}  // namespace purrfall::ui

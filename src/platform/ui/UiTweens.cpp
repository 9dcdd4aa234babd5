#include "ui/UiTweens.h"

#include "engine/GameObject.h"
#include "ui/CanvasGroup.h"
#include "ui/Graphic.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/SpriteRenderer.h"

namespace purrfall::ui {

namespace {
TweenManager& Tweens(Component& c) {
    return TweenManager::Of(c.GetEngine());
}

template <class C>
Tween FadeColor(C& c, float alpha, float duration) {
    C* p = &c;
    return Tweens(c).template To<float>(
        c.Handle(), [p] { return p->color.a; }, [p](float a) { p->color.a = a; }, alpha, duration);
}
}  // namespace

Tween AnchorMove(RectTransform& rect, Vec2 to, float duration) {
    RectTransform* r = &rect;
    return Tweens(rect).To<Vec2>(
        rect.Handle(), [r] { return r->AnchoredPosition(); }, [r](Vec2 p) { r->SetAnchoredPosition(p); }, to,
        duration);
}

Tween Fade(Graphic& graphic, float alpha, float duration) {
    return FadeColor(graphic, alpha, duration);
}
Tween Fade(SpriteRenderer& sprite, float alpha, float duration) {
    return FadeColor(sprite, alpha, duration);
}

Tween Fade(CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* g = &group;
    return Tweens(group).To<float>(
        group.Handle(), [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, alpha, duration);
}

Tween ColorTo(Graphic& graphic, Color color, float duration) {
    Graphic* g = &graphic;
    return Tweens(graphic).To<Color>(
        graphic.Handle(), [g] { return g->color; }, [g](Color c) { g->color = c; }, color, duration);
}

Tween ColorTo(SpriteRenderer& sprite, Color color, float duration) {
    SpriteRenderer* s = &sprite;
    return Tweens(sprite).To<Color>(
        sprite.Handle(), [s] { return s->color; }, [s](Color c) { s->color = c; }, color, duration);
}

Tween FillTo(Image& image, float fillAmount, float duration) {
    Image* i = &image;
    return Tweens(image).To<float>(
        image.Handle(), [i] { return i->fillAmount; }, [i](float f) { i->fillAmount = f; }, fillAmount,
        duration);
}

}  // namespace purrfall::ui

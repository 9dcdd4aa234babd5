// Tweens of user-interface and sprite values, built on the tween engine: the anchored position of a
// rect, the opacity of a graphic, group or sprite, a graphic's or sprite's colour and an image's radial
// fill. Each tween targets the component's object, so TweenManager::Kill(object) ends it.
#pragma once

#include "engine/Math.h"
#include "tween/Tween.h"

namespace purrfall {

class RectTransform;
class Graphic;
class CanvasGroup;
class SpriteRenderer;
class Image;

namespace ui {

Tween AnchorMove(RectTransform& rect, Vec2 to, float duration);
Tween Fade(Graphic& graphic, float alpha, float duration);
Tween Fade(CanvasGroup& group, float alpha, float duration);
Tween Fade(SpriteRenderer& sprite, float alpha, float duration);
Tween ColorTo(Graphic& graphic, Color color, float duration);
Tween ColorTo(SpriteRenderer& sprite, Color color, float duration);
Tween FillTo(Image& image, float fillAmount, float duration);

}  // namespace ui
}  // namespace purrfall

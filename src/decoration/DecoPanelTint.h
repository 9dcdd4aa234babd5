// The tint test both sides of the decoration panel share: an entry's button is white until it is worn,
// chosen or marked, and a first tap is one on a white button.
#pragma once

#include "engine/GameObject.h"
#include "ui/Image.h"

namespace purrfall::deco {

// White within a squared distance of 1e-10 over the four channels; an object without an image is white.
inline bool IsWhite(const GameObject* o) {
    const Image* image = o ? o->GetComponent<Image>() : nullptr;
    if (!image) return true;
    const Color c = image->color;
    const float d =
        (c.r - 1) * (c.r - 1) + (c.g - 1) * (c.g - 1) + (c.b - 1) * (c.b - 1) + (c.a - 1) * (c.a - 1);
    return d < 1e-10f;
}

inline void Tint(GameObject* o, Color color) {
    if (Image* image = o ? o->GetComponent<Image>() : nullptr) image->color = color;
}

}  // namespace purrfall::deco

/*
 * Multiplies the element's own alpha, its state tint's and the group's together.
 */
#include "ui/Graphic.h"

#include "engine/GameObject.h"
#include "ui/CanvasGroup.h"

namespace purrfall {

float Graphic::DrawnAlpha() const {
    return color.a * stateTint.a * CanvasGroup::GroupAlpha(Object());
}

}  // namespace purrfall

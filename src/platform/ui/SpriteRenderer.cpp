/*
 * Gives half the size after world scale; mirrored (negative) scales still yield positive extents.
 */
#include "ui/SpriteRenderer.h"

#include <cmath>

#include "engine/GameObject.h"

namespace purrfall {

Vec2 SpriteRenderer::Extents() const {
    const Vec3 s = Object().LossyScale();
    return {std::abs(size.x * s.x) * 0.5f, std::abs(size.y * s.y) * 0.5f};
}

}  // namespace purrfall

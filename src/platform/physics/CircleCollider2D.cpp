/*
 * Describes a circle in local units and works out its radius in the world.
 */
#include "physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"

namespace purrfall {

void CircleCollider2D::SetRadius(float localRadius) {
    radius = localRadius;
    ShapeChanged();
}

float CircleCollider2D::WorldRadius() const {
    const Vec3 scale = Object().LossyScale();
    // The larger axis decides, as a circle cannot stretch: radius 3 at scale (-2, 1) gives 6.
    return radius * std::max(std::abs(scale.x), std::abs(scale.y));
}

ColliderShape CircleCollider2D::LocalShape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Circle;
    shape.center = Offset();
    shape.radius = radius;
    return shape;
}

float CircleCollider2D::Radius() const {
    return radius;
}

}  // namespace purrfall

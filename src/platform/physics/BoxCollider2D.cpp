/*
 * Describes a box to the physics world in local units, centred on the collider's offset, and
 * reports size changes through ShapeChanged.
 */
#include "physics/BoxCollider2D.h"

namespace purrfall {

void BoxCollider2D::SetSize(Vec2 localSize) {
    size = localSize;
    ShapeChanged();
}

ColliderShape BoxCollider2D::LocalShape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.center = Offset();
    shape.size = size;
    return shape;
}

Vec2 BoxCollider2D::Size() const {
    return size;
}

}  // namespace purrfall

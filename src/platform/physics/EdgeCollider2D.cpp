/*
 * Describes a line segment to the physics world; the offset is added to both ends, so start (1, 0)
 * with offset (0, 2) becomes (1, 2).
 */
#include "physics/EdgeCollider2D.h"

namespace purrfall {

void EdgeCollider2D::SetPoints(Vec2 localStart, Vec2 localEnd) {
    start = localStart;
    end = localEnd;
    ShapeChanged();
}

ColliderShape EdgeCollider2D::LocalShape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Edge;
    shape.start = start + Offset();
    shape.end = end + Offset();
    return shape;
}

Vec2 EdgeCollider2D::Start() const {
    return start;
}

Vec2 EdgeCollider2D::End() const {
    return end;
}

}  // namespace purrfall

// A line segment collider that collides on both sides, between two points in the object's local units
// (scaled per axis by the object's world scale). A floor or a wall without thickness.
#pragma once

#include "physics/Collider2D.h"

namespace purrfall {

class EdgeCollider2D : public Collider2D {
public:
    Vec2 Start() const;
    Vec2 End() const;
    void SetPoints(Vec2 localStart, Vec2 localEnd);

    ColliderShape LocalShape() const override;

private:
    Vec2 start{-0.5f, 0.0f};
    Vec2 end{0.5f, 0.0f};
};

}  // namespace purrfall

// The outline of a collider in its object's local units, before the object's scale is applied. The world
// scales and places it: a circle's radius grows with the larger of the object's x and y scale, a box and an
// edge with each axis.
#pragma once

#include "engine/Math.h"

namespace purrfall {

struct ColliderShape {
    enum class Kind { Circle, Box, Edge };

    Kind kind = Kind::Circle;
    Vec2 center;       // circle and box
    float radius = 0;  // circle
    Vec2 size;         // box: full width and height
    Vec2 start;        // edge
    Vec2 end;

    bool operator==(const ColliderShape&) const = default;
};

}  // namespace purrfall

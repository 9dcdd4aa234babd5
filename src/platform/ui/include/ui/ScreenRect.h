// An axis-aligned rectangle in screen pixels: origin at the top-left corner of the game area, y down
// (the pixels of a screenshot).
#pragma once

#include "engine/Math.h"

namespace purrfall {

struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    bool operator==(const ScreenRect&) const = default;
};

}  // namespace purrfall

// Draws a picture on a world object: centred on the object, size × the object's world scale in world
// units, tinted by color, in order of sortingOrder (then tree order) below the user interface.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace purrfall {

class SpriteRenderer : public Component {
public:
    std::string picture;    // asset path; empty draws nothing
    Color color;            // tint, multiplied with the picture; alpha is its opacity
    Vec2 size{1.0f, 1.0f};  // before the object's scale: a template drawn at scale 100 is 100 units wide
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;

    // Half the drawn width and height in world units (the object's scale applied).
    Vec2 Extents() const;
};

}  // namespace purrfall

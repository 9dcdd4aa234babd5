// What the user interface draws on an element (an image or a label): a colour (tint and opacity) and
// whether the element catches the pointer. A button tints its target graphic through stateTint.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace purrfall {

class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;
    Color stateTint;  // set by a button; multiplied with color when drawn

    // Opacity as drawn: the colour's alpha times the tint's and the enclosing group alpha.
    float DrawnAlpha() const;
};

}  // namespace purrfall

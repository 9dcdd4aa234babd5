// How a canvas grows with the screen: the layout is made on referenceResolution and scaled by a factor
// that follows the screen's width (match 0), its height (match 1) or a blend in between (on a log scale).
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace purrfall {

class CanvasScaler : public Component {
public:
    Vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;

    // Screen pixels per canvas unit on a screen of that size.
    float ScaleFactor(float screenWidth, float screenHeight) const;
};

}  // namespace purrfall

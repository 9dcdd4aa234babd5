#include "ui/CanvasScaler.h"

#include <cmath>

namespace purrfall {

float CanvasScaler::ScaleFactor(float screenWidth, float screenHeight) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0)
        return 1.0f;
    // A blend on the log scale, so that half-way between width and height stays fair for any aspect.
    const float logWidth = std::log2(screenWidth / referenceResolution.x);
    const float logHeight = std::log2(screenHeight / referenceResolution.y);
    return std::pow(2.0f, Lerp(logWidth, logHeight, Clamp01(matchWidthOrHeight)));
}

}  // namespace purrfall

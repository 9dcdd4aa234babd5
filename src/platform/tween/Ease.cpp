/*
 * Turns linear progress into eased progress with one formula per curve, after handling both ends
 * first, so that each curve starts at exactly 0 and finishes at exactly 1.
 */
#include "tween/Ease.h"

#include <cmath>
#include <numbers>

namespace purrfall {

float Evaluate(Ease ease, float t) {
    constexpr float BACK = 1.70158f;
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - std::pow(1.0f - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
        case Ease::OutExpo:
            // Just below t = 1 this reaches only about 0.999 (1 - 2^-10); the early return for t
            // >= 1 closes the gap.
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::OutSine:
            return std::sin(t * std::numbers::pi_v<float> / 2.0f);
        case Ease::InBack:
            return (BACK + 1.0f) * t * t * t - BACK * t * t;
        case Ease::OutBack: {
            // u runs from -1 to 0. At t = 0.5 the result is about 1.088, past the end value before
            // it settles.
            const float u = t - 1.0f;
            return 1.0f + (BACK + 1.0f) * u * u * u + BACK * u * u;
        }
    }
    return t;
}

}  // namespace purrfall

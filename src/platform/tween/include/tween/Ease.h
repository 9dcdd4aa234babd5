// The standard easing curves: each maps progress 0..1 to an eased 0..1 (the back curves overshoot).
#pragma once

namespace purrfall {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InQuart,
    OutQuart,
    InOutQuart,
    OutExpo,
    OutSine,
    InBack,
    OutBack
};

float Evaluate(Ease ease, float t);

}  // namespace purrfall

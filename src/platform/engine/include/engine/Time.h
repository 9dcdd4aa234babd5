// The engine's clocks. Game time is unscaled frame time times the time scale; the fixed physics step is
// 0.02 s of game time. Real (unscaled) clocks do not speed up or stop with the time scale.
#pragma once

#include <cstdint>

namespace purrfall {

struct Time {
    static constexpr float FIXED_DELTA_TIME = 0.02f;
    // A stalled frame (a debugger, a slow disk) counts as at most this much unscaled time.
    static constexpr float MAXIMUM_DELTA_TIME = 1.0f / 3.0f;

    double time = 0.0;          // game time since start, seconds
    double unscaledTime = 0.0;  // real time since start
    double fixedTime = 0.0;     // game time of the last physics step
    float deltaTime = 0.0f;     // game time of this frame (the fixed step inside FixedUpdate)
    float unscaledDeltaTime = 0.0f;
    float smoothDeltaTime = 0.0f;  // deltaTime smoothed over recent frames
    float timeScale = 1.0f;
    bool inFixedStep = false;
    std::uint64_t frameCount = 0;
};

}  // namespace purrfall

// The player's "Reduce motion" choice, which every animated effect consults: no screen-wide flashes,
// softer and slower blinks, fewer confetti, warnings that hold still. Process-wide; main thread.
#pragma once

namespace purrfall {

class MotionPreference {
public:
    static bool Reduced() { return reduced; }
    static void SetReduced(bool on) { reduced = on; }

    // The lowest opacity of a blink, and how much longer each of its halves lasts.
    static float BlinkFloor(float normal) { return reduced ? 0.6f : normal; }
    static float BlinkDuration(float normal) { return reduced ? normal * 2.0f : normal; }
    // How many of a burst's particles fly.
    static int Particles(int normal) { return reduced ? (normal + 3) / 4 : normal; }

private:
    static inline bool reduced = false;
};

}  // namespace purrfall

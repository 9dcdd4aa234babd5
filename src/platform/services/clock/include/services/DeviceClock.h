// The device's local wall clock, as the game reads it for daily limits and time stamps
// ("yyyy-MM-dd HH:mm:ss", local time).
//
// Normally it is the system clock. The headless driver can set it to a given time (--clock, the script's
// `clock`); from then on it advances only when Advance is called, which the driver does with each frame's
// real time, so a scripted day passes as fast as the frames do. The clock belongs to the device, not to an
// app run: it keeps its setting across an app restart in the same process. Safe to read from any thread.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace purrfall {

class DeviceClock {
public:
    using LocalTime = std::chrono::local_seconds;

    // The current local time, whole seconds.
    static LocalTime Now();
    // The current local time as "yyyy-MM-dd HH:mm:ss".
    static std::string NowText();

    // Sets the clock to a fixed time that then moves only with Advance.
    static void Set(LocalTime time);
    // Back to the system clock.
    static void UseSystemClock();
    static bool IsSet();
    // Moves a set clock forward by seconds of real time (fractions add up); no effect on the system clock.
    static void Advance(double seconds);

    // "yyyy-MM-dd HH:mm:ss" with a real calendar date and time of day; nothing for anything else.
    static std::optional<LocalTime> Parse(std::string_view text);
    static std::string Format(LocalTime time);
};

}  // namespace purrfall

// The device clock: its text form, and a set clock that moves only with the frames.
#include <gtest/gtest.h>

#include "services/DeviceClock.h"

namespace purrfall {
namespace {

TEST(DeviceClock, ReadsAndWritesItsTextForm) {
    for (const char* text : {"2026-12-31 23:59:59", "2024-02-29 00:00:00", "0999-01-01 09:05:07"})
        EXPECT_EQ(DeviceClock::Format(*DeviceClock::Parse(text)), text);
    for (const char* bad : {"2025-02-29 00:00:00", "2026-13-01 00:00:00", "2026-01-01 24:00:00",
                            "2026-01-01 23:60:00", "2026-01-01 10:00", "2026/01/01 10:00:00",
                            "2026-01-01T10:00:00", "2026-01-01 10:00:0x", "+026-01-01 10:00:00"})
        EXPECT_FALSE(DeviceClock::Parse(bad)) << bad;
}

TEST(DeviceClock, ASetClockAdvancesWithFramesOnlyAndCrossesMidnight) {
    DeviceClock::Set(*DeviceClock::Parse("2026-12-31 23:59:58"));
    EXPECT_TRUE(DeviceClock::IsSet());
    EXPECT_EQ(DeviceClock::NowText(), "2026-12-31 23:59:58");
    for (int i = 0; i < 119; ++i) DeviceClock::Advance(1.0 / 60.0);
    EXPECT_EQ(DeviceClock::NowText(), "2026-12-31 23:59:59");  // 119 frames are not yet two seconds
    DeviceClock::Advance(1.0 / 60.0);
    EXPECT_EQ(DeviceClock::NowText(), "2027-01-01 00:00:00");
    DeviceClock::Advance(-5.0);  // time never runs backwards
    EXPECT_EQ(DeviceClock::NowText(), "2027-01-01 00:00:00");
    DeviceClock::UseSystemClock();
    EXPECT_FALSE(DeviceClock::IsSet());
    EXPECT_NE(DeviceClock::NowText(), "2027-01-01 00:00:00");
}

}  // namespace
}  // namespace purrfall

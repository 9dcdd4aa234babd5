#include <gtest/gtest.h>

#include <filesystem>

#include "app/WindowPlacement.h"
#include "storage/SettingsStore.h"

namespace purrfall {
namespace {

namespace fs = std::filesystem;

TEST(WindowPlacement, TheFirstWindowFitsTheUsableAreaInPortrait) {
    const struct {
        SDL_Rect usable;
        int height;
    } cases[] = {
        {{0, 0, 1366, 740}, 676},    // a small laptop: the whole window and its title bar fit
        {{0, 27, 1920, 1053}, 960},  // full HD under a top panel: the default size
        {{0, 0, 2560, 1400}, 1050},  // a tall desktop: three quarters of its height
        {{0, 0, 400, 1000}, 711},    // a narrow screen: as wide as it is, 9:16
    };
    for (const auto& c : cases) {
        const WindowPlacement p = WindowPlacement::FirstOn(c.usable);
        EXPECT_EQ(p.rect.h, c.height) << c.usable.w << "x" << c.usable.h;
        EXPECT_NEAR(double(p.rect.w) / p.rect.h, 9.0 / 16.0, 0.01);
        EXPECT_GE(p.rect.x, c.usable.x);
        EXPECT_GE(p.rect.y, c.usable.y);
        EXPECT_LE(p.rect.x + p.rect.w, c.usable.x + c.usable.w);
        EXPECT_LE(p.rect.y + p.rect.h, c.usable.y + c.usable.h);
        EXPECT_FALSE(p.fullscreen);
    }
}

TEST(WindowPlacement, ComesBackWhereItWasLeftWhenThatIsStillOnAScreen) {
    const fs::path folder = fs::temp_directory_path() / ("purrfall-window-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::vector<SDL_Rect> screens{{0, 0, 1920, 1080}};
    {
        SettingsStore settings(folder);
        EXPECT_EQ(WindowPlacement::ForLaunch(settings, screens).rect.h, 960);  // nothing stored yet
        WindowPlacement left;
        left.rect = {700, 40, 450, 800};
        left.fullscreen = true;
        left.Store(settings);
        ASSERT_TRUE(settings.Flush());
    }
    {
        const SettingsStore settings(folder);
        const WindowPlacement back = WindowPlacement::ForLaunch(settings, screens);
        EXPECT_EQ(back.rect.x, 700);
        EXPECT_EQ(back.rect.w, 450);
        EXPECT_TRUE(back.fullscreen);
        // The screen it was on is gone: the stored window would open out of sight.
        EXPECT_FALSE(WindowPlacement::Restore(settings, {{3000, 0, 1920, 1080}}).has_value());
    }
    {
        SettingsStore settings(folder);
        settings.SetInt("WindowWidth", 5);  // a hand-edited value too small to use
        EXPECT_FALSE(WindowPlacement::Restore(settings, screens).has_value());
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace purrfall

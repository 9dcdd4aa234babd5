// Where the game's window opens and how it comes back: the first window fits the screen's usable area
// (the desktop without its panels) in the game's 9:16 portrait shape, no larger than 540x960 unless the
// screen is large; later launches restore the size, position and fullscreen state the player left, as long
// as the stored window still lies on a screen.
//
// The placement is kept in the settings store of the data folder under "WindowX", "WindowY",
// "WindowWidth", "WindowHeight" and "WindowFullscreen".
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

namespace purrfall {

class SettingsStore;

struct WindowPlacement {
    SDL_Rect rect{0, 0, 540, 960};  // the windowed rectangle (kept while fullscreen)
    bool fullscreen = false;

    static constexpr int MIN_WIDTH = 180;
    static constexpr int MIN_HEIGHT = 320;

    // The first window on a screen whose usable area is given: 9:16, centred, 960 pixels tall where that
    // fits with room for the window's title bar, shorter on small screens, and three quarters of the
    // height on screens much taller than that.
    static WindowPlacement FirstOn(const SDL_Rect& usable);
    // The stored placement when it is whole and at least a quarter of it lies on one of the usable areas.
    static std::optional<WindowPlacement> Restore(const SettingsStore& settings,
                                                  const std::vector<SDL_Rect>& usable);
    void Store(SettingsStore& settings) const;

    // The placement for this launch: the stored one, or the first window on the primary screen.
    static WindowPlacement ForLaunch(const SettingsStore& settings, const std::vector<SDL_Rect>& usable);
    // The usable areas of the connected screens, the primary first (empty without a video subsystem).
    static std::vector<SDL_Rect> UsableAreas();
};

}  // namespace purrfall

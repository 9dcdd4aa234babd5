#include "app/WindowPlacement.h"

#include <algorithm>

#include "storage/SettingsStore.h"

namespace purrfall {

namespace {
// Room for the window manager's title bar and frame, which the usable area does not leave out.
constexpr int FRAME_ALLOWANCE = 64;
constexpr int DEFAULT_HEIGHT = 960;

long Overlap(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect both;
    return SDL_IntersectRect(&a, &b, &both) ? long(both.w) * both.h : 0;
}
}  // namespace

WindowPlacement WindowPlacement::FirstOn(const SDL_Rect& usable) {
    const int room = std::max(MIN_HEIGHT, usable.h - FRAME_ALLOWANCE);
    // A big screen gets a bigger window, but never one that fills it: the game is a tall strip.
    int height = std::min(room, std::max(DEFAULT_HEIGHT, usable.h * 3 / 4));
    int width = height * 9 / 16;
    if (width > usable.w && usable.w > 0) {
        width = std::max(MIN_WIDTH, usable.w);
        height = width * 16 / 9;
    }
    WindowPlacement p;
    p.rect = {usable.x + (usable.w - width) / 2, usable.y + (usable.h - height) / 2, width, height};
    p.rect.y = std::max(p.rect.y, usable.y + FRAME_ALLOWANCE / 2);
    return p;
}

std::optional<WindowPlacement> WindowPlacement::Restore(const SettingsStore& settings,
                                                        const std::vector<SDL_Rect>& usable) {
    for (const char* key : {"WindowX", "WindowY", "WindowWidth", "WindowHeight"})
        if (!settings.HasKey(key)) return std::nullopt;
    WindowPlacement p;
    p.rect = {settings.GetInt("WindowX", 0), settings.GetInt("WindowY", 0), settings.GetInt("WindowWidth", 0),
              settings.GetInt("WindowHeight", 0)};
    p.fullscreen = settings.GetInt("WindowFullscreen", 0) != 0;
    if (p.rect.w < MIN_WIDTH || p.rect.h < MIN_HEIGHT || p.rect.w > 16384 || p.rect.h > 16384)
        return std::nullopt;
    // A window left on a screen that is gone (or a hand-edited value) would open out of sight.
    const long area = long(p.rect.w) * p.rect.h;
    const bool seen = std::any_of(usable.begin(), usable.end(), [&](const SDL_Rect& screen) {
        return Overlap(p.rect, screen) * 4 >= area;
    });
    if (!seen) return std::nullopt;
    return p;
}

void WindowPlacement::Store(SettingsStore& settings) const {
    settings.SetInt("WindowX", rect.x);
    settings.SetInt("WindowY", rect.y);
    settings.SetInt("WindowWidth", rect.w);
    settings.SetInt("WindowHeight", rect.h);
    settings.SetInt("WindowFullscreen", fullscreen ? 1 : 0);
}

WindowPlacement WindowPlacement::ForLaunch(const SettingsStore& settings,
                                           const std::vector<SDL_Rect>& usable) {
    if (auto stored = Restore(settings, usable)) return *stored;
    if (usable.empty()) return WindowPlacement{};
    return FirstOn(usable.front());
}

std::vector<SDL_Rect> WindowPlacement::UsableAreas() {
    std::vector<SDL_Rect> areas;
    const int screens = SDL_GetNumVideoDisplays();
    for (int i = 0; i < screens; ++i) {
        SDL_Rect area;
        if (SDL_GetDisplayUsableBounds(i, &area) == 0 && area.w > 0 && area.h > 0) areas.push_back(area);
    }
    return areas;
}

}  // namespace purrfall

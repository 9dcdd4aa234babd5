// Haptics on a game controller through SDL's game-controller API: the first connected controller that
// can rumble plays the patterns (SDL_GameControllerRumble). A controller plugged in later is found at the
// next support check or signal; an unplugged one is let go.
#pragma once

#include <SDL.h>

#include <vector>

#include "services/Haptics.h"

namespace purrfall {

class SdlControllerHaptics : public HapticsBackend {
public:
    SdlControllerHaptics();
    ~SdlControllerHaptics() override;

    bool Supported() override;
    void Play(const std::vector<RumbleStep>& pattern) override;
    void Tick(double seconds) override;

private:
    SDL_GameController* Controller();
    void Rumble(const RumbleStep& step);

    bool initialised = false;
    SDL_GameController* controller = nullptr;
    std::vector<RumbleStep> playing;
    std::size_t nextStep = 0;
    double untilNext = 0.0;
};

}  // namespace purrfall

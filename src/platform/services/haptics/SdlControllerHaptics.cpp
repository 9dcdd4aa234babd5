/*
 * Plays rumble patterns by queuing their steps and sending them to a controller one at a time.
 * Play starts the queue and sends its first step at once; later Tick calls count down and send the
 * rest. Each send looks the controller up again, so plugging and unplugging take effect between
 * steps.
 */
#include "SdlControllerHaptics.h"

#include "engine/Log.h"

namespace purrfall {

SdlControllerHaptics::SdlControllerHaptics() {
    // Works without a window or a display; a machine without controllers simply has none.
    initialised = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!initialised) Log::Error(std::string("Game controllers are not available: ") + SDL_GetError());
}

// The controller is closed before its subsystem ends, and the subsystem is only released if its
// start succeeded.
SdlControllerHaptics::~SdlControllerHaptics() {
    if (controller) SDL_GameControllerClose(controller);
    if (initialised) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SDL_GameController* SdlControllerHaptics::Controller() {
    if (!initialised) return nullptr;
    // Refreshes SDL's device state, so the attached check below notices an unplugged controller.
    SDL_GameControllerUpdate();
    if (controller && !SDL_GameControllerGetAttached(controller)) {
        SDL_GameControllerClose(controller);
        controller = nullptr;
    }
    if (controller) return controller;
    for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* candidate = SDL_GameControllerOpen(i);
        if (!candidate) continue;
        if (SDL_GameControllerHasRumble(candidate)) {
            controller = candidate;
            break;
        }
        SDL_GameControllerClose(candidate);
    }
    return controller;
}

bool SdlControllerHaptics::Supported() {
    return Controller() != nullptr;
}

void SdlControllerHaptics::Rumble(const RumbleStep& step) {
    if (SDL_GameController* c = Controller())
        SDL_GameControllerRumble(c, step.low, step.high, step.milliseconds);
}

void SdlControllerHaptics::Play(const std::vector<RumbleStep>& pattern) {
    playing = pattern;
    nextStep = 0;
    untilNext = 0.0;
    Tick(0.0);
}

// The countdown restarts from each step's own length: with 16 ms frames, a 100 ms step gives way
// on the seventh tick, at 112 ms.
void SdlControllerHaptics::Tick(double seconds) {
    if (nextStep >= playing.size()) return;
    untilNext -= seconds;
    if (untilNext > 0.0) return;
    const RumbleStep& step = playing[nextStep++];
    Rumble(step);
    untilNext = step.milliseconds / 1000.0;
}

}  // namespace purrfall

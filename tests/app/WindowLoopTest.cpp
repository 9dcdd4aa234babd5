// The window's own frame loop, in a real window of SDL's offscreen video driver: between frames it sleeps
// (waiting on the window's events), and on a still screen it slows to its resting rate; a key pressed while
// it sleeps must still reach the game, and a still screen must not be drawn again and again.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/App.h"
#include "app/Options.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "ui/RenderSystem.h"

namespace purrfall {
namespace {

void PushKey(SDL_Keycode key, SDL_Scancode code) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    }
}

bool Shown(Engine& engine, const char* name) {
    const GameObject* o = engine.FindByName(name);
    return o && o->ActiveInHierarchy();
}

TEST(WindowLoop, AKeyPressedWhileTheLoopSleepsReachesTheGameAndAStillScreenIsNotRedrawn) {
    const std::filesystem::path data = std::filesystem::path(::testing::TempDir()) / "purrfall-window-loop";
    std::filesystem::remove_all(data);
    // A real window that needs no display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Options options;
    options.dataDir = data.string();
    options.seed = 3;
    Log::SetEcho(false);
    App app(options);
    Log::SetEcho(true);
    ASSERT_NE(app.Window(), nullptr);
    for (int i = 0; i < 420; ++i) app.StepFrame(App::FRAME_SECONDS, false);  // the opening, at full speed
    // The first-run question: answered with the keyboard's focus (Tab then Enter presses a button).
    ASSERT_TRUE(Shown(app.GetEngine(), "adConsentPanel"));
    app.RunWindowFor(1.0);
    PushKey(SDLK_TAB, SDL_SCANCODE_TAB);
    app.RunWindowFor(0.3);
    PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
    app.RunWindowFor(1.5);
    ASSERT_FALSE(Shown(app.GetEngine(), "adConsentPanel"));

    // The start panel rests: only its Play button pulses. Three seconds at 60 Hz would be 180 frames.
    const std::uint64_t loops = app.LoopFrames();
    app.RunWindowFor(3.0);
    EXPECT_LT(app.LoopFrames() - loops, 90u);

    // Escape pressed from another thread while the loop sleeps: the back key asks whether to quit.
    EXPECT_FALSE(Shown(app.GetEngine(), "exitPanel"));
    std::thread presser([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    });
    app.RunWindowFor(1.5);
    presser.join();
    EXPECT_TRUE(Shown(app.GetEngine(), "exitPanel"));
}

}  // namespace
}  // namespace purrfall

// The frame semantics of the pointer and keys, and the SDL events that feed them.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "input/Input.h"

namespace purrfall {
namespace {

struct Seen {
    bool down, held, up;
    bool operator==(const Seen&) const = default;
};

class InputFrames : public ::testing::Test {
protected:
    // Runs one frame and reports what a component saw of the pointer (or of a key) during it.
    Seen Frame(std::optional<Key> key = std::nullopt) {
        engine.RunFrame(1.0 / 60.0, false);
        if (key) return {input.KeyDown(*key), input.KeyHeld(*key), input.KeyUp(*key)};
        return {input.PointerDown(), input.PointerHeld(), input.PointerUp()};
    }

    Engine engine;
    Input& input = Input::Of(engine);
};

TEST_F(InputFrames, APressIsSeenDownForExactlyTheNextFrameAndUpLikewise) {
    input.InjectPointer({100, 200}, true);
    EXPECT_EQ(Frame(), (Seen{true, true, false}));
    EXPECT_EQ(Frame(), (Seen{false, true, false}));
    input.InjectPointer({120, 210}, true);  // a drag
    EXPECT_EQ(Frame(), (Seen{false, true, false}));
    EXPECT_EQ(input.PointerPosition(), (Vec2{120, 210}));
    input.InjectPointer({120, 210}, false);
    EXPECT_EQ(Frame(), (Seen{false, false, true}));
    EXPECT_EQ(Frame(), (Seen{false, false, false}));
    // A tap inside one frame: both edges in the same frame.
    input.InjectPointer({5, 5}, true);
    input.InjectPointer({5, 5}, false);
    EXPECT_EQ(Frame(), (Seen{true, false, true}));
}

TEST_F(InputFrames, KeysHaveTheSameEdges) {
    input.InjectKey(Key::Space, true);
    EXPECT_EQ(Frame(Key::Space), (Seen{true, true, false}));
    EXPECT_EQ(Frame(Key::Left), (Seen{false, false, false}));
    input.InjectKey(Key::Space, false);
    EXPECT_EQ(Frame(Key::Space), (Seen{false, false, true}));
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

TEST_F(InputFrames, AQuickClickFromSdlIsBothEdgesOfOneFrameAtTheReleasePoint) {
    // A touchpad tap or `xdotool click 1`: down and up arrive in the same poll, before any frame.
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 300, 400));
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 302, 401));
    EXPECT_EQ(Frame(), (Seen{true, false, true}));
    EXPECT_EQ(input.PointerPosition(), (Vec2{302, 401}));
    EXPECT_EQ(Frame(), (Seen{false, false, false}));
}

TEST_F(InputFrames, SdlEventsMapKeysAndLetterboxedMouseIntoTheGameArea) {
    const struct {
        SDL_Keycode sym;
        Key key;
    } keys[] = {{SDLK_SPACE, Key::Space},
                {SDLK_LEFT, Key::Left},
                {SDLK_RIGHT, Key::Right},
                {SDLK_ESCAPE, Key::Back},
                {SDLK_AC_BACK, Key::Back}};
    for (const auto& k : keys) {
        input.HandleEvent(KeyEvent(SDL_KEYDOWN, k.sym));
        EXPECT_TRUE(Frame(k.key).down) << k.sym;
        input.HandleEvent(KeyEvent(SDL_KEYDOWN, k.sym, true));  // auto-repeat is not a new press
        EXPECT_FALSE(Frame(k.key).down) << k.sym;
        input.HandleEvent(KeyEvent(SDL_KEYUP, k.sym));
        EXPECT_TRUE(Frame(k.key).up) << k.sym;
    }
    // A 1000 × 960 window with the 540 × 960 game area centred; the screen is the 1080 × 1920 reference.
    input.SetGameArea({230, 0, 540, 960}, 1080, 1920);
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 230 + 270, 480));
    EXPECT_TRUE(Frame().down);
    EXPECT_EQ(input.PointerPosition(), (Vec2{540, 960}));
    // SDL's mouse copy of a touch would press a second time; only the finger counts.
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 0, 0, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(Frame().held);
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 230, 0));
    EXPECT_TRUE(Frame().up);
    EXPECT_EQ(input.PointerPosition(), (Vec2{0, 0}));
}

}  // namespace
}  // namespace purrfall

// The player's input for one frame: the primary pointer (the left mouse button or the first finger), the
// Space, Left and Right keys and the device back key (Escape, or SDL's AC Back on a phone), and for menus
// without a pointer Up, Down, Tab (Shift+Tab goes back) and Confirm (Enter).
//
// Game controllers (hot-plugged, SDL's game controller API) feed the same keys: the left stick and the
// d-pad are Left/Right/Up/Down, A is Space and Confirm, B is the back key, Start is Pause.
//
// Positions are in screen pixels of the game area: origin at the top-left corner, y down, the same
// pixels a screenshot has (the window's letterbox is already removed). Canvas and world positions come
// from the mapping the user interface installs (SetSpaces); without it they equal the screen position.
//
// "This frame" means the engine frame that runs next: an event that arrives between frames (from SDL or
// injected by the headless driver) is seen as pressed/released during the whole of the following frame.
// Held states change at once.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"

namespace purrfall {

enum class Key { Space, Left, Right, Back, Up, Down, Tab, Confirm, Pause };
constexpr int KEY_COUNT = 9;

// The controller buttons the game reads (SDL's names).
enum class PadButton { A, B, Start, DpadLeft, DpadRight, DpadUp, DpadDown };

class Input {
public:
    explicit Input(Engine& engine);
    static Input& Of(Engine& engine) { return engine.Service<Input>(); }

    // ---- the primary pointer
    bool PointerDown() const;                         // went down this frame
    bool PointerHeld() const;                         // is down now
    bool PointerUp() const;                           // was released this frame
    Vec2 PointerPosition() const { return pointer; }  // screen pixels, y down
    Vec2 PointerCanvasPosition() const;               // canvas units, y up, origin at the canvas centre
    Vec2 PointerWorldPosition() const;                // world units through the main camera
    // The topmost visible user-interface element that receives input lies under the pointer.
    bool IsPointerOverUI() const;
    // The same test at any screen point (pixels, y down): an element that takes the pointer lies there.
    bool IsOverUI(Vec2 screenPosition) const;
    // The pointer is a real mouse that can rest over things without pressing (not a finger, not injected).
    bool PointerHovers() const { return mouseHover; }
    // The last pointer input was a finger on a touch screen (a mouse until one touches).
    bool PointerIsTouch() const { return lastTouch; }

    // ---- the scroll wheel (a mouse wheel's notches or a touchpad's two-finger scroll)
    // This frame's scroll: x right, y away from the player (positive scrolls a list back towards its top),
    // in notches of a mouse wheel; everything that arrived since the last frame, added up.
    Vec2 WheelDelta() const;
    bool WheelMoved() const;
    // The scroll came in fractions (a touchpad or a smooth-scrolling wheel), not in whole notches.
    bool WheelIsPrecise() const { return WheelMoved() && wheelPrecise; }

    // ---- keys
    bool KeyDown(Key key) const;
    bool KeyHeld(Key key) const;
    bool KeyUp(Key key) const;
    // Tab went down with Shift held: move backwards.
    bool TabBackwards() const { return tabBackwards; }
    // The pointer moved (or was injected) since the last frame: a mouse being used.
    bool PointerMoved() const;
    // A game controller is connected.
    bool HasController() const { return replayedController ? *replayedController : !controllers.empty(); }

    // ---- feeding: SDL events (the app calls this for every event) and direct injection (the headless
    // driver, tests). InjectPointer moves the pointer to a screen position and sets it down or up; a move
    // while held is InjectPointer(newPosition, true).
    void HandleEvent(const SDL_Event& event);
    void InjectPointer(Vec2 screenPosition, bool down);
    void InjectKey(Key key, bool down);
    // A turn of the wheel (or a touchpad scroll) with the pointer at a screen position.
    void InjectWheel(Vec2 screenPosition, Vec2 delta, bool precise);
    // A mouse moving without a press, as SDL reports one (the pointer then hovers).
    void InjectMouseMotion(Vec2 screenPosition);
    void InjectPadButton(PadButton button, bool down);
    // The left stick: x and y in -1..1 (y down, as SDL reports it); past half way it holds the direction.
    void InjectPadStick(float x, float y);

    // ---- replays: everything the next frame will read of the input, and the means to give a frame exactly
    // that. A recorded frame's snapshot restored before the same frame plays it as the player did.
    struct Snapshot {
        enum Bit : std::uint32_t {
            POINTER_HELD = 1, POINTER_DOWN = 2, POINTER_UP = 4, MOVED = 8, HOVER = 16, TAB_BACKWARDS = 32,
            WHEEL = 64, WHEEL_PRECISE = 128, HAS_CONTROLLER = 256
        };
        Vec2 pointer;
        Vec2 wheel;
        std::uint32_t bits = 0;
        std::uint32_t keysHeld = 0, keysDown = 0, keysUp = 0;  // one bit a Key
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot NextFrame() const;
    void Restore(const Snapshot& snapshot);

    // Where the game area sits in the window (window pixels) and its size in screen pixels; SDL pointer
    // coordinates are mapped through it. Headless: the identity.
    void SetGameArea(SDL_Rect windowArea, int screenWidth, int screenHeight);

    // The user interface installs the conversions and the "over UI" test.
    struct Spaces {
        std::function<Vec2(Vec2)> screenToCanvas;
        std::function<Vec2(Vec2)> screenToWorld;
        std::function<bool(Vec2)> overUi;
    };
    void SetSpaces(Spaces spaces) { this->spaces = std::move(spaces); }

private:
    struct Button {
        bool held = false;
        std::uint64_t downFrame = 0;  // the frame that sees the press (0: never)
        std::uint64_t upFrame = 0;
    };
    void Press(Button& button, bool down);
    bool IsThisFrame(std::uint64_t frame) const;
    Vec2 FromWindow(int x, int y) const;
    void HandleMouse(const SDL_Event& event);
    void HandleFinger(const SDL_Event& event);

    void OpenController(int deviceIndex);
    void CloseController(SDL_JoystickID id);

    Engine& engine;
    Button pointerButton;
    std::array<Button, KEY_COUNT> keys;
    bool tabBackwards = false;
    std::uint64_t movedFrame = 0;
    // Which source holds a direction: the stick and the d-pad share Left/Right/Up/Down.
    bool stickLeft = false, stickRight = false, stickUp = false, stickDown = false;
    std::vector<SDL_GameController*> controllers;
    Vec2 pointer;
    Vec2 wheel;
    std::uint64_t wheelFrame = 0;  // the frame that sees the accumulated scroll
    bool wheelPrecise = false;
    SDL_FingerID finger = 0;
    bool fingerDown = false;
    bool mouseHover = false;
    bool lastTouch = false;
    SDL_Rect area{0, 0, 0, 0};
    int screenWidth = 0;
    int screenHeight = 0;
    Spaces spaces;
    std::optional<bool> replayedController;
};

}  // namespace purrfall

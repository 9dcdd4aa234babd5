/*
 * Turns SDL events and injected input into state that the query methods answer for one engine
 * frame. Presses, releases, moves and scrolls are stored as the number of the frame that will see
 * them, so they expire by themselves when the frame counter moves on and nothing has to be
 * cleared. Mouse and finger handlers and InjectPointer end in Press for the pointer button;
 * keyboard, pad buttons and stick reach Press through InjectKey. NextFrame and Restore copy the
 * state pending for the coming frame out and in, so they belong between frames, before the counter
 * advances.
 */
#include "input/Input.h"

#include <cmath>
#include <optional>

namespace purrfall {

namespace {
// The enumerator's value is both the slot in keys and the bit in a Snapshot's key masks, so
// reordering Key changes what a stored snapshot means, and KEY_COUNT must cover every enumerator.
constexpr int KeyIndex(Key key) {
    return static_cast<int>(key);
}
}  // namespace

Input::Input(Engine& e) : engine(e) {}

// 0 stands for never and is ruled out first; otherwise untouched buttons would read as pressed
// while the frame counter is still 0.
bool Input::IsThisFrame(std::uint64_t frame) const {
    return frame != 0 && frame == engine.GetTime().frameCount;
}

void Input::Press(Button& button, bool down) {
    // Only a real change stamps a frame, so dragging with repeated InjectPointer(position, true)
    // calls gives a single PointerDown.
    if (button.held == down) return;
    // A tap that starts and ends between two frames still shows: at frameCount 41 both edges are
    // stamped 42, so frame 42 sees down and up although held is already false.
    button.held = down;
    // Whatever arrives before a frame runs belongs to that frame.
    (down ? button.downFrame : button.upFrame) = engine.GetTime().frameCount + 1;
}

bool Input::PointerDown() const {
    return IsThisFrame(pointerButton.downFrame);
}
bool Input::PointerHeld() const {
    return pointerButton.held;
}
bool Input::PointerUp() const {
    return IsThisFrame(pointerButton.upFrame);
}

Vec2 Input::PointerCanvasPosition() const {
    return spaces.screenToCanvas ? spaces.screenToCanvas(pointer) : pointer;
}
Vec2 Input::PointerWorldPosition() const {
    return spaces.screenToWorld ? spaces.screenToWorld(pointer) : pointer;
}
bool Input::IsPointerOverUI() const {
    return IsOverUI(pointer);
}

bool Input::IsOverUI(Vec2 screenPosition) const {
    // Until a test is installed, no point counts as over the interface.
    return spaces.overUi && spaces.overUi(screenPosition);
}

Vec2 Input::WheelDelta() const {
    // wheel keeps its old total after its frame has passed; the frame stamp is what hides it.
    return IsThisFrame(wheelFrame) ? wheel : Vec2{};
}
bool Input::WheelMoved() const {
    // Opposite scrolls within one frame can cancel: +1 and -1 add up to 0 and count as no
    // movement.
    return IsThisFrame(wheelFrame) && (wheel.x != 0.0f || wheel.y != 0.0f);
}

void Input::InjectWheel(Vec2 screenPosition, Vec2 delta, bool precise) {
    pointer = screenPosition;
    const std::uint64_t next = engine.GetTime().frameCount + 1;
    // Scrolls that arrive before one frame add up: a fast flick sends many small events.
    if (wheelFrame != next) {
        // The first scroll for a new frame starts from zero, because wheel may still hold an
        // earlier frame's total. Two deltas of 0.25 before the same frame then give 0.5.
        wheel = {};
        wheelPrecise = false;
    }
    wheel += delta;
    // One fractional event makes the whole frame's scroll precise, even if the others were whole
    // notches.
    wheelPrecise = wheelPrecise || precise;
    wheelFrame = next;
}

bool Input::PointerMoved() const {
    return IsThisFrame(movedFrame);
}

bool Input::KeyDown(Key key) const {
    return IsThisFrame(keys[KeyIndex(key)].downFrame);
}
bool Input::KeyHeld(Key key) const {
    return keys[KeyIndex(key)].held;
}
bool Input::KeyUp(Key key) const {
    return IsThisFrame(keys[KeyIndex(key)].upFrame);
}

void Input::InjectPointer(Vec2 screenPosition, bool down) {
    // The comparison has to come before pointer is overwritten. A press on the same spot is not a
    // move.
    if (screenPosition.x != pointer.x || screenPosition.y != pointer.y)
        movedFrame = engine.GetTime().frameCount + 1;
    pointer = screenPosition;
    mouseHover = false;
    Press(pointerButton, down);
}

void Input::InjectKey(Key key, bool down) {
    Press(keys[KeyIndex(key)], down);
}

void Input::InjectMouseMotion(Vec2 screenPosition) {
    pointer = screenPosition;
    mouseHover = true;
    // Stamped even when the position is unchanged, unlike in InjectPointer.
    movedFrame = engine.GetTime().frameCount + 1;
}

void Input::InjectPadButton(PadButton button, bool down) {
    switch (button) {
        case PadButton::A:
            // One button drives two keys, so a menu can react to Confirm and the game to Space
            // from the same press.
            InjectKey(Key::Space, down);
            InjectKey(Key::Confirm, down);
            break;
        case PadButton::B:
            InjectKey(Key::Back, down);
            break;
        case PadButton::Start:
            InjectKey(Key::Pause, down);
            break;
        case PadButton::DpadLeft:
            InjectKey(Key::Left, down);
            break;
        case PadButton::DpadRight:
            InjectKey(Key::Right, down);
            break;
        case PadButton::DpadUp:
            InjectKey(Key::Up, down);
            break;
        case PadButton::DpadDown:
            InjectKey(Key::Down, down);
            break;
    }
}

void Input::InjectPadStick(float x, float y) {
    // Past half way a direction is held; it lets go below a third, so a resting thumb does not flicker.
    auto follow = [this](bool& held, float amount, Key key) {
        // Two thresholds give the stick some slack: 0.6 presses, 0.4 afterwards keeps the hold,
        // 0.3 releases. Coming from rest, 0.4 presses nothing.
        const bool now = held ? amount > 0.33f : amount > 0.5f;
        // Only changes are passed on. A centred stick that keeps reporting 0 therefore does not
        // release a direction held on the d-pad or the keyboard.
        if (now != held) InjectKey(key, now);
        held = now;
    };
    // Each axis is tested once per direction with its sign turned: x = -0.8 gives 0.8 for Left and
    // -0.8 for Right. y grows downwards, so Up takes the negated value.
    follow(stickLeft, -x, Key::Left);
    follow(stickRight, x, Key::Right);
    follow(stickUp, -y, Key::Up);
    follow(stickDown, y, Key::Down);
}

void Input::OpenController(int deviceIndex) {
    // Here the number is a device index, valid for opening; CloseController gets an instance id
    // instead. Joysticks that SDL has no controller mapping for are skipped.
    if (!SDL_IsGameController(deviceIndex)) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) controllers.push_back(pad);
}

void Input::CloseController(SDL_JoystickID id) {
    for (auto it = controllers.begin(); it != controllers.end(); ++it) {
        // The removal event names the controller by instance id, which has to be looked up through
        // the joystick behind each open controller.
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == id) {
            SDL_GameControllerClose(*it);
            // Erasing invalidates the iterator, so the loop must be left afterwards and not
            // advanced.
            controllers.erase(it);
            // A direction held by the controller that left is let go.
            InjectPadStick(0, 0);
            return;
        }
    }
}

// Records held states as they are now, but only those edges stamped for the coming frame. Taken
// after the counter has advanced, it would miss them.
Input::Snapshot Input::NextFrame() const {
    const std::uint64_t next = engine.GetTime().frameCount + 1;
    Snapshot s;
    s.pointer = pointer;
    auto bit = [&s](bool on, std::uint32_t b) {
        if (on) s.bits |= b;
    };
    bit(pointerButton.held, Snapshot::POINTER_HELD);
    bit(pointerButton.downFrame == next, Snapshot::POINTER_DOWN);
    bit(pointerButton.upFrame == next, Snapshot::POINTER_UP);
    bit(movedFrame == next, Snapshot::MOVED);
    bit(mouseHover, Snapshot::HOVER);
    bit(tabBackwards, Snapshot::TAB_BACKWARDS);
    bit(HasController(), Snapshot::HAS_CONTROLLER);
    // Without a pending scroll the snapshot's wheel stays zero, so a stale total cannot make two
    // otherwise equal snapshots differ.
    if (wheelFrame == next) {
        s.bits |= Snapshot::WHEEL;
        bit(wheelPrecise, Snapshot::WHEEL_PRECISE);
        s.wheel = wheel;
    }
    for (int k = 0; k < KEY_COUNT; ++k) {
        // Bit k belongs to the Key with value k: Right is 2, so it sets the mask 4.
        if (keys[k].held) s.keysHeld |= 1u << k;
        if (keys[k].downFrame == next) s.keysDown |= 1u << k;
        if (keys[k].upFrame == next) s.keysUp |= 1u << k;
    }
    return s;
}

void Input::Restore(const Snapshot& s) {
    const std::uint64_t next = engine.GetTime().frameCount + 1;
    // Writes the fields directly instead of calling Press, which ignores a call that does not
    // change held. A tap has both edges with held false and would be lost.
    auto button = [next](Button& b, bool held, bool down, bool up) {
        b.held = held;
        // An edge already pending from live input but absent from the snapshot is reset to 0;
        // stamps of earlier frames can stay, as they no longer match.
        if (down) b.downFrame = next;
        else if (b.downFrame == next) b.downFrame = 0;
        if (up) b.upFrame = next;
        else if (b.upFrame == next) b.upFrame = 0;
    };
    pointer = s.pointer;
    button(pointerButton, s.bits & Snapshot::POINTER_HELD, s.bits & Snapshot::POINTER_DOWN,
           s.bits & Snapshot::POINTER_UP);
    if (s.bits & Snapshot::MOVED) movedFrame = next;
    else if (movedFrame == next) movedFrame = 0;
    mouseHover = s.bits & Snapshot::HOVER;
    tabBackwards = s.bits & Snapshot::TAB_BACKWARDS;
    // From the first Restore on, HasController answers from the snapshot instead of from the list
    // of open controllers.
    replayedController = (s.bits & Snapshot::HAS_CONTROLLER) != 0;
    if (s.bits & Snapshot::WHEEL) {
        wheelFrame = next;
        wheel = s.wheel;
        wheelPrecise = s.bits & Snapshot::WHEEL_PRECISE;
    } else if (wheelFrame == next) {
        // Dropping the stamp is enough to hide a pending live scroll.
        wheelFrame = 0;
    }
    for (int k = 0; k < KEY_COUNT; ++k)
        button(keys[k], s.keysHeld >> k & 1, s.keysDown >> k & 1, s.keysUp >> k & 1);
}

void Input::SetGameArea(SDL_Rect windowArea, int width, int height) {
    area = windowArea;
    screenWidth = width;
    screenHeight = height;
}

Vec2 Input::FromWindow(int x, int y) const {
    // Without a usable area, window coordinates pass through unchanged, which also keeps the
    // divisions below from dividing by zero.
    if (area.w <= 0 || area.h <= 0) return {float(x), float(y)};
    // With area.x 100, area.w 400 and screenWidth 800, window x 300 becomes 200 * 800 / 400 = 400.
    // Points in the letterbox are not clamped: x 50 becomes -100.
    return {(x - area.x) * float(screenWidth) / area.w, (y - area.y) * float(screenHeight) / area.h};
}

namespace {
// The keys the game listens to; nothing for the others.
std::optional<Key> KeyOf(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Back;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_RETURN:
        // Return and keypad Enter share one held state, as Escape and AC Back do above.
        case SDLK_KP_ENTER:
            return Key::Confirm;
        default:
            return std::nullopt;
    }
}

std::optional<PadButton> PadButtonOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DpadRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DpadDown;
        default:
            return std::nullopt;
    }
}
}  // namespace

void Input::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            HandleMouse(event);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            HandleFinger(event);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Press would drop a repeated down anyway, but a held Tab would read Shift again at
            // each repeat.
            if (event.key.repeat) break;
            const bool down = event.type == SDL_KEYDOWN;
            const std::optional<Key> key = KeyOf(event.key.keysym.sym);
            if (!key) break;
            // Read on the press only, so letting go of Shift before Tab does not turn the
            // direction round.
            if (*key == Key::Tab && down) tabBackwards = (event.key.keysym.mod & KMOD_SHIFT) != 0;
            InjectKey(*key, down);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            OpenController(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const std::optional<PadButton> button = PadButtonOf(event.cbutton.button))
                InjectPadButton(*button, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ||
                event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                // Finds opened controllers only, so the result can be null.
                SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.caxis.which);
                if (!pad) break;
                // The event tells of one axis, but InjectPadStick judges both, so both are read
                // afresh. Passing 0 for the other would release its direction.
                InjectPadStick(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f,
                               SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f);
            }
            break;
        default:
            break;
    }
}

void Input::HandleMouse(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; SDL's mouse copies of them would press twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            // The position is set before the press, so the frame that sees the click finds the
            // pointer where it happened. A click alone does not count as a move.
            pointer = FromWindow(event.button.x, event.button.y);
            mouseHover = true;
            lastTouch = false;
            Press(pointerButton, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            pointer = FromWindow(event.motion.x, event.motion.y);
            movedFrame = engine.GetTime().frameCount + 1;
            mouseHover = true;
            lastTouch = false;
            break;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            Vec2 delta{event.wheel.preciseX, event.wheel.preciseY};
            // Flipped scrolling arrives with its signs reversed; negating restores y as away from
            // the player.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = delta * -1.0f;
            // A mouse wheel moves in whole notches; a touchpad (or a smooth wheel) in fractions.
            const bool precise = delta.x != std::round(delta.x) || delta.y != std::round(delta.y);
            InjectWheel(FromWindow(event.wheel.mouseX, event.wheel.mouseY), delta, precise);
            mouseHover = true;
            break;
        }
        default:
            break;
    }
}

void Input::HandleFinger(const SDL_Event& event) {
    // Only the first finger is the pointer; a second finger is ignored until the first lifts.
    if (event.type == SDL_FINGERDOWN && fingerDown) return;
    // Moves and lifts count only for the tracked finger. If a second finger stays down after the
    // first lifts, its moves are ignored too, until a new touch begins.
    if (event.type != SDL_FINGERDOWN && (!fingerDown || event.tfinger.fingerId != finger)) return;
    // Finger positions are fractions of the whole window.
    int w = 0, h = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(event.tfinger.windowID)) SDL_GetWindowSize(window, &w, &h);
    // On a window 1000 pixels wide, 0.25 becomes 250, and FromWindow then takes off the letterbox.
    pointer = FromWindow(int(event.tfinger.x * w), int(event.tfinger.y * h));
    mouseHover = false;
    lastTouch = true;
    if (event.type == SDL_FINGERDOWN) {
        finger = event.tfinger.fingerId;
        fingerDown = true;
        Press(pointerButton, true);
    } else if (event.type == SDL_FINGERUP) {
        // Frees the pointer for the next touch. The position was updated above, so the release is
        // seen at the point where the finger lifted.
        fingerDown = false;
        Press(pointerButton, false);
    }
}

}  // namespace purrfall

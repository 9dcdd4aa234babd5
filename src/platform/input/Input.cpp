#include "input/Input.h"

#include <cmath>

namespace purrfall {

namespace {
constexpr int KeyIndex(Key key) {
    return static_cast<int>(key);
}
}  // namespace

Input::Input(Engine& e) : engine(e) {}

bool Input::IsThisFrame(std::uint64_t frame) const {
    return frame != 0 && frame == engine.GetTime().frameCount;
}

void Input::Press(Button& button, bool down) {
    if (button.held == down) return;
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
    return spaces.overUi && spaces.overUi(pointer);
}

Vec2 Input::WheelDelta() const {
    return IsThisFrame(wheelFrame) ? wheel : Vec2{};
}
bool Input::WheelMoved() const {
    return IsThisFrame(wheelFrame) && (wheel.x != 0.0f || wheel.y != 0.0f);
}

void Input::InjectWheel(Vec2 screenPosition, Vec2 delta, bool precise) {
    pointer = screenPosition;
    const std::uint64_t next = engine.GetTime().frameCount + 1;
    // Scrolls that arrive before one frame add up: a fast flick sends many small events.
    if (wheelFrame != next) {
        wheel = {};
        wheelPrecise = false;
    }
    wheel += delta;
    wheelPrecise = wheelPrecise || precise;
    wheelFrame = next;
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
    pointer = screenPosition;
    mouseHover = false;
    Press(pointerButton, down);
}

void Input::InjectKey(Key key, bool down) {
    Press(keys[KeyIndex(key)], down);
}

void Input::SetGameArea(SDL_Rect windowArea, int width, int height) {
    area = windowArea;
    screenWidth = width;
    screenHeight = height;
}

Vec2 Input::FromWindow(int x, int y) const {
    if (area.w <= 0 || area.h <= 0) return {float(x), float(y)};
    return {(x - area.x) * float(screenWidth) / area.w, (y - area.y) * float(screenHeight) / area.h};
}

void Input::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; SDL's mouse copies of them would press twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            pointer = FromWindow(event.button.x, event.button.y);
            mouseHover = true;
            Press(pointerButton, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            pointer = FromWindow(event.motion.x, event.motion.y);
            mouseHover = true;
            break;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            Vec2 delta{event.wheel.preciseX, event.wheel.preciseY};
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = delta * -1.0f;
            // A mouse wheel moves in whole notches; a touchpad (or a smooth wheel) in fractions.
            const bool precise = delta.x != std::round(delta.x) || delta.y != std::round(delta.y);
            InjectWheel(FromWindow(event.wheel.mouseX, event.wheel.mouseY), delta, precise);
            mouseHover = true;
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Only the first finger is the pointer; a second finger is ignored until the first lifts.
            if (event.type == SDL_FINGERDOWN && fingerDown) break;
            if (event.type != SDL_FINGERDOWN && (!fingerDown || event.tfinger.fingerId != finger)) break;
            // Finger positions are fractions of the whole window.
            int w = 0, h = 0;
            if (SDL_Window* window = SDL_GetWindowFromID(event.tfinger.windowID))
                SDL_GetWindowSize(window, &w, &h);
            pointer = FromWindow(int(event.tfinger.x * w), int(event.tfinger.y * h));
            mouseHover = false;
            if (event.type == SDL_FINGERDOWN) {
                finger = event.tfinger.fingerId;
                fingerDown = true;
                Press(pointerButton, true);
            } else if (event.type == SDL_FINGERUP) {
                fingerDown = false;
                Press(pointerButton, false);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) break;
            const bool down = event.type == SDL_KEYDOWN;
            switch (event.key.keysym.sym) {
                case SDLK_SPACE:
                    InjectKey(Key::Space, down);
                    break;
                case SDLK_LEFT:
                    InjectKey(Key::Left, down);
                    break;
                case SDLK_RIGHT:
                    InjectKey(Key::Right, down);
                    break;
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:
                    InjectKey(Key::Back, down);
                    break;
                default:
                    break;
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace purrfall

// Menus without a pointer: the arrow keys, Tab and a controller's d-pad or stick move a visible focus ring
// across the buttons of the panel on top, and Enter, Space or A presses the focused one.
//
// The buttons that can take the focus are those a tap could reach now: active, interactable and the
// topmost element at their own centre (a button under an open panel's cover is not one). Up and down,
// left and right go to the nearest button that way; Tab and Shift+Tab go through them in reading order
// (top to bottom, then left to right). A panel that opens over the focused button takes the focus; when it
// closes, the focus goes back to the button it came from.
//
// Keyboard focus wakes with the first navigation key and sleeps when the mouse moves or a finger taps, so
// pointer players never see the ring. While the game has the keys (a game running with nothing open over
// it: the arrows aim, Space drops), navigation waits; when a panel then opens over play (the new cat, the
// pause, the results), a player who was on the keys finds the ring on it at once, so Enter, Space or A
// presses its first button. One per engine: FocusNavigator::Of(engine).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace purrfall {

class Button;
class GameObject;

class FocusNavigator : public EngineSystem {
public:
    static constexpr const char* RING_NAME = "focusRing";

    explicit FocusNavigator(Engine& engine);
    ~FocusNavigator() override;
    static FocusNavigator& Of(Engine& engine) { return engine.Service<FocusNavigator>(); }

    // True while the keys belong to the game (aiming and dropping) rather than to the menus.
    void SetGameHasKeys(std::function<bool()> predicate) { gameHasKeys = std::move(predicate); }
    bool GameHasKeys() const { return gameHasKeys && gameHasKeys(); }

    // The buttons that can take the focus now, in reading order.
    std::vector<Button*> Focusable() const;
    // The focused button's object, or nullptr (no focus, or the ring asleep).
    GameObject* Focused() const;
    bool Active() const { return active; }

    void AfterLateUpdate() override;

private:
    enum class Direction { Up, Down, Left, Right };
    Vec2 ScreenCentre(const Button& button) const;
    Button* Nearest(const std::vector<Button*>& candidates, const Button& from, Direction direction) const;
    void MoveTo(Button* button);
    void PlaceRing();

    Engine& engine;
    std::function<bool()> gameHasKeys;
    bool active = false;
    // The last input was a key or a controller's button rather than the pointer.
    bool keysInUse = false;
    bool gameHadKeys = false;
    ObjectHandle focused;
    // Where the focus came from before panels opened over it, oldest first.
    std::vector<ObjectHandle> returnTo;
    ObjectHandle ring;
};

}  // namespace purrfall

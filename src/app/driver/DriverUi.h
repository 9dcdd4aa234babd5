// The driver's reach into the screen and the input of a running app: inject the pointer and keys, capture
// the frame, describe the named objects and find where to tap one. Internal to the driver.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/Script.h"
#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Method.h"

namespace purrfall {

class DriverUi {
public:
    // Takes effect on the next frame.
    static void Pointer(Engine& engine, Vec2 screenPoint, bool down);
    static void ReleasePointer(Engine& engine);
    static void KeyState(Engine& engine, ScriptKey key, bool down);
    static void PadButtonState(Engine& engine, ScriptPad pad, bool down);

    // Draws the current frame and writes it as PNG; false with the reason when it cannot.
    static bool Screenshot(Engine& engine, const std::string& path, std::string& error);

    // Every named scene object (or only the one named): active (in the hierarchy), x, y, scale, alpha;
    // text for labels, interactable for buttons. Where names repeat, the first object made of that name.
    static nlohmann::json Objects(Engine& engine, std::string_view onlyName = {});
    static nlohmann::json Describe(const GameObject& object);

    // The centre of the named object on the screen when a tap there reaches it; otherwise nothing, and
    // why (missing, hidden, covered, not interactable).
    static std::optional<Vec2> ClickPoint(Engine& engine, const std::string& name, std::string& why);
    // The topmost element that takes a tap at that screen point; null when none.
    static const GameObject* TopElementAt(Engine& engine, Vec2 screenPoint);
    static std::optional<Vec2> ClickPointOf(Engine& engine, const GameObject& object, std::string& why);

    // Every button (in scene order) whose click runs a scene call of that method, with that argument when
    // one is given.
    static std::vector<const GameObject*> ButtonsCalling(Engine& engine, const std::string& method,
                                                         const std::optional<MethodArg>& arg);
};

}  // namespace purrfall

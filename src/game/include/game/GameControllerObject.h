// The game's controller object ("GameController" in the scene): one component per concern of the game.
// A button names a method, and the object answers it from whichever of its components defines it, so code
// outside the object asks it for an operation by the same names the scene uses.
#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Method.h"

namespace purrfall {

class Engine;

constexpr const char* GAME_CONTROLLER_OBJECT = "GameController";

// The controller object of the scene; null before the scene is loaded.
GameObject* GameControllerObject(Engine& engine);
// Calls the method of that name on the controller object; false when no component of it defines it (or
// there is no such object, or the argument does not fit).
bool CallGameController(Engine& engine, const std::string& method, const MethodArg& arg = {});
// The component T of the controller object (one of its concerns, GameData, or the one that implements an
// interface T); null before the scene is loaded or when the object has none.
template <class T>
T* GameControllerPart(Engine& engine) {
    GameObject* controller = GameControllerObject(engine);
    return controller ? controller->GetComponent<T>() : nullptr;
}

}  // namespace purrfall

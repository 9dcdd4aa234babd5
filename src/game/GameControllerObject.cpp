/*
 * Finds the controller object by its fixed name and calls methods on it by name, returning false
 * when there is no such object.
 */
#include "game/GameControllerObject.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace purrfall {

GameObject* GameControllerObject(Engine& engine) {
    return engine.FindByName(GAME_CONTROLLER_OBJECT);
}

bool CallGameController(Engine& engine, const std::string& method, const MethodArg& arg) {
    GameObject* controller = GameControllerObject(engine);
    return controller && controller->CallMethod(method, arg);
}

}  // namespace purrfall

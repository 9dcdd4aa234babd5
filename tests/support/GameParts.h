// The parts of the running game's controller object, for tests that set up or read a game directly: the
// shared data, the spawner and the game's life. Each expects the game's scene to be loaded.
#pragma once

#include "engine/Engine.h"
#include "game/BallSpawner.h"
#include "game/GameControllerObject.h"
#include "game/GameData.h"
#include "game/GameLifecycle.h"

namespace purrfall::test {

inline GameData& Data(Engine& engine) {
    return *GameControllerPart<GameData>(engine);
}
inline BallSpawner& Spawner(Engine& engine) {
    return *GameControllerPart<BallSpawner>(engine);
}
inline GameLifecycle& Lifecycle(Engine& engine) {
    return *GameControllerPart<GameLifecycle>(engine);
}

}  // namespace purrfall::test

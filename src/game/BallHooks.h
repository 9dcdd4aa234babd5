// What the headless driver sees of the balls: the "balls" state section and the hooks behind `drop` and
// `autoplay`. Internal to the game folder.
#pragma once

#include <memory>

#include "services/DriverGameHooks.h"

namespace purrfall {

class BallSpawner;

// Hooks that play through the spawner's waiting ball; they read the spawner, so they live with it.
std::shared_ptr<DriverGameHooks> MakeBallHooks(BallSpawner& controller);
// Adds the "balls" section: every ball of the pool with name, level, x, y, layer, face, simulated, kinematic.
void PublishBallState(BallSpawner& controller);

}  // namespace purrfall

/*
 * Switches off collisions, when the component awakes, between the two layers of each pair it was
 * constructed with.
 */
#include "game/PhysicsLayersController.h"

#include "physics/PhysicsWorld.h"

namespace purrfall {

PhysicsLayersController::PhysicsLayersController(std::vector<std::pair<int, int>> pairs)
    : apart(std::move(pairs)) {}

void PhysicsLayersController::Awake() {
    PhysicsWorld& world = PhysicsWorld::Of(GetEngine());
    for (auto [a, b] : apart) world.SetLayerCollision(a, b, false);
}

}  // namespace purrfall

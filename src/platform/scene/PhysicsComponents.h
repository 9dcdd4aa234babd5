// The scene-file names of the physics components: "Rigidbody2D", "CircleCollider2D", "BoxCollider2D" and
// "EdgeCollider2D". Internal to the loader.
#pragma once

namespace purrfall {

class ComponentRegistry;

void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace purrfall

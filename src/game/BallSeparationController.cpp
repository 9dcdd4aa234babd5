/*
 * Pushes nearby balls of other tags away from this one on each physics step, harder the closer
 * they are.
 */
#include "game/BallSeparationController.h"

#include "engine/GameObject.h"
#include "physics/Collider2D.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody2D.h"

namespace purrfall {

void BallSeparationController::FixedUpdate() {
    GameObject& self = Object();
    const Vec2 centre = self.Position().XY();
    for (Collider2D* other : PhysicsWorld::Of(GetEngine()).OverlapCircleAll(centre, separationDistance)) {
        GameObject& o = other->Object();
        if (&o == &self || o.CompareTag("Ground") || o.CompareTag("Finish") || o.Tag() == self.Tag())
            continue;
        Rigidbody2D* body = other->AttachedRigidbody();
        if (!body) continue;
        const Vec2 away = centre - o.Position().XY();
        const float d = away.Length();
        // The query works on collider shapes but d runs between centres, so a large ball can be
        // found and still be too far.
        if (d >= separationDistance) continue;
        const Vec2 n = d > 0.00001f ? away * (1.0f / d) : Vec2{};
        // d - separationDistance is negative: the force points from this ball out through the other.
        body->AddForce(n * (forceMultiplier * (d - separationDistance)));
    }
}

}  // namespace purrfall

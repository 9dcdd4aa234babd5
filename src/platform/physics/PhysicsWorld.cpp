/*
 * Forms the public face of the physics world: calls are passed to a PhysicsWorldImpl that it owns,
 * and the per-step work runs in that object's Step. Colliders start from an Engine and reach the
 * same implementation through the two Of lookups.
 */
#include "physics/PhysicsWorld.h"

#include "PhysicsWorldImpl.h"

namespace purrfall {

PhysicsWorld::PhysicsWorld(Engine& e) : engine(e), impl(std::make_unique<PhysicsWorldImpl>(e)) {
    engine.AddSystem(this);
}

PhysicsWorld::~PhysicsWorld() {
    // The constructor registered this object's address, so it has to be withdrawn before the
    // object goes.
    engine.RemoveSystem(this);
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    impl->SetLayerCollision(layerA, layerB, collide);
}

bool PhysicsWorld::GetLayerCollision(int layerA, int layerB) const {
    return impl->LayersCollide(layerA, layerB);
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius,
                                                        std::uint32_t layerMask) const {
    return impl->OverlapCircle(center, radius, layerMask);
}

std::size_t PhysicsWorld::BodyCount() const {
    return impl->BodyCount();
}

std::vector<PhysicsWorld::FixtureView> PhysicsWorld::Fixtures() const {
    return impl->Fixtures();
}

void PhysicsWorld::PhysicsStep(float dt) {
    impl->Step(dt);
}

PhysicsWorldImpl& PhysicsWorldImpl::Of(Engine& engine) {
    // Goes through the engine's PhysicsWorld service, so callers holding just an Engine share its
    // one implementation.
    return *PhysicsWorld::Of(engine).impl;
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    return engine.Service<PhysicsWorld>();
}

}  // namespace purrfall

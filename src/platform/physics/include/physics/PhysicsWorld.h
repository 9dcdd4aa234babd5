// The 2D rigid-body world of one engine, simulated by Box2D. Reach it with PhysicsWorld::Of(engine); it
// takes part in the frame as an EngineSystem and advances in the engine's fixed physics steps.
//
// Units: the game's world units throughout (100 units = 1 metre inside Box2D), seconds, kilograms, degrees
// counter-clockwise. Gravity is (0, -9.81) units/s² times each body's gravity scale, so a body of gravity
// scale 400 falls at 3924 units/s².
//
// One physics step: bodies whose object is being destroyed leave the world; objects the game moved, turned
// or rescaled since the last step carry their bodies and colliders along; Box2D steps; positions and
// rotations are written back to the objects; then the contact and trigger callbacks collected during the
// step are delivered, in the order they happened. Box2D is locked while it steps and never calls game code,
// so a callback may create, destroy, freeze or reshape bodies. No callback reaches an object that is being
// destroyed; the other side of a callback may be one (it was destroyed earlier in the same delivery).
// No callback runs inside a call of the game either: the trigger exits that switching a collider off or
// freezing a body cause are delivered first thing after the next step (those of an object that is going
// away, as it goes at the end of the frame).
//
// Layers: every collider belongs to its object's layer (GameObject::Layer(), 0..31). A pair of colliders
// meets, as a contact or as a trigger, only when the layer collision matrix lets their layers collide.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"

namespace purrfall {

class Collider2D;
class PhysicsWorldImpl;

class PhysicsWorld : public EngineSystem {
public:
    static constexpr float UNITS_PER_METRE = 100.0f;
    static constexpr Vec2 GRAVITY{0.0f, -9.81f};  // world units/s², before a body's gravity scale
    static constexpr int VELOCITY_ITERATIONS = 8;
    static constexpr int POSITION_ITERATIONS = 3;
    static constexpr int LAYER_COUNT = 32;
    static constexpr std::uint32_t ALL_LAYERS = 0xFFFFFFFFu;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& Of(Engine& engine);

    // Every layer collides with every layer until told otherwise. Out-of-range layers are refused with
    // an error line.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool GetLayerCollision(int layerA, int layerB) const;

    // Every collider (triggers included) on a layer of layerMask whose shape overlaps the circle, as the
    // bodies stand after the last step or the last change made to them. Colliders of frozen bodies and of
    // objects being destroyed are not in the world and are never returned.
    std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                              std::uint32_t layerMask = ALL_LAYERS) const;

    // Box2D bodies in the world (a collider without a rigid body has a static body of its own).
    std::size_t BodyCount() const;

    // Each Box2D fixture as Box2D holds it: what keeps the sines and cosines of a body's angle (which differ
    // by an ulp between C libraries) out of every contact is seen here. A circle whose centre and whose
    // body's centre of mass are the body's origin turns without moving a contact point; any other shape
    // must sit on a body that never turns (angle exactly 0).
    struct FixtureView {
        std::string object;  // the collider's object
        bool circle = false;
        bool sensor = false;
        bool dynamic = false;
        Vec2 shapeCenter;  // a circle's centre in its body's frame, world units
        Vec2 massCenter;   // the body's centre of mass in its own frame, world units
        float bodyAngle = 0.0f;  // radians, as Box2D has it
    };
    std::vector<FixtureView> Fixtures() const;

    void PhysicsStep(float dt) override;

private:
    friend class PhysicsWorldImpl;

    Engine& engine;
    std::unique_ptr<PhysicsWorldImpl> impl;
};

}  // namespace purrfall

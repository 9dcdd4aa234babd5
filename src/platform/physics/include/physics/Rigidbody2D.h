// A rigid body on a scene object: the object's colliders, and those of its children that have no body of
// their own, move with it. While the body is in the world, the physics step writes its position and
// rotation back to the object's transform; when the game moves or turns the object, the body follows it at
// the next step (a teleport that keeps the velocity). Kinematic bodies move only by their velocity or
// with their object and are not pushed or pulled by anything.
//
// Units: world units, units/s, degrees and degrees/s, kilograms. Forces are kg·units/s², impulses
// kg·units/s. Settings made while the object is inactive are kept and take effect when it wakes.
// Changing the type drops the body's contacts; contacts that still touch begin again at the next step.
// As in Box2D, a kinematic body meets dynamic bodies only: it is not reported in a static trigger.
// Switching the component off takes the body out of the world; its colliders stay behind as static ones.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"

namespace purrfall {

enum class BodyType { Dynamic, Kinematic };
enum class CollisionDetectionMode { Discrete, Continuous };
enum class ForceMode { Force, Impulse };

struct BodyNative;

class Rigidbody2D : public Component {
public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    BodyType Type() const;
    void SetType(BodyType type);
    bool IsKinematic() const;

    float GravityScale() const;
    void SetGravityScale(float scale);

    Vec2 Velocity() const;
    void SetVelocity(Vec2 unitsPerSecond);
    float AngularVelocity() const;  // degrees/s
    void SetAngularVelocity(float degreesPerSecond);

    // Force: acts through the next physics step only (call it every step for a continuous push).
    // Impulse: changes the velocity at once by impulse / mass. No effect on a kinematic body or one that is
    // not in the world.
    void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);

    // Continuous detection sweeps the body against every other body (Box2D's bullet), so a fast body does
    // not pass through a thin one; discrete detection only sweeps it against static colliders.
    CollisionDetectionMode DetectionMode() const;
    void SetDetectionMode(CollisionDetectionMode mode);

    // A body that is not simulated is frozen: it leaves the world (no contacts, triggers or queries) and
    // keeps its position, velocity and settings; simulated again, it resumes with them.
    bool Simulated() const;
    void SetSimulated(bool simulate);

    // Mass in kilograms (1 by default, whatever the colliders' size); with auto mass, the colliders'
    // areas times their densities decide it.
    float Mass() const;
    void SetMass(float kilograms);
    bool UseAutoMass() const;
    void SetUseAutoMass(bool automatic);

    float LinearDamping() const;
    void SetLinearDamping(float damping);
    float AngularDamping() const;
    void SetAngularDamping(float damping);
    bool FreezeRotation() const;
    void SetFreezeRotation(bool freeze);

    // Where the body is, in world units and degrees (the object's transform when it is not in the world).
    Vec2 Position() const;
    float Rotation() const;
    bool IsInWorld() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorldImpl;

    BodyType bodyType = BodyType::Dynamic;
    float gravityScale = 1.0f;
    CollisionDetectionMode detectionMode = CollisionDetectionMode::Discrete;
    bool simulated = true;
    float mass = 1.0f;
    bool useAutoMass = false;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    bool freezeRotation = false;
    // Kept while the body is out of the world, so that it comes back moving as it left.
    Vec2 velocity;
    float angularVelocity = 0.0f;

    std::unique_ptr<BodyNative> native;
};

}  // namespace purrfall

/*
 * Holds a rigid body's settings and passes them to its Box2D body while one exists. Enabling the
 * component creates that body from the stored fields, and disabling it removes the body after its
 * velocities are saved back. Setters store the value first, so a change made while the body is
 * absent takes effect when it is next created. Settings that make Box2D recompute mass are
 * followed by UpdateMass, which restores a chosen mass.
 */
#include "physics/Rigidbody2D.h"

#include <cmath>

#include "PhysicsWorldImpl.h"
#include "engine/GameObject.h"
#include "units.h"

namespace purrfall {

// The record exists from construction, so the methods test just its body pointer, which is null
// while the component is out of the world.
Rigidbody2D::Rigidbody2D() : native(std::make_unique<BodyNative>()) {}

// Defined here because unique_ptr needs the complete BodyNative type to delete it.
Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::OnEnable() {
    PhysicsWorldImpl::Of(GetEngine()).AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    PhysicsWorldImpl::Of(GetEngine()).RemoveBody(*this);
}

void Rigidbody2D::OnDestroy() {
    // Pending events may name this body; they go out now, while it still exists.
    PhysicsWorldImpl::Of(GetEngine()).Deliver();
}

void Rigidbody2D::SetType(BodyType type) {
    if (type == bodyType) return;
    bodyType = type;
    if (!native->body) return;
    // Box2D drops the body's contacts and recomputes its mass on a type change. The calls below
    // have the pairs found again at the next step and put a chosen mass back on a dynamic body.
    native->body->SetType(type == BodyType::Kinematic ? b2_kinematicBody : b2_dynamicBody);
    PhysicsWorldImpl::FindContactsAtNextStep(*native->body);
    PhysicsWorldImpl::Of(GetEngine()).UpdateMass(*this);
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!std::isfinite(scale)) return;
    gravityScale = scale;
    if (!native->body) return;
    native->body->SetGravityScale(scale);
    native->body->SetAwake(true);  // a body asleep on the pile feels the new pull
}

Vec2 Rigidbody2D::Velocity() const {
    // While the body lives, the stored field may lag behind the simulation; RemoveBody brings it
    // up to date.
    return native->body ? ToUnits(native->body->GetLinearVelocity()) : velocity;
}

void Rigidbody2D::SetVelocity(Vec2 unitsPerSecond) {
    if (!IsFinite(unitsPerSecond)) return;
    velocity = unitsPerSecond;
    if (native->body) native->body->SetLinearVelocity(ToMetres(unitsPerSecond));
}

float Rigidbody2D::AngularVelocity() const {
    return native->body ? ToDegrees(native->body->GetAngularVelocity()) : angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) return;
    angularVelocity = degreesPerSecond;
    if (native->body) native->body->SetAngularVelocity(ToRadians(degreesPerSecond));
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode mode) {
    // Without a body the force is dropped, not saved for later.
    if (!native->body || !IsFinite(force)) return;
    // An impulse changes the velocity at once, so 100 on a 2 kg body adds 50 units/s; a force acts
    // over the next step. Both wake the body, and Box2D ignores both on a kinematic one.
    if (mode == ForceMode::Impulse)
        native->body->ApplyLinearImpulseToCenter(ToMetres(force), true);
    else
        native->body->ApplyForceToCenter(ToMetres(force), true);
}

void Rigidbody2D::SetDetectionMode(CollisionDetectionMode mode) {
    detectionMode = mode;
    if (native->body) native->body->SetBullet(mode == CollisionDetectionMode::Continuous);
}

void Rigidbody2D::SetSimulated(bool simulate) {
    if (simulate == simulated) return;
    simulated = simulate;
    if (!native->body) return;
    // Disabling ends the body's contacts but keeps the body and its fixtures, so colliders stay
    // attached and the velocity is kept.
    native->body->SetEnabled(simulate);
    if (!simulate) return;
    native->body->SetAwake(true);  // so that triggers around it notice it again
    PhysicsWorldImpl::FindContactsAtNextStep(*native->body);
}

float Rigidbody2D::Mass() const {
    const b2Body* body = native->body;
    // The computed mass is reported just for a dynamic body with auto mass. Box2D gives a
    // kinematic body zero mass, so the stored value is returned there.
    return body && useAutoMass && body->GetType() == b2_dynamicBody ? body->GetMass() : mass;
}

void Rigidbody2D::SetMass(float kilograms) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(kilograms > 0.0f) || !std::isfinite(kilograms)) return;
    mass = kilograms;
    if (native->body) PhysicsWorldImpl::Of(GetEngine()).UpdateMass(*this);
}

void Rigidbody2D::SetUseAutoMass(bool automatic) {
    // The chosen mass stays stored while auto mass is on and applies again when it is turned off.
    useAutoMass = automatic;
    if (native->body) PhysicsWorldImpl::Of(GetEngine()).UpdateMass(*this);
}

void Rigidbody2D::SetLinearDamping(float damping) {
    // Negative damping would add speed, so it is raised to zero.
    linearDamping = std::max(damping, 0.0f);
    if (native->body) native->body->SetLinearDamping(linearDamping);
}

void Rigidbody2D::SetAngularDamping(float damping) {
    angularDamping = std::max(damping, 0.0f);
    if (native->body) native->body->SetAngularDamping(angularDamping);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation = freeze;
    if (!native->body) return;
    // When the flag changes, Box2D stops the current spin and recomputes the mass from the
    // fixtures, so a chosen mass must be applied again.
    native->body->SetFixedRotation(freeze);
    PhysicsWorldImpl::Of(GetEngine()).UpdateMass(*this);
}

Vec2 Rigidbody2D::Position() const {
    return native->body ? ToUnits(native->body->GetPosition()) : Object().Position().XY();
}

float Rigidbody2D::Rotation() const {
    return native->body ? ToDegrees(native->body->GetAngle()) : Object().Rotation();
}

bool Rigidbody2D::IsInWorld() const {
    // A body that is not simulated still exists in Box2D but does not count as in the world.
    return native->body && native->body->IsEnabled();
}

BodyType Rigidbody2D::Type() const {
    return bodyType;
}

bool Rigidbody2D::IsKinematic() const {
    return bodyType == BodyType::Kinematic;
}

float Rigidbody2D::GravityScale() const {
    return gravityScale;
}

CollisionDetectionMode Rigidbody2D::DetectionMode() const {
    return detectionMode;
}

bool Rigidbody2D::Simulated() const {
    return simulated;
}

bool Rigidbody2D::UseAutoMass() const {
    return useAutoMass;
}

float Rigidbody2D::LinearDamping() const {
    return linearDamping;
}

float Rigidbody2D::AngularDamping() const {
    return angularDamping;
}

bool Rigidbody2D::FreezeRotation() const {
    return freezeRotation;
}

}  // namespace purrfall

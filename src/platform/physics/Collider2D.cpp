/*
 * Ties a collider's life and settings to the physics world. Enabling adds it and disabling removes
 * it; the setters store their value first and pass it on to the world when a fixture exists.
 * Without a fixture the value simply waits in the collider's fields.
 */
#include "physics/Collider2D.h"

#include "PhysicsWorldImpl.h"

namespace purrfall {

Collider2D::Collider2D() : native(std::make_unique<ColliderNative>()) {}

Collider2D::~Collider2D() = default;

void Collider2D::OnEnable() {
    PhysicsWorldImpl::Of(GetEngine()).AddCollider(*this);
}

void Collider2D::OnDisable() {
    PhysicsWorldImpl::Of(GetEngine()).RemoveCollider(*this);
}

void Collider2D::OnDestroy() {
    // Pending events may name this collider; they go out now, while it still exists.
    PhysicsWorldImpl::Of(GetEngine()).Deliver();
}

void Collider2D::SetIsTrigger(bool isTrigger) {
    // An unchanged flag must not rebuild the collider, which would drop its present contacts.
    if (isTrigger == trigger) return;
    trigger = isTrigger;
    // Box2D fixes a fixture's sensor flag in its contacts; the collider starts over with fresh pairs.
    if (native->fixture) PhysicsWorldImpl::Of(GetEngine()).RebuildCollider(*this);
}

void Collider2D::SetOffset(Vec2 localOffset) {
    offset = localOffset;
    ShapeChanged();
}

void Collider2D::SetFriction(float value) {
    // Negative input is stored as 0, here and for bounciness and density.
    friction = std::max(value, 0.0f);
    if (native->fixture) PhysicsWorldImpl::Of(GetEngine()).RefreshMaterial(*this);
}

void Collider2D::SetBounciness(float value) {
    bounciness = std::max(value, 0.0f);
    if (native->fixture) PhysicsWorldImpl::Of(GetEngine()).RefreshMaterial(*this);
}

void Collider2D::SetDensity(float value) {
    density = std::max(value, 0.0f);
    if (native->fixture) PhysicsWorldImpl::Of(GetEngine()).RefreshMaterial(*this);
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    // The stored rigidbody counts only while there is a fixture.
    return native->fixture ? native->rigidbody : nullptr;
}

bool Collider2D::IsInWorld() const {
    // A fixture alone is not enough, since it can sit on a disabled body.
    return native->fixture && native->body->IsEnabled();
}

void Collider2D::ShapeChanged() {
    // The setters of the derived colliders end here, after storing their new values.
    if (native->fixture) PhysicsWorldImpl::Of(GetEngine()).RefreshShape(*this);
}

bool Collider2D::IsTrigger() const {
    return trigger;
}

float Collider2D::Friction() const {
    return friction;
}

float Collider2D::Bounciness() const {
    return bounciness;
}

float Collider2D::Density() const {
    return density;
}

Vec2 Collider2D::Offset() const {
    return offset;
}

}  // namespace purrfall

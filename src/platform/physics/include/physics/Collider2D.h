// A shape on a scene object that takes part in the physics world. It moves with the rigid body on its
// object or on the nearest parent that has one; without such a body it is static and follows its object.
// Each collider is switched on and off with its component (SetEnabled) and its object's activation; while
// off it is out of the world. Changing the object's scale at run time reshapes the collider at the next
// step (or at once through the setters) without dropping its contacts.
//
// A trigger collider does not push: the pairs it overlaps are reported to TriggerListener components
// (enter, stay on every physics step while inside, exit). Switching a collider off, freezing its body or
// destroying its object ends its trigger pairs with an exit.
//
// The tag of a collider is its own object's tag (Object().Tag()), also for a collider on a child of the body.
// The body a collider moves with is found when it enters the world; moved under another body with
// SetParent, it keeps the old one until it is switched off and on again.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "physics/ColliderShape.h"

namespace purrfall {

class Rigidbody2D;
struct ColliderNative;

class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool IsTrigger() const;
    void SetIsTrigger(bool isTrigger);

    // Where the shape sits in the object's local units.
    Vec2 Offset() const;
    void SetOffset(Vec2 localOffset);

    // Material: friction 0.4, bounciness 0 and density 1 kg/m² by default (density only weighs with auto
    // mass).
    float Friction() const;
    void SetFriction(float value);
    float Bounciness() const;
    void SetBounciness(float value);
    float Density() const;
    void SetDensity(float value);

    // The body it moves with; null for a static collider or one that is out of the world.
    Rigidbody2D* AttachedRigidbody() const;
    bool IsInWorld() const;

    virtual ColliderShape LocalShape() const = 0;

protected:
    Collider2D();
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Subclasses call this after a change to their outline, so that the world sees it at once.
    void ShapeChanged();

private:
    friend class PhysicsWorldImpl;

    bool trigger = false;
    Vec2 offset;
    float friction = 0.4f;
    float bounciness = 0.0f;
    float density = 1.0f;

    std::unique_ptr<ColliderNative> native;
};

}  // namespace purrfall

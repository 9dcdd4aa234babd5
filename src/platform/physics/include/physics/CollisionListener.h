// Implemented by components that want to hear of new contacts (multiple inheritance beside Component).
// The call reaches every enabled listener on the collider's object and, when the collider sits on a child
// of its body, on the body's object too. It comes after the physics step, once per new touch: a pair that
// keeps touching is not reported again until it has come apart.
#pragma once

#include "physics/Collision.h"

namespace purrfall {

class CollisionListener {
public:
    virtual ~CollisionListener() = default;
    virtual void OnCollisionEnter(const Collision& collision) = 0;
};

}  // namespace purrfall

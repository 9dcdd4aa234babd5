// What a contact-begin callback is told: the other side of the new contact, where the two touch and how
// fast they meet. The pointers stay valid until the end of the frame; hold the object by handle beyond it.
#pragma once

#include <array>

#include "engine/Math.h"

namespace purrfall {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct ContactPoint {
    Vec2 point;   // world units
    Vec2 normal;  // unit vector from the other collider towards the one receiving the callback
};

struct Collision {
    Collider2D* ownCollider = nullptr;  // the receiving side's collider
    Collider2D* otherCollider = nullptr;
    GameObject* otherObject = nullptr;  // the other collider's object (its tag is the other's tag)
    Rigidbody2D* otherBody = nullptr;   // null when the other collider is static
    int contactCount = 0;               // 1 or 2
    std::array<ContactPoint, 2> contacts;
    Vec2 relativeVelocity;  // the other's velocity minus the receiver's, units/s
};

}  // namespace purrfall

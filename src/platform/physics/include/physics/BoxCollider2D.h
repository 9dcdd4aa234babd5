// A rectangle collider, size in the object's local units (full width and height), scaled per axis by the
// object's world scale and turned with the object. Floors, walls and trigger zones use it.
#pragma once

#include "physics/Collider2D.h"

namespace purrfall {

class BoxCollider2D : public Collider2D {
public:
    Vec2 Size() const;
    void SetSize(Vec2 localSize);

    ColliderShape LocalShape() const override;

private:
    Vec2 size{1.0f, 1.0f};
};

}  // namespace purrfall

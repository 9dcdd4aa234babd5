// A circle collider. The radius is in the object's local units and is multiplied by the larger of the
// object's world x and y scale: a ball whose picture is 1 unit wide at scale 100 has radius 0.5 and is 100
// world units across.
#pragma once

#include "physics/Collider2D.h"

namespace purrfall {

class CircleCollider2D : public Collider2D {
public:
    float Radius() const;
    void SetRadius(float localRadius);
    // The radius in world units, after the object's scale.
    float WorldRadius() const;

    ColliderShape LocalShape() const override;

private:
    float radius = 0.5f;
};

}  // namespace purrfall

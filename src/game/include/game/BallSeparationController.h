// Pushes balls of other levels away from the ball it sits on, so that unequal cats do not sink into each
// other in a crowded pile. Every physics step it looks for colliders within separationDistance (world
// units) of its object and gives each such ball a continuous force that grows as the gap closes
// (forceMultiplier × (distance − separationDistance), in kg·units/s² per unit). Floors, walls, zones and
// balls of its own level are left alone.
#pragma once

#include "engine/Component.h"

namespace purrfall {

class BallSeparationController : public Component {
public:
    float separationDistance = 1.0f;
    float forceMultiplier = 10.0f;

protected:
    void FixedUpdate() override;
};

}  // namespace purrfall

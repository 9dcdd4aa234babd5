// The orthographic camera that shows the world: it looks from its object's position, sees
// orthographicSize world units above and below its centre and as far to the sides as the screen's aspect
// allows. The game fits it so that x -540..540 is always visible.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace purrfall {

class Camera : public Component {
public:
    float orthographicSize = 960.0f;  // half the visible height, world units
    Color backgroundColor = Color::FromBytes(0xfd, 0xf3, 0xe7);

    // The camera of the object named "Main Camera" or tagged "MainCamera", else the first active one.
    static Camera* Main(Engine& engine);

    float Aspect() const;  // screen width ÷ height
    // Screen pixels (y down) ↔ world units (y up).
    Vec2 WorldToScreen(Vec3 world) const;
    Vec2 ScreenToWorld(Vec2 screen) const;
    // Screen pixels per world unit.
    float PixelsPerUnit() const;
};

}  // namespace purrfall

// Conversions between the game's world units (100 per metre, degrees) and Box2D's metres and radians.
#pragma once

#include <box2d/box2d.h>

#include <cmath>
#include <numbers>

#include "engine/Math.h"
#include "physics/PhysicsWorld.h"

namespace purrfall {

constexpr float METRES_PER_UNIT = 1.0f / PhysicsWorld::UNITS_PER_METRE;
constexpr float RADIANS_PER_DEGREE = std::numbers::pi_v<float> / 180.0f;

// There is only a scale and no offset, so the same function serves positions, sizes and
// velocities: 250 units become 2.5 metres.
inline b2Vec2 ToMetres(Vec2 units) {
    return {units.x * METRES_PER_UNIT, units.y * METRES_PER_UNIT};
}
inline Vec2 ToUnits(const b2Vec2& metres) {
    return {metres.x * PhysicsWorld::UNITS_PER_METRE, metres.y * PhysicsWorld::UNITS_PER_METRE};
}
inline float ToRadians(float degrees) {
    return degrees * RADIANS_PER_DEGREE;
}
// Divides by the constant ToRadians multiplies by, so an angle sent there and back returns
// unchanged up to float rounding.
inline float ToDegrees(float radians) {
    return radians / RADIANS_PER_DEGREE;
}
inline bool IsFinite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace purrfall

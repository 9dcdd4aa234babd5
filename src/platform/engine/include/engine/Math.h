// Small value types shared by every platform kind: 2D/3D vectors and RGBA colours.
// World units: 100 units = 1 metre; the visible world runs from x -540 to 540.
#pragma once

#include <algorithm>
#include <cmath>

namespace purrfall {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    // Compares the components exactly, with no tolerance, so two positions reached by different
    // arithmetic can come out unequal.
    bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vec3() = default;
    // With z left out the point lies in the plane z = 0, so {x, y} is enough to build one.
    constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Explicit, so a Vec2 never turns into a Vec3 unasked; z keeps its default of 0.
    explicit Vec3(Vec2 v) : x(v.x), y(v.y) {}

    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    bool operator==(const Vec3&) const = default;
    Vec2 XY() const { return {x, y}; }
};

// Red, green, blue, alpha in 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    bool operator==(const Color&) const = default;
    // Dividing by the float 255 avoids integer division: 255 becomes 1.0 and 51 becomes 0.2.
    // Values outside 0..255 are not clamped.
    static Color FromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};

inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
// t is not clamped: Lerp(10, 20, 1.5) gives 25. A caller that must stay between a and b passes t
// through Clamp01 first.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
inline Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace purrfall

/*
 * Draws a particle system's live particles through the painter, fading each one out near the end
 * of its life. Plain rectangles are gathered into one triangle list, while pictures are copied one
 * by one.
 */
#include "Painter.h"

namespace purrfall {

// Confetti: each particle a small spinning rectangle, or its picture.
void DrawParticles(Painter& painter, const ParticleSystem& system, float pixelsPerUnit,
                   const std::function<Vec2(Vec3)>& toScreen) {
    const GameObject& o = system.Object();
    const float scale = std::abs(o.LossyScale().x) * pixelsPerUnit;
    std::vector<SDL_Vertex> v;
    for (const ParticleSystem::Particle& p : system.Particles()) {
        // Full until the last 35% of life, then down to zero: with life 2 and age 1.65 it is 0.35
        // / 0.7 = 0.5.
        const float fade = Clamp01((p.life - p.age) / (0.35f * p.life));
        Color c = p.color;
        c.a *= fade;
        const Vec2 center = toScreen(o.TransformPoint(Vec3(p.position)));
        const float w = p.size * scale * 0.5f, h = p.size * scale * 0.3f;
        const float rad = p.rotation * std::numbers::pi_v<float> / 180.0f;
        const Vec2 ax{std::cos(rad) * w, std::sin(rad) * w}, ay{-std::sin(rad) * h, std::cos(rad) * h};
        // A picture is square, so its second half-axis has the length w instead of h.
        if (!system.picture.empty()) {
            const Vec2 up{-std::sin(rad) * w, std::cos(rad) * w};
            const Quad q{{center - ax - up, center - ax + up, center + ax + up, center + ax - up}};
            painter.Copy(painter.pictures.Image(system.picture, int(w * 2), int(w * 2)), q, c);
            continue;
        }
        const SDL_Color col = ToSdl(c);
        const Vec2 corners[4] = {center - ax - ay, center - ax + ay, center + ax + ay, center + ax - ay};
        for (int i : {0, 1, 2, 0, 2, 3}) v.push_back({{corners[i].x, corners[i].y}, col, {0, 0}});
    }
    // With pictures the list is empty, and Triangles then draws nothing.
    painter.Triangles(v);
}

}  // namespace purrfall

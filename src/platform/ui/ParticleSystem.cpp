/*
 * Emits confetti particles and moves them until their life runs out. Play gives a burst at once,
 * and Update steps Simulate, which adds the steady emission while playing, then moves, ages and
 * removes particles. Stopping ends the emission only, so particles already out fly on unless they
 * are cleared.
 */
#include "ui/ParticleSystem.h"

#include "ui/MotionPreference.h"

#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "engine/Random.h"

namespace purrfall {

ParticleSystem::ParticleSystem() {
    RegisterMethod("Play", &ParticleSystem::Play);
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

// Particles of an earlier run stay; only the clock and the emission remainder start again.
void ParticleSystem::Play() {
    playing = true;
    elapsed = 0.0f;
    emitDebt = 0.0f;
    Emit(MotionPreference::Particles(burstCount));
}

void ParticleSystem::Stop(bool clear) {
    playing = false;
    if (clear) particles.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        Particle p;
        const float a = Random::RangeFloat(angle.x, angle.y) * std::numbers::pi_v<float> / 180.0f;
        const float v = Random::RangeFloat(speed.x, speed.y);
        p.position = {Random::RangeFloat(-spread.x, spread.x), Random::RangeFloat(-spread.y, spread.y)};
        p.velocity = {std::cos(a) * v, std::sin(a) * v};
        p.rotation = Random::RangeFloat(0.0f, 360.0f);
        p.spin = Random::RangeFloat(spin.x, spin.y);
        p.size = Random::RangeFloat(size.x, size.y);
        // The floor keeps life above zero, since drawing divides by it.
        p.life = std::max(0.05f, Random::RangeFloat(lifetime.x, lifetime.y));
        if (!colors.empty()) p.color = colors[std::size_t(Random::RangeInt(0, int(colors.size())))];
        particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    if (playing) {
        elapsed += dt;
        if (emissionRate > 0.0f) {
            // The fraction carries over, or low rates would never emit: rate 20 at 0.016 s adds
            // 0.32 a step, so the fourth step reaches 1.28, emits one and keeps 0.28.
            emitDebt += emissionRate * dt;
            const int whole = int(emitDebt);
            emitDebt -= whole;
            Emit(whole);
        }
        // A loop only wraps the clock; the burst is not repeated.
        if (!loop && elapsed >= duration)
            playing = false;
        else if (loop && elapsed >= duration)
            elapsed = std::fmod(elapsed, std::max(0.01f, duration));
    }
    // Paper slows in the air: the drag keeps confetti floating after its first burst.
    const float drag = std::exp(-1.6f * dt);
    // The exponential makes the drag independent of the step length: two half steps slow a
    // particle by the same factor as one whole step.
    for (Particle& p : particles) {
        p.velocity.y += gravity * dt;
        p.velocity = p.velocity * drag;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        p.age += dt;
    }
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleSystem::Update() {
    const Time& time = GetEngine().GetTime();
    Simulate(unscaledTime ? time.unscaledDeltaTime : time.deltaTime);
}

}  // namespace purrfall

// A simple particle emitter for bursts such as the new-record confetti: Play emits a burst (and then
// emissionRate particles a second for duration seconds, or without end when it loops); particles fly
// out at a random angle and speed, fall under gravity, spin and fade out over their lifetime. They live
// in the emitter's space: world units for a world object, canvas units inside a canvas.
//
// Random values come from the game's seedable generator.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace purrfall {

class ParticleSystem : public Component {
public:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float rotation = 0.0f;
        float spin = 0.0f;
        float size = 0.0f;
        float life = 1.0f;
        float age = 0.0f;
        Color color;
    };

    ParticleSystem();  // Play is also callable by name

    int burstCount = 40;
    float emissionRate = 0.0f;  // particles a second after the burst
    float duration = 1.0f;      // seconds of emission
    bool loop = false;
    bool playOnAwake = false;
    bool unscaledTime = true;
    Vec2 lifetime{1.2f, 2.0f};    // seconds, min..max
    Vec2 speed{600.0f, 1100.0f};  // units a second
    Vec2 angle{60.0f, 120.0f};    // degrees, 90 is straight up
    Vec2 size{14.0f, 26.0f};
    Vec2 spin{-540.0f, 540.0f};  // degrees a second
    float gravity = -1400.0f;    // units a second², y
    Vec2 spread{0.0f, 0.0f};     // half width and height of the area particles start in
    std::vector<Color> colors;   // each particle picks one; empty: white
    std::string picture;         // empty: a small rectangle (confetti)
    int sortingOrder = 10;

    void Play();
    void Stop(bool clear = false);
    bool IsPlaying() const { return playing; }
    const std::vector<Particle>& Particles() const { return particles; }

    // One frame of simulation, dt seconds.
    void Simulate(float dt);

protected:
    void Awake() override;
    void Update() override;

private:
    void Emit(int count);

    std::vector<Particle> particles;
    bool playing = false;
    float elapsed = 0.0f;
    float emitDebt = 0.0f;
};

}  // namespace purrfall

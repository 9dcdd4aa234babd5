// The device's haptics: whether it has any, a global on/off switch, and the two signals the game sends
// (success when vibration is switched on, failure when a game is lost).
//
// On the desktop "the device supports haptics" means a connected game controller that can rumble; the
// signals are two short rumble patterns on it (SdlControllerHaptics). A device without rumble reports no
// support and plays nothing. Signals are dropped while haptics are switched off.
//
// One per engine: Haptics::Of(engine). It starts on the SDL game-controller backend; a tool may give it
// another backend (SetBackend). Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/Engine.h"

namespace purrfall {

enum class HapticType { Success, Failure };

// One rumble step: motor strengths 0..0xFFFF (low frequency, high frequency) held for milliseconds.
struct RumbleStep {
    unsigned short low = 0;
    unsigned short high = 0;
    unsigned int milliseconds = 0;
};

// What a haptic signal feels like: the steps one after another (a pause is a step with both motors off).
const std::vector<RumbleStep>& HapticPattern(HapticType type);

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual bool Supported() = 0;
    // Starts the pattern; returns at once (the device plays it out on its own).
    virtual void Play(const std::vector<RumbleStep>& pattern) = 0;
    // Gives the backend a moment each frame (a pattern of several steps moves on).
    virtual void Tick(double /*seconds*/) {}
};

class Haptics : public EngineSystem {
public:
    explicit Haptics(Engine& engine);
    ~Haptics() override;
    static Haptics& Of(Engine& engine);

    void SetBackend(std::unique_ptr<HapticsBackend> backend);

    bool IsSupported() const;
    void SetEnabled(bool on) { enabled = on; }
    bool Enabled() const { return enabled; }
    // Plays the signal when haptics are on and supported; true when it was sent to the device.
    bool Play(HapticType type);
    // Signals sent to the device since start-up, per kind (the driver's "haptics" state).
    int SentCount(HapticType type) const;
    // Moves a pattern of several steps on, once a frame.
    void AfterLateUpdate() override;

private:
    Engine& engine;
    std::unique_ptr<HapticsBackend> backend;
    bool enabled = true;
    int sent[2] = {0, 0};
};

}  // namespace purrfall

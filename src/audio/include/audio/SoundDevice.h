// The game's one sound output, shared by every source: speakers when the app has a window, the offline
// output in headless runs (it mixes into nothing and moves on exactly with the frames, so what plays is the
// same on every run). One per engine: SoundDevice::Of(engine); the app chooses the output before first use.
#pragma once

#include <memory>

#include "engine/Engine.h"
#include "playback/AudioDevice.h"

namespace purrfall {

class SoundDevice : public EngineSystem {
public:
    explicit SoundDevice(Engine& engine);
    ~SoundDevice() override;
    static SoundDevice& Of(Engine& engine) { return engine.Service<SoundDevice>(); }

    // The output the next SoundDevice opens with (Speakers unless told otherwise).
    static void SetWantedOutput(AudioOutput output);

    AudioDevice& Device() { return *device; }

    // Moves an offline output on by the frame's real time.
    void AfterLateUpdate() override;

private:
    Engine& engine;
    std::unique_ptr<AudioDevice> device;
};

}  // namespace purrfall

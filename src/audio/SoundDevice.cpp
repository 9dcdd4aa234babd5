/*
 * Opens the audio device on the output last set through a static, so that choice must come before
 * construction, and advances it after each late update while registered with the engine.
 */
#include "audio/SoundDevice.h"

namespace purrfall {

namespace {
AudioOutput& Wanted() {
    static AudioOutput wanted = AudioOutput::Speakers;
    return wanted;
}
}  // namespace

void SoundDevice::SetWantedOutput(AudioOutput output) {
    Wanted() = output;
}

SoundDevice::SoundDevice(Engine& e) : engine(e), device(std::make_unique<AudioDevice>(Wanted())) {
    engine.AddSystem(this);
}

SoundDevice::~SoundDevice() {
    engine.RemoveSystem(this);
}

void SoundDevice::AfterLateUpdate() {
    device->Advance(engine.GetTime().unscaledDeltaTime);
}

}  // namespace purrfall

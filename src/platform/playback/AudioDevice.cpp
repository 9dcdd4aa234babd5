/*
 * Forwards its calls to a shared AudioContext that clips and sources can keep alive after the
 * device, whose destruction also discards the music decoded ahead.
 */
#include "playback/AudioDevice.h"

#include "AudioContext.h"
#include "playback/AudioClip.h"

namespace purrfall {

AudioDevice::AudioDevice(AudioOutput wanted) : context(std::make_shared<AudioContext>(wanted)) {}

AudioDevice::~AudioDevice() {
    AudioClip::ForgetDecodedAhead();
}

AudioOutput AudioDevice::Output() const {
    return context->Output();
}

const std::string& AudioDevice::Name() const {
    return context->Name();
}

void AudioDevice::Advance(float seconds) {
    context->Advance(seconds);
}

}  // namespace purrfall

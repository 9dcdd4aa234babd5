/*
 * Plays one clip at a time through one OpenAL source, keeping the clip and settings in its own
 * fields. Every method that reaches OpenAL first makes the shared context current. Without a
 * source or context, setters still record their values, while playback calls do nothing and
 * queries report stopped or zero.
 */
#include "playback/AudioSource.h"

#include "playback/AudioClip.h"
#include "playback/AudioDevice.h"

#include "AudioContext.h"

#include <algorithm>

namespace purrfall {

AudioSource::AudioSource(AudioDevice& device) : context(device.Context()) {
    if (!context->MakeCurrent()) return;
    alGenSources(1, &source);
    // Not positioned: heard the same from everywhere.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
}

AudioSource::~AudioSource() {
    if (source == 0 || !context->MakeCurrent()) return;
    alSourceStop(source);
    // OpenAL refuses to delete a buffer still attached to a source, so it is detached before the
    // clip member is released after this body.
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> newClip) {
    clip = std::move(newClip);
    if (source == 0 || !context->MakeCurrent()) return;
    // A buffer cannot change under a playing source.
    alSourceStop(source);
    // Buffer 0 detaches the old sound when the new clip is null. Playback does not resume by
    // itself; Play has to be called again.
    alSourcei(source, AL_BUFFER, clip != nullptr ? static_cast<ALint>(clip->Buffer()) : 0);
}

void AudioSource::SetVolume(float newVolume) {
    volume = std::clamp(newVolume, 0.0f, MAXIMUM_VOLUME);
    ApplyGain();
}

void AudioSource::SetPitch(float newPitch) {
    pitch = std::max(newPitch, MINIMUM_PITCH);
    if (source != 0 && context->MakeCurrent()) alSourcef(source, AL_PITCH, pitch);
}

void AudioSource::SetLoop(bool newLoop) {
    loop = newLoop;
    if (source != 0 && context->MakeCurrent()) alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioSource::SetMute(bool newMute) {
    mute = newMute;
    ApplyGain();
}

void AudioSource::Play() {
    if (source == 0 || clip == nullptr || !context->MakeCurrent()) return;
    // Playing a playing source starts it again from the beginning.
    alSourcePlay(source);
}

void AudioSource::Stop() {
    if (source != 0 && context->MakeCurrent()) alSourceStop(source);
}

bool AudioSource::IsPlaying() const {
    if (source == 0 || !context->MakeCurrent()) return false;
    // Preset so that a failed query reads as not playing; a paused source also gives false.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float AudioSource::PlaybackSeconds() const {
    if (source == 0 || !context->MakeCurrent()) return 0.0f;
    ALfloat offset = 0.0f;
    alGetSourcef(source, AL_SEC_OFFSET, &offset);
    return offset;
}

// Muting sends a gain of zero but leaves volume alone: at volume 0.6, unmuting restores 0.6, and a
// volume set while muted is heard only after unmuting.
void AudioSource::ApplyGain() const {
    if (source != 0 && context->MakeCurrent()) alSourcef(source, AL_GAIN, mute ? 0.0f : volume);
}

}  // namespace purrfall

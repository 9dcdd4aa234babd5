// One voice that plays one clip at a time, the way a channel of the sound manager does: volume (limited to
// full scale, 0..1), pitch (playback speed, 1 is normal), loop and mute. Muting silences without stopping,
// so muted music goes on and is heard again from where it has got to. Sources are not positioned: the game's
// sound is not spatial. Any number of sources may play at once.
#pragma once

#include <memory>

namespace purrfall {

class AudioClip;
class AudioContext;
class AudioDevice;

class AudioSource {
public:
    static constexpr float MAXIMUM_VOLUME = 1.0f;
    // OpenAL refuses a pitch of zero or below.
    static constexpr float MINIMUM_PITCH = 0.01f;

    explicit AudioSource(AudioDevice& device);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // Stops what was playing and holds the new clip (null: none).
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return clip; }

    void SetVolume(float volume);
    float Volume() const { return volume; }
    void SetPitch(float pitch);
    float Pitch() const { return pitch; }
    void SetLoop(bool loop);
    bool Loop() const { return loop; }
    void SetMute(bool mute);
    bool Mute() const { return mute; }

    // Plays the clip from its beginning, cutting off what this source was playing; nothing without a clip.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // How far into the clip playback is, in seconds of the clip.
    float PlaybackSeconds() const;

private:
    void ApplyGain() const;

    std::shared_ptr<AudioContext> context;
    unsigned int source = 0;
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
};

}  // namespace purrfall

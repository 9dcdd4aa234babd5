// A sound loaded into memory (a WAV or Ogg Vorbis file), ready for any number of sources to play at once.
// Clips are shared: a source keeps the clip it plays alive.
#pragma once

#include <memory>
#include <string>

namespace purrfall {

class AudioContext;
class AudioDevice;

class AudioClip {
public:
    // Reads a WAV (any format SDL reads) or Ogg Vorbis file, known by its content. Null, with the reason
    // in error (when given) and in the log, when the file is missing or damaged.
    static std::shared_ptr<const AudioClip> Load(AudioDevice& device, const std::string& path,
                                                 std::string* error);
    // Forgets which music was decoded ahead: a device made after this one (a game started again in the
    // same process) decodes it ahead again instead of decoding each loop inside the frame that loads it.
    static void ForgetDecodedAhead();

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Path() const { return path; }
    // Mono or stereo (sounds with more channels are mixed down to stereo).
    int Channels() const { return channels; }
    int SampleRate() const { return sampleRate; }
    float Seconds() const { return seconds; }

    // The OpenAL buffer; for AudioSource.
    unsigned int Buffer() const { return buffer; }

private:
    AudioClip(std::shared_ptr<AudioContext> context, std::string path, unsigned int buffer, int channels,
              int sampleRate, float seconds);

    std::shared_ptr<AudioContext> context;
    std::string path;
    unsigned int buffer;
    int channels;
    int sampleRate;
    float seconds;
};

}  // namespace purrfall

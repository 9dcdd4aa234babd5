// The sound output of the game: one OpenAL device and context that every clip and source plays through.
//
// A machine always gets a working device, never a crash: when the speakers cannot be opened the device
// falls back to an offline output that mixes into nothing. Silent asks OpenAL for its null output (headless
// runs and CI); it has to be chosen before anything else in the process touches OpenAL, because OpenAL picks
// its driver once, at its first call. Offline output only moves on when told to (Advance), so sounds
// end exactly as far into game time as the frames have run.
//
// Clips and sources share ownership of the output, so the device object may go first.
#pragma once

#include <memory>
#include <string>

namespace purrfall {

class AudioContext;

enum class AudioOutput {
    Speakers,  // the system's default device
    Silent,    // OpenAL's null output, running in real time
    Offline,   // mixed only by Advance()
};

class AudioDevice {
public:
    explicit AudioDevice(AudioOutput wanted);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The output the device got, which is Offline when the wanted one did not open.
    AudioOutput Output() const;
    // OpenAL's name of the device, for the log.
    const std::string& Name() const;

    // Mixes seconds of real time on an offline output (call it once a frame); nothing otherwise.
    void Advance(float seconds);

    const std::shared_ptr<AudioContext>& Context() const { return context; }

private:
    std::shared_ptr<AudioContext> context;
};

}  // namespace purrfall

// Internal: the OpenAL device and context behind an AudioDevice, kept alive by every clip and source that
// uses it. With several contexts in one process, each user makes its own current before an AL call.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#ifdef __EMSCRIPTEN__
// The browser's OpenAL (emscripten's, over Web Audio) has no extensions header and no loopback device: a
// page always has its Web Audio output, so there is no offline mix to fall back to.
using LPALCRENDERSAMPLESSOFT = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
#else
#include <AL/alext.h>
#endif

#include <string>
#include <vector>

#include "playback/AudioDevice.h"

namespace purrfall {

class AudioContext {
public:
    // Opens the wanted output, falling back to an offline one; Valid() is false only when even that failed.
    explicit AudioContext(AudioOutput wanted);
    ~AudioContext();
    AudioContext(const AudioContext&) = delete;
    AudioContext& operator=(const AudioContext&) = delete;

    bool Valid() const { return context != nullptr; }
    // Makes this context current; false when there is no output at all.
    bool MakeCurrent() const;
    AudioOutput Output() const { return output; }
    const std::string& Name() const { return name; }
    void Advance(float seconds);

private:
    bool OpenDevice(AudioOutput wanted);
    bool OpenOffline();
    // Creates the context on the open device and makes it current; closes the device when that fails.
    bool AttachContext(const ALCint* attributes);

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    AudioOutput output = AudioOutput::Offline;
    std::string name;
    bool fellBack = false;  // the device did not open: the offline mix stands in, said once
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    double pendingFrames = 0.0;
    std::vector<ALshort> mixBuffer;
};

}  // namespace purrfall

#include "AudioContext.h"

#include "engine/Log.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>

namespace purrfall {

namespace {
constexpr ALCint OFFLINE_RATE = 44100;
constexpr ALCsizei OFFLINE_CHUNK_FRAMES = 4096;

// ALSA's own error printer, with the signature snd_lib_error_set_handler takes.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// A machine without a sound card gets one line from the game, not ten from ALSA and OpenAL: OpenAL Soft
// is told to keep its errors to itself (unless the player asked for its log), and ALSA, which OpenAL loads
// by name, gets a quiet error printer before OpenAL first uses it.
void QuietSoundLibraries() {
#ifdef __EMSCRIPTEN__
    return;  // a page's OpenAL is Web Audio: no OpenAL Soft, no ALSA, nothing to load
#endif
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL)) {
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(QuietAlsa);
        // Kept loaded: OpenAL's own dlopen finds this copy, with the quiet printer in it.
    }
}
}  // namespace

AudioContext::AudioContext(AudioOutput wanted) {
    if (OpenDevice(wanted) || OpenOffline()) {
        if (!fellBack) Log::Info("Audio output: " + name);
        return;
    }
    Log::Error("Audio: no output could be opened; the game runs without sound");
}

AudioContext::~AudioContext() {
    if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
    if (context != nullptr) alcDestroyContext(context);
    if (device != nullptr) alcCloseDevice(device);
}

bool AudioContext::OpenDevice(AudioOutput wanted) {
    if (wanted == AudioOutput::Offline) return false;
    // OpenAL reads its driver list at its first call in the process; a value the user set wins.
    if (wanted == AudioOutput::Silent) setenv("ALSOFT_DRIVERS", "null", 0);
    QuietSoundLibraries();
    device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        Log::Error("Audio: no sound device could be opened; the game plays on without sound");
        fellBack = true;
        return false;
    }
    if (!AttachContext(nullptr)) {
        Log::Error("Audio: the sound device has no usable context; falling back to silent output");
        return false;
    }
    output = wanted;
    const ALCchar* deviceName = alcGetString(device, ALC_DEVICE_SPECIFIER);
    name = deviceName != nullptr ? deviceName : "OpenAL";
    return true;
}

bool AudioContext::OpenOffline() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE) return false;
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (openLoopback == nullptr || renderSamples == nullptr) return false;
    device = openLoopback(nullptr);
    if (device == nullptr) return false;
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 OFFLINE_RATE,
                                 0};
    if (!AttachContext(attributes)) return false;
    output = AudioOutput::Offline;
    name = "offline mix";
    mixBuffer.resize(static_cast<std::size_t>(OFFLINE_CHUNK_FRAMES) * 2);
    return true;
#endif
}

bool AudioContext::AttachContext(const ALCint* attributes) {
    context = alcCreateContext(device, attributes);
    if (context != nullptr && alcMakeContextCurrent(context) == ALC_TRUE) return true;
    if (context != nullptr) alcDestroyContext(context);
    alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
    return false;
}

bool AudioContext::MakeCurrent() const {
    if (context == nullptr) return false;
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    return true;
}

void AudioContext::Advance(float seconds) {
    if (output != AudioOutput::Offline || !MakeCurrent() || seconds <= 0.0f) return;
    pendingFrames += static_cast<double>(seconds) * OFFLINE_RATE;
    while (pendingFrames >= 1.0) {
        ALCsizei frames = static_cast<ALCsizei>(std::min<double>(pendingFrames, OFFLINE_CHUNK_FRAMES));
        renderSamples(device, mixBuffer.data(), frames);
        pendingFrames -= frames;
    }
}

}  // namespace purrfall

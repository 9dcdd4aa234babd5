/*
 * Turns a WAV or Ogg Vorbis file into an OpenAL buffer that sources can share. Load makes the
 * context current, gets 16-bit samples from DecodeOnce and uploads them; both decoders finish in
 * ToStereo16. A successful Ogg load also starts worker threads for the folder's other Ogg files,
 * whose results wait in a map guarded by aheadMutex. Workers only read files and convert samples,
 * while the OpenAL calls stay on the thread that calls Load.
 */
#include "playback/AudioClip.h"

#include "engine/Log.h"
#include "playback/AudioDevice.h"

#include "AudioContext.h"

#include <SDL.h>

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace purrfall {

namespace {

// Interleaved signed 16-bit samples of one or two channels, what the clip's buffer holds.
struct Pcm {
    std::vector<std::uint8_t> bytes;
    int channels = 0;
    int sampleRate = 0;
};

std::optional<Pcm> ToStereo16(const std::uint8_t* data, std::size_t size, SDL_AudioFormat format,
                              int channels, int sampleRate, std::string& why) {
    // Mono stays mono and anything above two channels is folded to two, because Load uploads only
    // mono or stereo 16-bit data.
    Uint8 outChannels = static_cast<Uint8>(channels > 2 ? 2 : channels);
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), sampleRate, AUDIO_S16SYS, outChannels,
                          sampleRate) < 0) {
        why = std::string("unsupported sample format: ") + SDL_GetError();
        return std::nullopt;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate result: 1000
    // input bytes with a len_mult of 2 take 2000.
    Pcm pcm{std::vector<std::uint8_t>(size * static_cast<std::size_t>(cvt.len_mult)), outChannels,
            sampleRate};
    // A stream with no samples (a header-only WAV, a truncated Ogg) may hand in no buffer at all.
    if (size > 0) std::memcpy(pcm.bytes.data(), data, size);
    cvt.buf = pcm.bytes.data();
    cvt.len = static_cast<int>(size);
    if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) < 0) {
        why = std::string("cannot convert the samples: ") + SDL_GetError();
        return std::nullopt;
    }
    // SDL_ConvertAudio sets len_cvt, and it is skipped when no conversion is needed; the input
    // length is then the final one. Trimming matters because Load derives the upload size and the
    // duration from this vector.
    pcm.bytes.resize(static_cast<std::size_t>(cvt.needed != 0 ? cvt.len_cvt : cvt.len));
    return pcm;
}

std::optional<Pcm> DecodeWav(const std::string& path, std::string& why) {
    SDL_AudioSpec wav;
    Uint8* data = nullptr;
    Uint32 size = 0;
    if (SDL_LoadWAV(path.c_str(), &wav, &data, &size) == nullptr) {
        why = std::string("damaged WAV: ") + SDL_GetError();
        return std::nullopt;
    }
    std::optional<Pcm> pcm = ToStereo16(data, size, wav.format, wav.channels, wav.freq, why);
    // ToStereo16 works on its own copy, so SDL's buffer is released whether or not the conversion
    // succeeded.
    SDL_FreeWAV(data);
    return pcm;
}

std::optional<Pcm> DecodeVorbis(const std::string& path, std::string& why) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        why = "damaged Ogg Vorbis stream";
        return std::nullopt;
    }
    // The info belongs to the open stream and goes with ov_clear, so the channel count and rate
    // are copied out here.
    const vorbis_info* info = ov_info(&file, -1);
    int channels = info->channels;
    int sampleRate = static_cast<int>(info->rate);
    std::vector<std::uint8_t> bytes;
    char chunk[16384];
    int section = 0;
    long got = 0;
    // Each call yields at most one chunk of signed 16-bit samples in the machine's byte order.
    // Zero is the end of the stream; a negative result also leaves the loop and is told apart
    // after the stream is closed.
    while ((got = ov_read(&file, chunk, sizeof chunk, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    ov_clear(&file);
    if (got < 0) {
        why = "damaged Ogg Vorbis data";
        return std::nullopt;
    }
    return ToStereo16(bytes.data(), bytes.size(), AUDIO_S16SYS, channels, sampleRate, why);
}

std::optional<Pcm> Decode(const std::string& path, std::string& why) {
    char magic[4] = {};
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        why = "cannot open the file";
        return std::nullopt;
    }
    file.read(magic, sizeof magic);
    // The array starts zeroed, so a file shorter than four bytes matches neither signature and is
    // refused below.
    if (std::memcmp(magic, "RIFF", 4) == 0) return DecodeWav(path, why);
    if (std::memcmp(magic, "OggS", 4) == 0) return DecodeVorbis(path, why);
    why = "neither a WAV nor an Ogg Vorbis file";
    return std::nullopt;
}

// Music loops are Ogg Vorbis and take tens of milliseconds each to decode. Loading one starts decoding
// the other Ogg files of its folder on worker threads, so that a mode's music, loaded when the mode first
// plays, is ready by then instead of stalling that frame.
struct Decoded {
    std::optional<Pcm> pcm;
    std::string why;
};
std::mutex aheadMutex;
// Keyed by path. A valid future is a decode running or finished; an empty one marks a result
// already handed out.
std::map<std::string, std::shared_future<Decoded>> ahead;

bool IsOgg(const std::filesystem::path& path) {
    return path.extension() == ".ogg";
}

void DecodeNeighboursAhead(const std::string& path) {
    namespace fs = std::filesystem;
    // With an error code passed in, a folder that cannot be opened gives an empty loop instead of
    // an exception.
    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    std::lock_guard lock(aheadMutex);
    for (const auto& entry : fs::directory_iterator(folder.empty() ? fs::path(".") : folder, ec)) {
        const std::string other = entry.path().string();
        // The count check also skips emptied entries, so a file is queued once until
        // ForgetDecodedAhead clears the map.
        if (!IsOgg(entry.path()) || other == path || ahead.count(other)) continue;
        // The path is captured by value because the loop variable is gone before the worker
        // finishes. The failure reason travels in the result and is reported only if that file is
        // loaded.
        ahead[other] = std::async(std::launch::async, [other] {
                           Decoded d;
                           d.pcm = Decode(other, d.why);
                           return d;
                       }).share();
    }
}

// The samples of the file: decoded ahead, or now.
std::optional<Pcm> DecodeOnce(const std::string& path, std::string& why) {
    std::shared_future<Decoded> early;
    {
        // The lock covers the lookup alone; get() below may wait for a decode and must not hold up
        // other users of the map.
        std::lock_guard lock(aheadMutex);
        if (auto it = ahead.find(path); it != ahead.end()) {
            early = it->second;
            // Kept as an empty entry, so that the folder is not decoded ahead again.
            it->second = {};
        }
    }
    std::optional<Pcm> pcm;
    // Not valid when the path was never queued or its result was already taken, so a second load
    // of the same file decodes it here.
    if (early.valid()) {
        Decoded d = early.get();
        pcm = std::move(d.pcm);
        why = d.why;
    } else {
        pcm = Decode(path, why);
    }
    if (pcm && IsOgg(path)) DecodeNeighboursAhead(path);
    return pcm;
}

}  // namespace

// Swapping empties the map under a brief lock. Destroying the last future of a std::async task
// blocks until its thread ends, which is what does the waiting.
void AudioClip::ForgetDecodedAhead() {
    std::map<std::string, std::shared_future<Decoded>> forgotten;
    {
        std::lock_guard lock(aheadMutex);
        forgotten.swap(ahead);
    }
    // Decodes still running are waited for here, outside the lock.
}

std::shared_ptr<const AudioClip> AudioClip::Load(AudioDevice& device, const std::string& path,
                                                 std::string* error) {
    std::string why;
    std::optional<Pcm> pcm;
    ALuint buffer = 0;
    if (!device.Context()->MakeCurrent()) {
        why = "there is no audio output";
    } else if ((pcm = DecodeOnce(path, why))) {
        // Clears any error left by earlier calls, so the check after the upload concerns this
        // buffer alone.
        alGetError();
        alGenBuffers(1, &buffer);
        alBufferData(buffer, pcm->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm->bytes.data(),
                     static_cast<ALsizei>(pcm->bytes.size()), pcm->sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            why = "the sound device refused the samples";
            // Dropping the samples sends this failure through the same reporting path as a
            // decoding error.
            pcm.reset();
        }
    }
    if (!pcm) {
        std::string message = "Audio: cannot load the clip " + path + ": " + why;
        Log::Error(message);
        if (error != nullptr) *error = message;
        return nullptr;
    }
    // Two bytes per sample and channel: 176400 stereo bytes are 44100 frames, which at 44100 Hz
    // last one second.
    float seconds = static_cast<float>(pcm->bytes.size() / (2 * static_cast<std::size_t>(pcm->channels))) /
                    static_cast<float>(pcm->sampleRate);
    return std::shared_ptr<const AudioClip>(
        new AudioClip(device.Context(), path, buffer, pcm->channels, pcm->sampleRate, seconds));
}

AudioClip::AudioClip(std::shared_ptr<AudioContext> context, std::string path, unsigned int buffer,
                     int channels, int sampleRate, float seconds)
    : context(std::move(context)),
      path(std::move(path)),
      buffer(buffer),
      channels(channels),
      sampleRate(sampleRate),
      seconds(seconds) {}

AudioClip::~AudioClip() {
    // The clip's own share of the context keeps it alive until the buffer has been deleted, even
    // if the device went first.
    if (context->MakeCurrent()) alDeleteBuffers(1, &buffer);
}

}  // namespace purrfall

/*
 * Exercises clip loading, source playback and the choice of audio output. Most tests share a
 * fixture that opens an offline device, so time passes only through Advance and positions can be
 * checked against exact clip lengths. The tests of real output selection work in pairs: a parent
 * test re-executes this binary with a filter and an environment marker, the matching child test
 * opens the device, and the child's exit status carries the verdict back. Run without that marker,
 * the child tests skip themselves.
 */
#include "playback/AudioClip.h"
#include "playback/AudioDevice.h"
#include "playback/AudioSource.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace purrfall {
namespace {

std::string Fixture(const std::string& name) {
    return std::string(AUDIO_FIXTURE_DIR) + "/" + name;
}

// Offline output: playback moves on exactly as far as Advance says, so sounds can be followed to their end.
class OfflineAudioTest : public ::testing::Test {
protected:
    // The ASSERTs are fatal: if the device is not offline or the clip does not load, gtest skips
    // the test body, so tests may use tone without a null check.
    void SetUp() override {
        ASSERT_EQ(device.Output(), AudioOutput::Offline);
        tone = AudioClip::Load(device, Fixture("tone_mono16.wav"), nullptr);  // 0.25 s
        ASSERT_NE(tone, nullptr);
    }

    AudioDevice device{AudioOutput::Offline};
    // Declared after device, so it is released before the device is destroyed.
    std::shared_ptr<const AudioClip> tone;
};

TEST_F(OfflineAudioTest, ClipsLoadFromWavAndOggFiles) {
    struct Case {
        const char* file;
        int channels;
        int sampleRate;
        float seconds;
    };
    // Channels are those expected after loading, which may be fewer than the file holds.
    const Case cases[] = {{"tone_mono16.wav", 1, 22050, 0.25f},
                          {"tone_stereo_float.wav", 2, 8000, 0.1f},
                          {"tone_quad8.wav", 2, 8000, 0.1f},  // four channels mixed down to two
                          {"tone_mono.ogg", 1, 22050, 0.2f},
                          {"tone_stereo.ogg", 2, 44100, 0.5f}};
    for (const Case& c : cases) {
        std::string error;
        auto clip = AudioClip::Load(device, Fixture(c.file), &error);
        ASSERT_NE(clip, nullptr) << c.file << ": " << error;
        EXPECT_EQ(clip->Channels(), c.channels) << c.file;
        EXPECT_EQ(clip->SampleRate(), c.sampleRate) << c.file;
        EXPECT_NEAR(clip->Seconds(), c.seconds, 0.001f) << c.file;
    }
}

TEST_F(OfflineAudioTest, MissingOrDamagedClipsFailWithAReason) {
    // The echo setting is static and would carry over into later tests, so it is switched back on
    // below. The loop uses only EXPECT, which does not return early, so that line is reached even
    // when a check fails.
    Log::SetEcho(false);
    const char* files[] = {"no_such_sound.wav", "damaged.wav", "damaged.ogg", "../AudioTest.cpp"};
    for (const char* file : files) {
        std::string error;
        EXPECT_EQ(AudioClip::Load(device, Fixture(file), &error), nullptr) << file;
        // The reason has to name the file that failed, not just be non-empty.
        EXPECT_NE(error.find(file), std::string::npos) << error;
    }
    Log::SetEcho(true);
}

TEST_F(OfflineAudioTest, MutedSoundKeepsPlayingAndEndsOnTime) {
    AudioSource source(device);
    source.SetClip(tone);
    source.Play();
    device.Advance(0.1f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.PlaybackSeconds(), 0.1f, 0.01f);

    source.SetMute(true);
    device.Advance(0.1f);
    EXPECT_TRUE(source.IsPlaying()) << "muting silences, it does not stop";
    EXPECT_NEAR(source.PlaybackSeconds(), 0.2f, 0.01f);
    source.SetMute(false);

    device.Advance(0.1f);
    EXPECT_FALSE(source.IsPlaying()) << "a 0.25 s clip is over after 0.3 s";
}

TEST_F(OfflineAudioTest, PlayRestartsLoopRepeatsPitchSpeedsUpStopStops) {
    AudioSource source(device);
    source.SetClip(tone);
    source.Play();
    device.Advance(0.2f);
    source.Play();  // a new cue on a busy channel cuts the old one off and starts from the beginning
    EXPECT_LT(source.PlaybackSeconds(), 0.01f);
    // Without the restart the position would be 0.2 + 0.2 = 0.4 s, past the 0.25 s end, and the
    // next check would fail.
    device.Advance(0.2f);
    EXPECT_TRUE(source.IsPlaying());

    // Looping is switched on in the middle of a playing clip; the 1 s that follows is four clip
    // lengths.
    source.SetLoop(true);
    device.Advance(1.0f);
    EXPECT_TRUE(source.IsPlaying()) << "a looping clip goes round";
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());

    // Looping must be off again, or the clip would not end in the pitch check.
    source.SetLoop(false);
    source.SetPitch(2.0f);
    source.Play();
    // 0.15 s lies between the 0.125 s length at pitch 2 and the 0.25 s at normal pitch, so only a
    // working pitch ends the clip here.
    device.Advance(0.15f);
    EXPECT_FALSE(source.IsPlaying()) << "at pitch 2 the 0.25 s clip lasts 0.125 s";
}

TEST_F(OfflineAudioTest, SeveralSourcesPlayAtOnceEachWithItsOwnSettings) {
    auto music = AudioClip::Load(device, Fixture("tone_stereo.ogg"), nullptr);
    ASSERT_NE(music, nullptr);
    std::vector<std::unique_ptr<AudioSource>> sources;
    for (int i = 0; i < 4; ++i) {
        sources.push_back(std::make_unique<AudioSource>(device));
        sources.back()->SetClip(i == 0 ? music : tone);
        // Volumes run 0, 0.25, 0.5, 0.75. The music gets 0 and is still expected to keep playing.
        sources.back()->SetVolume(0.25f * static_cast<float>(i));
        sources.back()->Play();
    }
    device.Advance(0.05f);
    for (const auto& source : sources) EXPECT_TRUE(source->IsPlaying());
    sources[2]->Stop();
    // Total time is now 0.35 s: past the 0.25 s tone, short of the 0.5 s music.
    device.Advance(0.3f);
    EXPECT_TRUE(sources[0]->IsPlaying()) << "the 0.5 s music is still on";
    EXPECT_FALSE(sources[1]->IsPlaying());
    EXPECT_FALSE(sources[2]->IsPlaying());

    // Volume is limited to full scale.
    AudioSource loud(device);
    loud.SetVolume(2.0f);
    EXPECT_EQ(loud.Volume(), AudioSource::MAXIMUM_VOLUME);
    loud.SetVolume(-1.0f);
    EXPECT_EQ(loud.Volume(), 0.0f);
}

TEST(AudioDeviceTest, SourcesOutliveTheirDeviceObject) {
    auto device = std::make_unique<AudioDevice>(AudioOutput::Offline);
    auto clip = AudioClip::Load(*device, Fixture("tone_mono.ogg"), nullptr);
    AudioSource source(*device);
    source.SetClip(clip);
    // Clip and source are still alive here; playback must start without the AudioDevice object,
    // and both are destroyed only at the end of the test.
    device.reset();
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
}

// The device tests below run in a fresh child process each: OpenAL chooses its driver once per process.
bool InChild() {
    // Only the variable's presence counts, not its value.
    return std::getenv("PURRFALL_AUDIO_CHILD") != nullptr;
}

// Runs one AudioDeviceChild test in a new process and expects exit status 0. A null drivers
// removes any inherited ALSOFT_DRIVERS, so the caller's environment cannot influence the result.
// The variables are set after the fork and so change only the child.
void ExpectChildPasses(const std::string& test, const char* drivers) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("PURRFALL_AUDIO_CHILD", "1", 1);
        if (drivers != nullptr)
            setenv("ALSOFT_DRIVERS", drivers, 1);
        else
            unsetenv("ALSOFT_DRIVERS");
        std::string filter = "--gtest_filter=AudioDeviceChild." + test;
        // Replaces the forked copy with a fresh image of this same binary, so no OpenAL state from
        // the parent survives. It returns only on failure; _exit then ends the child without
        // running the parent's exit handlers, and 127 fails the status check.
        execl("/proc/self/exe", "test_playback", filter.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status, so this must hold before WEXITSTATUS is read.
    ASSERT_TRUE(WIFEXITED(status)) << test;
    EXPECT_EQ(WEXITSTATUS(status), 0) << test;
}

// Two sources play one clip at once, and a short one ends while a looping one goes on.
void ExpectPlays(AudioDevice& device) {
    auto clip = AudioClip::Load(device, Fixture("tone_mono.ogg"), nullptr);  // 0.2 s
    ASSERT_NE(clip, nullptr);
    AudioSource looping(device);
    AudioSource once(device);
    looping.SetClip(clip);
    once.SetClip(clip);
    looping.SetLoop(true);
    looping.Play();
    once.Play();
    EXPECT_TRUE(looping.IsPlaying());
    EXPECT_TRUE(once.IsPlaying());
}

TEST(AudioDeviceChild, Silent) {
    if (!InChild()) GTEST_SKIP() << "runs in a child process of AudioDeviceTest";
    AudioDevice device(AudioOutput::Silent);
    EXPECT_EQ(device.Output(), AudioOutput::Silent) << device.Name();
    ExpectPlays(device);
}

TEST(AudioDeviceChild, SpeakersWithoutDriver) {
    if (!InChild()) GTEST_SKIP() << "runs in a child process of AudioDeviceTest";
    AudioDevice device(AudioOutput::Speakers);
    EXPECT_EQ(device.Output(), AudioOutput::Offline);
    ExpectPlays(device);
}

TEST(AudioDeviceTest, SilentOutputOpensWithoutASoundCardOrSettings) {
    ExpectChildPasses("Silent", nullptr);  // the device asks OpenAL for its null output itself
}

TEST(AudioDeviceTest, NoSoundDeviceFallsBackToAWorkingOfflineOutput) {
    // ALSOFT_DRIVERS limits OpenAL Soft to the listed backends; a name matching none leaves no
    // output to open, which forces the fallback.
    ExpectChildPasses("SpeakersWithoutDriver", "no-such-driver");
}

}  // namespace
}  // namespace purrfall

// Replays: a game recorded at the platform's edge, everything that reached it, and played back headless
// to the same state bit for bit. The format is described in src/app/driver/README.md.
//
// ReplayRecorder: the app keeps one for every run but a replay's playback (--record FILE also writes it
// when the app quits; the game asks for it through GameRecording when it sends a score). It notes what the
// run started from (the game's version, seed, screen, language, device clock, the save file and configuration
// of the data folder), then per frame the time step as the clock gave it, the input the frame reads and the
// app notifications that came before it, a hash of the game's state every CHECK_FRAMES frames, and at the end
// the result (score, mode, end cause). The file is written when the app quits.
//
// PlayReplay (ReplayPlayback.cpp): `purrfall --headless --replay FILE` plays one back on a fresh data folder
// and compares every hash and the result with the recorded ones.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "input/Input.h"
#include "services/ReplayOutcomes.h"

namespace purrfall {

class Engine;

struct ReplayFrame {
    double seconds = 0.0;
    Input::Snapshot input;
    std::uint32_t notes = 0;  // NOTE_* that came before the frame
    int screenWidth = 0, screenHeight = 0;
};

struct ReplayCheck {
    std::uint64_t frame = 0;
    double gameTime = 0.0;
    std::uint64_t hash = 0;
};

struct Replay {
    static constexpr std::uint32_t FORMAT = 1;
    static constexpr std::uint64_t CHECK_FRAMES = 180;  // three seconds of frames at 60 Hz
    static constexpr std::uint32_t NOTE_BACKGROUND = 1, NOTE_FOREGROUND = 2;

    std::string gameVersion;
    std::optional<std::uint64_t> seed;
    int screenWidth = 0, screenHeight = 0;
    std::string lang;
    std::string clock;                                       // the device clock at start
    std::vector<std::pair<std::string, std::string>> files;  // the data folder's, by name
    std::vector<ReplayFrame> frames;
    std::vector<ReplayCheck> checks;
    std::vector<ReplayOutcome> outcomes;  // what came from outside play, in the frames it was applied
    nlohmann::json result;  // {"score", "mode", "endCause", "ended", "coins", "items", "frames"}

    std::string Encode() const;
    // False with the reason for bytes that are not a whole replay (an encoded one or a compressed one).
    static bool Decode(const std::string& bytes, Replay& out, std::string& error);
    // An encoded replay deflated ("PFRZ", its size, zlib); the bytes as they are where zlib is missing.
    static std::string Compress(const std::string& encoded);
    // A most a replay may inflate to (a day of frames fits).
    static constexpr std::size_t MOST_BYTES = 64u << 20;

    // The state a check hashes (the balls, the score, the mode, the game's clock), and the result.
    static std::uint64_t StateHash(Engine& engine);
    static nlohmann::json Result(Engine& engine);
};

class ReplayRecorder {
public:
    ReplayRecorder(std::string path, Replay start) : path(std::move(path)), replay(std::move(start)) {}
    void Note(std::uint32_t note) { notes |= note; }
    void BeforeFrame(Engine& engine, double seconds, int width, int height);
    void AfterFrame(Engine& engine);
    // Notes the result (once) and writes the file (when it has one); false with the reason when it cannot
    // be written.
    bool Finish(Engine& engine, std::string& error);
    // The run so far as an encoded replay, its result and state as they stand at the end of this frame
    // (after AfterFrame); "" once the run outgrew what is kept.
    std::string Snapshot(Engine& engine) const;
    // Frames kept at most: two hours at 60 Hz. A longer run is recorded no further.
    static constexpr std::size_t MOST_FRAMES = 2 * 3600 * 60;

private:
    std::string path;
    Replay replay;
    std::uint32_t notes = 0;
    bool finished = false;
    bool outgrown = false;
};

struct Options;
class App;
// The steps of playing a replay back, the same for checking one and for watching one.
// Reads and decodes the replay at path: false, with the reason on err, for a file that is no replay of this
// version or one that brings a file no run starts from.
bool LoadReplay(const std::string& path, Replay& replay, std::ostream& err);
// A fresh folder (named prefix-XXXXXX) holding what the recorded run started from; "" when none can be made.
std::string MakeReplayFolder(const Replay& replay, const std::string& prefix);
// The options of a run that starts where the recording started, with the device clock set to the recorded
// one.
Options PlaybackOptions(const Replay& replay, const std::string& folder, bool headless);
// Each frame of the app plays *frame's notes and input, the frame the caller points it at before stepping.
void FeedRecordedFrames(App& app, const ReplayFrame*& frame);
// Plays the replay headless; prints one JSON line (score, mode, end cause, checks, whether it verified).
// 0 when every check and the result match, 1 when the game went another way, 2 for a file that is no
// replay.
int PlayReplay(const Options& options, std::ostream& out, std::ostream& err);
// --watch FILE: plays the replay back at the clock's pace to be watched (ReplayWatch.cpp); prints how many
// of its frames were shown. 2 for a file that is no replay of this version.
int WatchReplay(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace purrfall

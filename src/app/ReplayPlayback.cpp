// Playing a replay back: checked headless against its hashes and result (PlayReplay), and the steps that
// checking and watching one share.
#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "app/App.h"
#include "app/Options.h"
#include "app/Replay.h"
#include "engine/Engine.h"
#include "services/Configuration.h"
#include "services/DeviceClock.h"
#include "services/StateSections.h"
#include "social/LeaderboardController.h"
#include "storage/SaveFile.h"
#include "storage/SettingsStore.h"

namespace purrfall {

// On false the reason has been written to err, and replay may already be filled in, so callers
// must not use it.
bool LoadReplay(const std::string& path, Replay& replay, std::ostream& err) {
    std::ifstream file(path, std::ios::binary);
    std::error_code ec;
    // On Linux a directory can be opened as a stream and only fails when read, so it is asked
    // about separately.
    if (!file || std::filesystem::is_directory(path, ec)) {
        err << "purrfall: cannot read the replay " << path << std::endl;
        return false;
    }
    std::stringstream bytes;
    bytes << file.rdbuf();
    std::string error;
    if (!Replay::Decode(bytes.str(), replay, error)) {
        err << "purrfall: " << path << " is no replay this game plays: " << error << std::endl;
        return false;
    }
    // Only what a run starts from goes into the folder (never a database, a lock or another file).
    for (const auto& [name, content] : replay.files)
        if (name != SaveFile::FILE_NAME && name != Configuration::USER_FILE &&
            name != SettingsStore::FILE_NAME) {
            err << "purrfall: " << path << " brings a file no run starts from: " << name << std::endl;
            return false;
        }
    // The version must match exactly; there is no attempt to play a recording from another one.
    if (replay.gameVersion != PURRFALL_VERSION) {
        err << "purrfall: " << path << " was recorded by version " << replay.gameVersion << "; this is "
            << PURRFALL_VERSION << std::endl;
        return false;
    }
    return true;
}

// Returns the new folder, which the caller must remove, or an empty string if it could not be
// made. File names are joined to the folder as they stand, so the replay must have passed
// LoadReplay's list of allowed names first.
std::string MakeReplayFolder(const Replay& replay, const std::string& prefix) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return "";
    const fs::path folder = pattern;
    for (const auto& [name, content] : replay.files)
        std::ofstream(folder / name, std::ios::binary) << content;
    return pattern;
}

// Besides building the options this sets the process-wide DeviceClock, so it must be called before
// the App is made, or the game would start at the wrong time.
Options PlaybackOptions(const Replay& replay, const std::string& folder, bool headless) {
    Options play;
    play.headless = headless;
    play.playback = true;
    play.dataDir = folder;
    play.seed = replay.seed;
    play.lang = replay.lang;
    play.screenWidth = replay.screenWidth;
    play.screenHeight = replay.screenHeight;
    // Back to the system clock first, so that a replay whose clock does not parse is not left with
    // one set earlier.
    DeviceClock::UseSystemClock();
    if (const auto clock = DeviceClock::Parse(replay.clock)) DeviceClock::Set(*clock);
    return play;
}

// The feed keeps a reference to the caller's pointer, not its value: the caller moves the pointer
// to the next frame before each StepFrame, and it must be neither null nor gone when the feed
// runs.
void FeedRecordedFrames(App& app, const ReplayFrame*& frame) {
    app.SetFrameFeed([&app, &frame] {
        // The notes are separate bits, so one frame can carry both; it then goes to the background
        // first and comes back before its input is restored.
        if (frame->notes & Replay::NOTE_BACKGROUND) app.GoToBackground();
        if (frame->notes & Replay::NOTE_FOREGROUND) app.ComeToForeground();
        Input::Of(app.GetEngine()).Restore(frame->input);
    });
}

namespace {

// One replay played back headless, frame by frame, against its checks and outcomes.
class Playback {
public:
    explicit Playback(const Replay& replay) : replay(replay) {}

    // Steps by the recorded length of each frame with no waiting, so a long game is checked as
    // fast as the machine can play it. The options are a copy because they also track the current
    // screen size.
    void Run(Options play) {
        App app(play);
        const ReplayFrame* frame = nullptr;
        FeedRecordedFrames(app, frame);
        Engine& engine = app.GetEngine();
        // Meets checks recorded for the starting state, before a frame has been played.
        Check(engine);
        for (const ReplayFrame& f : replay.frames) {
            // Leaving early is not a pass: Finish counts the outcomes and checks not reached as a
            // divergence.
            if (app.QuitRequested()) break;
            if (f.screenWidth != play.screenWidth || f.screenHeight != play.screenHeight) {
                app.ResizeScreen(f.screenWidth, f.screenHeight);
                play.screenWidth = f.screenWidth, play.screenHeight = f.screenHeight;
            }
            frame = &f;
            // The clock moves before the step, so the game sees this frame's time while playing
            // it; Watch keeps the same order.
            DeviceClock::Advance(f.seconds);
            app.StepFrame(f.seconds, false);
            Outcomes(engine);
            Check(engine);
        }
        Finish(engine);
        app.RequestQuit();
    }

    nlohmann::json checks = nlohmann::json::array();
    // The frame of the first mismatch found. Each place that sets it tests that it is still empty,
    // so later mismatches never replace it.
    std::optional<std::uint64_t> divergence;
    nlohmann::json result;
    float playTime = 0.0f;
    std::size_t outcomeCount = 0;

private:
    // Every check up to this frame: the state hashes the same, in the same frame.
    void Check(Engine& engine) {
        const Time& time = engine.GetTime();
        // The hash is only worked out when a check is due. A check whose frame was skipped fails
        // too: with one due at frame 10 and the count going from 9 to 11, it is met at 11 and the
        // divergence is 10.
        for (; next < replay.checks.size() && replay.checks[next].frame <= time.frameCount; ++next) {
            const ReplayCheck& want = replay.checks[next];
            const std::uint64_t hash = Replay::StateHash(engine);
            const bool same = want.frame == time.frameCount && want.hash == hash;
            checks.push_back({{"frame", time.frameCount},
                              {"gameTime", time.time},
                              {"hash", fmt::format("{:016x}", hash)},
                              {"same", same}});
            if (!same && !divergence) divergence = want.frame;
        }
    }

    // The outcomes from outside play: the same ones, in the same frames.
    void Outcomes(Engine& engine) {
        for (const ReplayOutcome& o : ReplayOutcomes::Of(engine).Take()) {
            // outcomeCount is also the index of the next outcome expected. One more than were
            // recorded fails the size test and counts as a divergence in its own frame.
            const bool same = outcomeCount < replay.outcomes.size() && replay.outcomes[outcomeCount] == o;
            if (!same && !divergence) divergence = o.frame;
            ++outcomeCount;
        }
    }

    // Must run while the App is alive, since it still reads the engine. It takes the last outcomes
    // first, so that only those that truly never came count as missing.
    void Finish(Engine& engine) {
        Outcomes(engine);
        if (outcomeCount < replay.outcomes.size() && !divergence)
            divergence = replay.outcomes[outcomeCount].frame;
        result = Replay::Result(engine);
        nlohmann::json state = nlohmann::json::object();
        // The play time is read from the controller's saved state; if it is not there or is no
        // number, playTime stays 0.
        engine.Service<StateSections>().WriteInto(state, "controller");
        if (state.contains("controller") && state["controller"].contains("playTime") &&
            state["controller"]["playTime"].is_number())
            playTime = state["controller"]["playTime"].get<float>();
        // Checks the run never reached count as a divergence at the first of them.
        if (next < replay.checks.size() && !divergence) divergence = replay.checks[next].frame;
    }

    const Replay& replay;
    // Index of the first check not yet met; it only moves forward.
    std::size_t next = 0;
};

// The one JSON line of what the playback came to, and a word on stderr where it went another way.
int Report(const Replay& replay, Playback& run, double seconds, std::ostream& out, std::ostream& err) {
    nlohmann::json& result = run.result;
    // The whole result object is compared, so a difference in any one of its values is enough to
    // fail.
    const bool resultSame = result == replay.result;
    // The value the mode's board ranks: points, or the milliseconds the timed mode took.
    std::int64_t boardValue = 0;
    // Looking up a key that is missing adds it as null, which is no integer, so boardValue then
    // stays 0 instead of the conversion throwing.
    if (result["mode"].is_number_integer() && result["score"].is_number_integer())
        boardValue = LeaderboardController::BoardValue(result["mode"].get<int>(), result["score"].get<int>(),
                                                       run.playTime);
    nlohmann::json line = {{"score", result["score"]},
                           {"ended", result["ended"]},
                           {"boardValue", boardValue},
                           {"gameVersion", replay.gameVersion},
                           {"mode", result["mode"]},
                           {"endCause", result["endCause"]},
                           {"frames", result["frames"]},
                           {"claimed", replay.result},
                           {"checks", run.checks},
                           {"outcomes", run.outcomeCount},
                           {"verified", !run.divergence && resultSame},
                           {"seconds", seconds}};
    // Present only after a divergence; CheckReplay goes by its presence to word the refusal.
    if (run.divergence) line["firstDivergence"] = *run.divergence;
    // Has to be the last line on standard output, because that is the one CheckReplay parses.
    out << line.dump() << std::endl;
    if (run.divergence)
        err << "purrfall: the replay went another way at frame " << *run.divergence << std::endl;
    else if (!resultSame)
        err << "purrfall: the replay ends with " << result.dump() << ", not the claimed "
            << replay.result.dump() << std::endl;
    return run.divergence || !resultSame ? 1 : 0;
}

}  // namespace

// Returns 0 for a replay that plays out as recorded, 1 for one that does not or when no folder can
// be made, and 2 for a file LoadReplay refuses. CheckReplay relies on 2 meaning just that.
int PlayReplay(const Options& options, std::ostream& out, std::ostream& err) {
    const auto began = std::chrono::steady_clock::now();
    Replay replay;
    if (!LoadReplay(options.replay, replay, err)) return 2;
    const std::string folder = MakeReplayFolder(replay, "purrfall-replay");
    if (folder.empty()) {
        err << "purrfall: cannot make a folder for the replay" << std::endl;
        return 1;
    }
    Playback run(replay);
    // The App lives only inside Run, so it is gone before its data folder is removed below.
    run.Run(PlaybackOptions(replay, folder, true));
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    // Covers loading, playing and clearing up, not the playing alone.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return Report(replay, run, seconds, out, err);
}

}  // namespace purrfall

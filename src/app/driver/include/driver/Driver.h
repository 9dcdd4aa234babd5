// The headless driver: runs the game without a window from a script of timed inputs and checks, on a
// fixed 60 Hz frame clock, as fast as the CPU allows. It owns the app: it starts it, stops it and starts it
// again on the same data folder (`restart`), all in this process.
//
// Exit status of a run: 0 the script ran to its end; 1 a check failed (`expect`, `waituntil`, `click`,
// ...), the message naming the line, the path, the expected and the actual value; 2 a malformed script,
// naming the line. Messages go to err; `print`, `dump -` and the --stats line go to out.
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/Options.h"
#include "driver/FrameStats.h"
#include "driver/Script.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace purrfall {

class App;

// Called after each start of the app, before its first frame (tests put their probes in the scene here).
using AppStartHook = std::function<void(App&)>;

class Driver {
public:
    static constexpr double FRAME_SECONDS = 1.0 / 60.0;
    // How long `drop` waits for a ball to be ready before it fails.
    static constexpr double DROP_WAIT_SECONDS = 5.0;

    Driver(Options options, std::ostream& out, std::ostream& err, AppStartHook onStart = {});
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Starts the app, plays the commands and returns the exit status. With --stats the line is written last.
    int Run(const std::vector<ScriptCommand>& commands);
    // Starts the app and runs frames until --frames is reached or the app quits.
    int RunFrames();

    // The state as `dump` writes it; with a section name, only that section (the others are not built),
    // and with an object name only that object of "objects".
    nlohmann::json State(std::string_view onlySection = {}, std::string_view onlyObject = {}) const;

private:
    void StartApp();
    void StopApp();
    void Frame();
    void Frames(std::uint64_t count);
    std::uint64_t FramesFor(double seconds) const;
    // Just enough of the state to read path.
    nlohmann::json StateFor(const std::string& path) const;
    void Execute(const ScriptCommand& command);
    // The commands of the player's hands, and of the app's life and world; false for any other command.
    bool ExecuteInput(const ScriptCommand& command);
    bool ExecuteWorld(const ScriptCommand& command);
    void WaitUntil(const ScriptCommand& command);
    void Expect(const ScriptCommand& command) const;
    void Tap(float x, float y);
    void Click(const ScriptCommand& command);
    void Call(const ScriptCommand& command);
    bool Drop(float worldX, const ScriptCommand& command, bool giveWayToPanels = false);
    void Place(const ScriptCommand& command);
    // Fails the command unless that ball leaves the top within the drop wait (an empty handle: the game
    // cannot tell, and it passes); with giveWayToPanels, a panel over the box by then is no failure: false.
    bool ExpectDropped(ObjectHandle ball, Vec2 point, const ScriptCommand& command, bool giveWayToPanels);
    // Plays as a simple player; reports (and keeps for the state, autoplay.drops) how many drops it made.
    void Autoplay(const ScriptCommand& command);
    // `clickfor METHOD [ARG]`: taps the first visible, interactable button whose click calls METHOD.
    void ClickFor(const ScriptCommand& command);
    // `resize W H`: the drawable's new size; the layout follows on the next frame.
    void Resize(const ScriptCommand& command);
    void Screenshot(const ScriptCommand& command);
    void Dump(const ScriptCommand& command) const;
    void Print(const ScriptCommand& command) const;
    void EditSaveFile(const ScriptCommand& command) const;
    int Finish(int status);

    Options options;
    std::ostream& out;
    std::ostream& err;
    AppStartHook onStart;
    std::unique_ptr<App> app;
    std::string dataDir;
    FrameStats stats;
    std::chrono::steady_clock::time_point started;
    int autoplayDrops = 0;         // the drops of the last autoplay
    std::mt19937_64 playerRandom;  // autoplay's own draws, so the game's random sequence stays its own
};

// The headless entry point of `purrfall --headless`: reads the script (if any) and runs it, or runs
// --frames frames. Returns the exit status; never throws.
int RunHeadless(const Options& options, std::ostream& out, std::ostream& err, AppStartHook onStart = {});

}  // namespace purrfall

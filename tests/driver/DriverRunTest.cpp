// The driver's commands, each seen from inside the game: a probe in the scene writes down what reaches it
// (input, app notifications, calls), and a small stand-in game gives `drop` and `autoplay` a ball to play.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "DriverFixture.h"
#include "app/App.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "input/Input.h"
#include "localization/Localization.h"
#include "services/DriverGameHooks.h"
#include "services/NetworkStatus.h"
#include "services/StateSections.h"

namespace purrfall::test {
namespace {

using Journal = std::vector<std::string>;

// The cast drops the fraction, so 479.5 is written as 479. Expected journal lines have to be
// worded with that in mind.
std::string At(Vec2 p) {
    return std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
}

// Writes down, per frame, what the game sees of the input, and the app's notifications.
class Probe : public Component {
public:
    // Methods are registered under the names that a script's `call` uses. The journal belongs to
    // the fixture and must outlive the probe, since the probe still writes to it on quitting.
    explicit Probe(Journal* j) : journal(j) {
        RegisterMethod("Ping", &Probe::Ping);
        RegisterMethod("Take", &Probe::Take);
    }
    void Ping() { journal->push_back("ping"); }
    void Take(int n) { journal->push_back("take " + std::to_string(n)); }

protected:
    // The dump test looks for this text in the state's log, so the two must change together.
    void Awake() override { Log::Info("probe woke"); }
    void Update() override {
        const Input& input = Input::Of(GetEngine());
        // Input lines begin with the frame number. Events() relies on that first digit to tell
        // them from notifications and calls.
        const auto frame = std::to_string(GetEngine().GetTime().frameCount);
        // A press is written as "down" only. Later frames add a "held" line only when the pointer
        // has moved, so a finger at rest leaves no lines.
        if (input.PointerDown())
            journal->push_back(frame + " down " + At(input.PointerPosition()));
        else if (input.PointerHeld() && input.PointerPosition() != last)
            journal->push_back(frame + " held " + At(input.PointerPosition()));
        if (input.PointerUp()) journal->push_back(frame + " up " + At(input.PointerPosition()));
        // Updated on each frame, pressed or not, so that the next frame's "held" check compares
        // with the frame just before it.
        last = input.PointerPosition();
        const std::pair<Key, const char*> keys[] = {
            {Key::Space, "space"}, {Key::Left, "left"}, {Key::Back, "back"}};
        for (auto [key, name] : keys) {
            if (input.KeyDown(key)) journal->push_back(frame + " " + name + " down");
            if (input.KeyUp(key)) journal->push_back(frame + " " + name + " up");
        }
    }
    void OnApplicationPause(bool paused) override { journal->push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { journal->push_back(focused ? "focus" : "blur"); }
    void OnApplicationQuit() override { journal->push_back("quit"); }

private:
    Journal* journal;
    Vec2 last;
};

// A stand-in game: a ball waits at the top; a release drops it and the next one waits 0.5 s later. The
// game ends after `endAfter` drops; a tutorial page waits for one tap before the first ball when asked.
class StandInGame : public Component, public DriverGameHooks {
public:
    StandInGame(Journal* j, int endAfter, bool tutorial)
        : journal(j), endAfter(endAfter), tutorial(tutorial) {}

    // While the tutorial page is open no ball counts as waiting, although `waiting` starts as
    // true. A player of the game therefore has to turn the page first.
    bool BallWaiting() const override { return waiting && !tutorial; }
    // World x 0 lies at screen x 540, and the height is fixed: aiming at 120 gives 660,1500.
    Vec2 AimPoint(float worldX) const override { return {540.0f + worldX, 1500.0f}; }
    std::pair<float, float> AimRange() const override { return {-100.0f, 100.0f}; }
    // Gives a point only while the page is open; no value means there is nothing to tap away.
    std::optional<Vec2> TutorialTapPoint() const override {
        return tutorial ? std::optional<Vec2>(Vec2{540.0f, 960.0f}) : std::nullopt;
    }
    bool GameEnded() const override { return drops >= endAfter; }

protected:
    // Hands this object to the driver as the game that `drop` and `autoplay` question and play.
    void Awake() override { DriverGameHooks::Attach(GetEngine(), *this, Object().Handle()); }
    void Update() override {
        const Input& input = Input::Of(GetEngine());
        // A frame without a release can only bring the next ball. A frame with a release skips
        // that step, so a ball never becomes ready and drops in the same frame.
        if (!input.PointerUp()) {
            if (!waiting && GetEngine().GetTime().unscaledTime >= nextBall) waiting = true;
            return;
        }
        // The release that turns the page is used up by it, so the ball stays waiting for the next
        // one. A release with neither a page nor a ball does nothing.
        if (tutorial) {
            tutorial = false;
            journal->push_back("page turned");
        } else if (waiting) {
            waiting = false;
            ++drops;
            // The wait is in unscaled time, so the time scale does not stretch it. A drop at 1.0 s
            // brings the next ball on the first frame without a release at 1.5 s or later.
            nextBall = GetEngine().GetTime().unscaledTime + 0.5;
            journal->push_back("drop at " + At(input.PointerPosition()));
        }
    }

private:
    Journal* journal;
    int endAfter;
    bool tutorial;
    bool waiting = true;
    int drops = 0;
    double nextBall = 0.0;
};

class DriverRun : public DriverFixture {
protected:
    // Puts the probe (and, when asked, the stand-in game) into every start of the app; the "probe"
    // section shows the journal, the data folder and the network override.
    AppStartHook WithProbe(int gameEndsAfter = 0, bool tutorial = false) {
        // The hook runs again at each start within a run, including restarts. The objects are made
        // anew, while the journal lives in the fixture and so collects the lines of all starts in
        // order.
        return [this, gameEndsAfter, tutorial](App& app) {
            Engine& engine = app.GetEngine();
            GameObject& object = engine.CreateObject("probe");
            object.AddComponent<Probe>(&journal);
            if (gameEndsAfter > 0) object.AddComponent<StandInGame>(&journal, gameEndsAfter, tutorial);
            journal.push_back("started in " + app.DataDir());
            engine.Service<StateSections>().Add(
                "probe",
                [this, &engine] {
                    // No override becomes JSON null, so a script can tell "not overridden" from
                    // both true and false.
                    const auto network = NetworkStatus::Override();
                    return nlohmann::json{
                        {"journal", journal},
                        {"network", network ? nlohmann::json(*network) : nlohmann::json()},
                        {"deviceLanguage", LanguageCode(engine.Service<Localization>().DeviceLanguage())}};
                },
                object.Handle());
        };
    }
    // The journal lines that are not frame-stamped input (notifications, calls, starts).
    Journal Events() const {
        Journal out;
        // The cast keeps isdigit defined for characters that are negative as plain char. Reading
        // line[0] relies on no journal line being empty, which holds for those written here.
        for (const auto& line : journal)
            if (!std::isdigit(static_cast<unsigned char>(line[0]))) out.push_back(line);
        return out;
    }

    // Kept across the runs of one test and not cleared by RunScript, so a test that compares the
    // journals of several runs has to clear it in between.
    Journal journal;
};

TEST_F(DriverRun, FramesAndWaitsRunSixtyFramesASecond) {
    // 30 frames plus 0.5 s, another 30 frames, end on frame 60, which is exactly one second of
    // real time.
    const ScriptRun run =
        RunScript("frames 30\nwait 0.5\nexpect frame == 60\nexpect realTime == 1\nprint frame\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "60\n");
}

TEST_F(DriverRun, AFalseExpectStopsTheRunNamingLinePathAndBothValues) {
    const ScriptRun run = RunScript("frames 2\n\nexpect frame == 3  # off by one\nframes 100\n", {"--stats"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("line 3: expect frame == 3: expected frame == 3, actual 2"), std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("{\"frames\": 2,"), std::string::npos)
        << "the lines after the failure must not run";
}

TEST_F(DriverRun, WaitUntilRunsUntilTheConditionHoldsOrItsTimeout) {
    // The second wait finds its condition already true and runs no frame, so the count stays at
    // 30. The last one then waits 0.5 s, 30 more frames, which is why the message reports 60.
    const ScriptRun run = RunScript(
        "waituntil frame >= 30\nexpect frame == 30\nwaituntil frame == 30\nexpect frame == 30\n"
        "waituntil frame > 1000 timeout 0.5\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(
        run.err.find(
            "line 5: waituntil frame > 1000 timeout 0.5: still not frame > 1000 after 0.5 s: actual 60"),
        std::string::npos)
        << run.err;
}

TEST_F(DriverRun, BadScriptsAndOptionsExitTwoBeforeAnythingRuns) {
    const ScriptRun bad = RunScript("dump " + TempPath("early.json") + "\nframes 1\ntap 5 here\n");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("script.txt: line 3: Y must be a number, not 'here'"), std::string::npos)
        << bad.err;
    EXPECT_FALSE(std::filesystem::exists(TempPath("early.json")));

    // One path names a file that does not exist and the other adds no file name at all; both must
    // be reported as unreadable before the game runs.
    for (const std::string& unreadable : {TempPath("nowhere.txt"), TempPath("")}) {
        const ScriptRun missing = RunCommandLine({"--headless", "--script", unreadable});
        EXPECT_EQ(missing.exitCode, 2) << unreadable;
        EXPECT_NE(missing.err.find("cannot read the script " + unreadable), std::string::npos) << missing.err;
    }

    // The text has the right form but February has no 31st day, so the check has to go beyond the
    // layout.
    const ScriptRun badClock = RunScript("frames 1\n", {"--clock", "2026-02-31 10:00:00"});
    EXPECT_EQ(badClock.exitCode, 2);
    EXPECT_NE(badClock.err.find("--clock 2026-02-31 10:00:00 is not a real date"), std::string::npos);
}

TEST_F(DriverRun, DumpAndPrintShowTheStateWithItsSections) {
    const std::string file = TempPath("state.json");
    // `dump -` comes last because the test reads two printed lines first and then parses all that
    // remains as one JSON value.
    const ScriptRun run = RunScript("frames 3\ndump " + file +
                                        "\nprint probe.journal.0\nprint nothing.here\n"
                                        "expect log contains \"probe woke\"\ndump -\n",
                                    {}, WithProbe());
    // The run succeeds although `nothing.here` does not exist: printing an unknown path is no
    // failure.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::ifstream in(file);
    const nlohmann::json state = nlohmann::json::parse(in);
    EXPECT_EQ(state["frame"], 3);
    // Three frames of 1/60 s make 0.05 s. The tolerance allows for rounding in the sum, and game
    // time matches real time because the time scale is 1.
    EXPECT_NEAR(state["realTime"].get<double>(), 0.05, 1e-9);
    EXPECT_NEAR(state["gameTime"].get<double>(), 0.05, 1e-9);
    EXPECT_EQ(state["timeScale"], 1.0);
    EXPECT_TRUE(state["objects"].contains("probe"));
    EXPECT_EQ(state["objects"]["probe"]["active"], true);
    EXPECT_TRUE(state["log"].is_array());
    EXPECT_EQ(state["probe"]["journal"][0], "started in " + DataDir());

    std::istringstream out(run.out);
    std::string line;
    std::getline(out, line);
    // A printed value is written as JSON, so text comes out with its quotes and escapes; dump()
    // builds the same form.
    EXPECT_EQ(line, nlohmann::json("started in " + DataDir()).dump());
    std::getline(out, line);
    EXPECT_EQ(line, "null");
    // The value itself prints as null on standard output, while the explanation goes to the error
    // stream and leaves the output readable line by line.
    EXPECT_NE(run.err.find("line 4: nothing.here has no value"), std::string::npos);
    std::stringstream rest;
    rest << out.rdbuf();
    EXPECT_EQ(nlohmann::json::parse(rest.str())["frame"], 3);  // `dump -` is the whole state on stdout
}

TEST_F(DriverRun, PointerAndKeysReachTheGameOnTheNextFrame) {
    // Press, move and release wait for the `frames 1` after them to be seen, while `tap` and `key`
    // each run two frames of their own. Hence the tap fills frames 4 and 5 and space 6 and 7.
    // `keydown left` shows on frame 8, frame 9 brings nothing new, and `keyup left` shows on frame
    // 10.
    const ScriptRun run = RunScript(
        "press 100 200\nframes 1\nmove 150 250\nframes 1\nrelease\nframes 1\n"
        "tap 5 6\n"
        "key space\nkeydown left\nframes 2\nkeyup left\nframes 1\nkey back\n",
        {}, WithProbe());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The whole journal is compared, so an extra or late event fails too. "quit" is last because
    // the run's end also notifies the game.
    const Journal expected{"started in " + DataDir(),
                           "1 down 100,200",
                           "2 held 150,250",
                           "3 up 150,250",
                           "4 down 5,6",
                           "5 up 5,6",
                           "6 space down",
                           "7 space up",
                           "8 left down",
                           "10 left up",
                           "11 back down",
                           "12 back up",
                           "quit"};
    EXPECT_EQ(journal, expected);
}

TEST_F(DriverRun, CallReachesTheNamedClassOrMainController) {
    // The argument reaches Take as an int, and both calls happen in script order without any
    // frames asked for.
    const ScriptRun run = RunScript("call Probe.Ping\ncall Probe.Take 7\n", {}, WithProbe());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Events(), (Journal{"started in " + DataDir(), "ping", "take 7", "quit"}));

    struct Case {
        const char* line;
        const char* error;
    };
    // A name without a class goes to MainController. Whether a class or method exists, and which
    // argument it takes, shows only in the running scene, so these are failures with status 1 and
    // not malformed scripts.
    const Case failures[] = {
        {"call NoSuchMethod", "line 1: call NoSuchMethod: MainController has no method NoSuchMethod"},
        {"call Ghost.Ping", "line 1: call Ghost.Ping: there is no Ghost in the scene"},
        {"call Probe.Take \"x\"", "line 1: call Probe.Take \"x\": Probe.Take does not take the argument"},
        {"call Probe.Take", "line 1: call Probe.Take: Probe.Take does not take the argument"},
    };
    for (const Case& c : failures) {
        const ScriptRun failed = RunScript(c.line, {}, WithProbe());
        EXPECT_EQ(failed.exitCode, 1) << c.line;
        EXPECT_NE(failed.err.find(c.error), std::string::npos) << failed.err;
    }
}

TEST_F(DriverRun, AppNotificationsAndRestartOnTheSameDataFolder) {
    // Going to the background sends blur then pause, and coming back sends resume then focus, the
    // reverse order. The restart quits the first game and sets the frame count to 0. After `app
    // quit` the five frames do not run, so the count is still 1, and the run's end adds no second
    // "quit".
    const ScriptRun run = RunScript(
        "app background\napp foreground\nframes 2\nrestart\nexpect frame == 0\nframes 1\napp quit\nframes 5\n"
        "expect frame == 1\n",
        {}, WithProbe());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string started = "started in " + DataDir();
    EXPECT_EQ(Events(), (Journal{started, "blur", "pause", "resume", "focus", "quit", started, "quit"}));
}

TEST_F(DriverRun, WithoutADataFolderARunKeepsOneFreshFolderAcrossRestarts) {
    std::ofstream(TempPath("restart.txt"))
        << "savefile set CoinNumber int 9\nrestart\nexpect savefile.CoinNumber == 9\n";
    // The options are filled in by hand so that no data folder is given and the run has to choose
    // one itself.
    Options options;
    options.headless = true;
    options.script = TempPath("restart.txt");
    std::ostringstream out;
    std::ostringstream err;
    std::vector<std::string> folders;
    // The hook runs once per start, so it notes the folder of the first start and that of the
    // restart.
    const int status = RunHeadless(options, out, err, [&](App& app) { folders.push_back(app.DataDir()); });
    // Stops the test before the two entries are read if the hook ran any other number of times.
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_EQ(folders[0], folders[1]);
    const std::filesystem::path folder(folders[0]);
    EXPECT_EQ(folder.parent_path(), std::filesystem::temp_directory_path());
    EXPECT_EQ(folder.filename().string().rfind("purrfall-", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(folder / "SaveFile.es3"));
    // The run leaves its folder in place when it ends, as the check for the save file just above
    // needs, so the test has to remove it.
    std::filesystem::remove_all(folder);
}

// The save file as stored: {"Key": {"type": kind, "value": v}, ...}.
nlohmann::json StoredSaveFile(const std::string& dataDir) {
    // Parsing with exceptions off turns broken text into a "discarded" value that a test can check
    // for. A file that cannot be opened reads as no text and gives the same result.
    std::ifstream file(dataDir + "/SaveFile.es3", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
}

TEST_F(DriverRun, SaveFileEditsReachTheFileOnDisk) {
    // Deleting a key that was never there is not an error. After the second `stop` the game is not
    // started again, so the last two edits are seen only in the file, where the int key has to
    // take the new type along with the new value.
    const ScriptRun run = RunScript(
        "stop\nsavefile set DriverTestInt int 250\nsavefile set DriverTestBool bool false\n"
        "savefile set DriverTestFloat float 0.5\nsavefile set DriverTestText string \"Tom Cat\"\n"
        "savefile delete DriverTestMissing\nstart\n"
        "expect savefile.DriverTestInt == 250\nexpect savefile.DriverTestBool == false\n"
        "expect savefile.DriverTestFloat == 0.5\nexpect savefile.DriverTestText == \"Tom Cat\"\n"
        "stop\nsavefile set DriverTestInt string \"many\"\nsavefile delete DriverTestText\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json stored = StoredSaveFile(DataDir());
    EXPECT_EQ(stored["DriverTestInt"], (nlohmann::json{{"type", "string"}, {"value", "many"}}));
    EXPECT_EQ(stored["DriverTestBool"], (nlohmann::json{{"type", "bool"}, {"value", false}}));
    EXPECT_FALSE(stored.contains("DriverTestText"));
}

TEST_F(DriverRun, BetweenStopAndStartTheSaveFileCanBeSpoiled) {
    // The first garbage is followed by a start, which the game must survive. The second is left in
    // place by ending the run while stopped, so the file can be examined and the journal has two
    // starts and two quits.
    const ScriptRun spoiled = RunScript(
        "frames 1\nstop\nsavefile garbage\nstart\nframes 1\nstop\nsavefile garbage\n", {}, WithProbe());
    ASSERT_EQ(spoiled.exitCode, 0) << spoiled.err;
    const std::string started = "started in " + DataDir();
    EXPECT_EQ(Events(), (Journal{started, "quit", started, "quit"}));
    EXPECT_TRUE(StoredSaveFile(DataDir()).is_discarded());

    const ScriptRun refused = RunScript("stop\nsavefile garbage\nsavefile delete CoinNumber\n");
    EXPECT_EQ(refused.exitCode, 1) << "a key cannot be deleted from a file that is not a save file";
    EXPECT_NE(refused.err.find("line 3: savefile delete CoinNumber: cannot delete from the save file"),
              std::string::npos)
        << refused.err;
}

TEST_F(DriverRun, TheDeviceClockRunsWithTheFramesAndOutlastsARestart) {
    // Two seconds carry the clock over the year's end. The clock can also be set while the game is
    // stopped. The text shows whole seconds, so 59 frames change nothing and the 60th turns it to
    // 12:00:01, which the restart keeps.
    const ScriptRun run = RunScript(
        "expect deviceClock == \"2026-12-31 23:59:58\"\nwait 2\nexpect deviceClock == \"2027-01-01 "
        "00:00:00\"\n"
        "stop\nclock \"2026-06-01 12:00:00\"\nstart\nexpect deviceClock == \"2026-06-01 12:00:00\"\n"
        "frames 59\nexpect deviceClock == \"2026-06-01 12:00:00\"\nframes 1\n"
        "expect deviceClock == \"2026-06-01 12:00:01\"\nrestart\nexpect deviceClock == \"2026-06-01 "
        "12:00:01\"\n",
        {"--clock", "2026-12-31 23:59:58"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Run without --clock, so a clock left set by the run before would show up here.
    const ScriptRun next = RunScript("expect deviceClock != \"2026-06-01 12:00:01\"\n");
    EXPECT_EQ(next.exitCode, 0) << "the next run starts from the system clock again";
}

TEST_F(DriverRun, NetworkOverrideLastsUntilTheRunEnds) {
    // The override starts as null, is set to false, and must still be false after the restart,
    // although the game is built anew.
    const ScriptRun run = RunScript(
        "expect probe.network == null\nnetwork off\nexpect probe.network == false\nrestart\n"
        "expect probe.network == false\nnetwork on\nexpect probe.network == true\n",
        {}, WithProbe());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // A second run in the same process must find null again, or one test's network setting would
    // leak into the next.
    const ScriptRun next = RunScript("expect probe.network == null\n", {}, WithProbe());
    EXPECT_EQ(next.exitCode, 0) << next.err;
}

TEST_F(DriverRun, LangStandsForTheDeviceLanguage) {
    // Checked again after a restart, because the option has to apply to each start and not just
    // the first.
    const ScriptRun run =
        RunScript("expect probe.deviceLanguage == \"ja\"\nrestart\nexpect probe.deviceLanguage == \"ja\"\n",
                  {"--lang", "ja"}, WithProbe());
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(DriverRun, DropAndAutoplayNeedAGame) {
    // The whole scene goes, and the game with it.
    auto withoutGame = [](App& app) {
        for (GameObject* root : app.GetEngine().Roots()) app.GetEngine().Destroy(root->Handle());
    };
    for (const char* line : {"drop 0", "autoplay 1", "place 3 0 0"}) {
        const ScriptRun run = RunScript(std::string("frames 1\n") + line, {}, withoutGame);
        EXPECT_EQ(run.exitCode, 1) << line;
        EXPECT_NE(run.err.find(std::string("line 2: ") + line + ": no game is running in this scene"),
                  std::string::npos)
            << run.err;
    }
}

TEST_F(DriverRun, DropPressesBelowTheBallAndReleasesThere) {
    // The aim points are 540 + 120 = 660 and 540 - 60.5 = 479.5, which the journal writes as 479.
    // An end after 10 drops keeps the game from finishing during the two made here.
    const ScriptRun run = RunScript("drop 120\ndrop -60.5\n", {}, WithProbe(10));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Events(), (Journal{"started in " + DataDir(), "drop at 660,1500", "drop at 479,1500", "quit"}));
    // The second drop waited for the next ball: 3 frames of the first drop, then 0.5 s.
    EXPECT_GE(
        std::count_if(journal.begin(), journal.end(), [](auto& l) { return l.find(" down ") != l.npos; }), 2);
}

TEST_F(DriverRun, AutoplayTurnsTheTutorialAndDropsUntilTheGameEnds) {
    auto play = [&](const char* seed) {
        // The journal still holds the previous play, so it is emptied to let whole plays be
        // compared with each other.
        journal.clear();
        const ScriptRun run = RunScript("autoplay 60\nprint frame\n", {"--seed", seed}, WithProbe(4, true));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // The full 60 s would be 3600 frames. Four drops with waits of half a second between them
        // fit well under 600, so a larger number means that autoplay ran on after the end.
        EXPECT_LT(std::stoi(run.out), 600) << "autoplay stops when the game ends";
        return Events();
    };
    const Journal first = play("7");
    // An assertion and not an expectation, because the lines below index into the journal.
    ASSERT_EQ(first.size(), 7u);  // started, the page, four drops, quit
    EXPECT_EQ(first[1], "page turned");
    for (std::size_t i = 2; i < 6; ++i) {
        // The text after "drop at " begins with x, and stoi stops at the comma before y.
        const int x = std::stoi(first[i].substr(std::string("drop at ").size()));
        // The aim range of -100 to 100 around 540 gives 440 to 640, both ends allowed.
        EXPECT_GE(x, 440);
        EXPECT_LE(x, 640);
    }
    EXPECT_EQ(play("7"), first) << "the same seed plays the same game";
    EXPECT_NE(play("8"), first);
}

TEST_F(DriverRun, StatsLineComesLastWithEveryPhase) {
    const ScriptRun run = RunScript("frames 10\nprint frame\n", {"--stats", "--render-every-frame"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The output ends with a newline, so the search starts one character before it to find the end
    // of the line above. In "10\n{...}\n" it finds index 2, and the last line starts at 3.
    const std::string last = run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1);
    // The raw text is matched as well as parsed, because parsing would not show the order of the
    // keys or the spacing that readers of the line may depend on.
    EXPECT_TRUE(std::regex_search(
        last, std::regex(R"(^\{"frames": 10, "wallSeconds": [0-9.e-]+, "frameMs": \{"mean": )")))
        << last;
    const nlohmann::json stats = nlohmann::json::parse(last);
    // Checks only relations that hold on a machine of any speed: the median is no more than the
    // 99th percentile, which is no more than the maximum.
    for (const char* phase : {"frameMs", "physicsMs", "updateMs", "renderMs"}) {
        const auto& c = stats[phase];
        EXPECT_LE(c["p50"].get<double>(), c["p99"].get<double>()) << phase;
        EXPECT_LE(c["p99"].get<double>(), c["max"].get<double>()) << phase;
        EXPECT_GE(c["mean"].get<double>(), 0.0) << phase;
    }
    // Drawing is part of a frame, so the slowest frame cannot take less time than the slowest
    // drawing.
    EXPECT_GE(stats["frameMs"]["max"].get<double>(), stats["renderMs"]["max"].get<double>());
    EXPECT_GT(stats["peakRssMB"].get<double>(), 1.0);
}

}  // namespace
}  // namespace purrfall::test

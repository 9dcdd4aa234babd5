// The analytics events of whole games, their bands, and the service behind them: the bounded log, the
// outbox that loses nothing and sends nothing twice.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>

#include "DriverFixture.h"
#include "GameParts.h"
#include "app/App.h"
#include "engine/Engine.h"
#include "services/Analytics.h"
#include "shared/AnalyticsController.h"

namespace purrfall::test {
namespace {

namespace fs = std::filesystem;

class ScoreProbe : public Component {
public:
    ScoreProbe() { RegisterMethod("SetScore", &ScoreProbe::SetScore); }
    void SetScore(int v) { Data(GetEngine()).play.scoreNumber = v; }
};

// Put in front of every script Play runs. The save flag is written before the restart so that the
// restarted game finds it, and the wait keeps the script's first click from coming before the
// start panel is active.
const char* const AT_START =
    "savefile set TutorialCheck bool true\nrestart\n"
    "waituntil objects.startButtonPanel.active == true timeout 8\n";

using Events = std::vector<std::pair<std::string, int>>;

// The events a script's last `print analytics.events` shows.
Events LastEvents(const std::string& out) {
    // Searching from the end picks the last printed list, which runs to the end of its line. If no
    // newline follows, the huge count is cut to the end of the text by substr. An empty list does
    // not match, so it fails here too.
    const auto at = out.rfind("[{\"name\"");
    EXPECT_NE(at, std::string::npos) << out;
    Events events;
    // ASSERT cannot be used in a function that returns a value, so the failure above is recorded
    // and this return keeps substr from being called with npos, which would throw.
    if (at == std::string::npos) return events;
    for (const auto& e : nlohmann::json::parse(out.substr(at, out.find('\n', at) - at)))
        events.emplace_back(e["name"].get<std::string>(), e["value"].get<int>());
    return events;
}

class GameAnalytics : public DriverFixture {
protected:
    // The seed is fixed so that a script meets the same game on each run. A bad exit code is
    // recorded with the output, but the run is still returned and the caller's checks go on.
    ScriptRun Play(const std::string& script) {
        ScriptRun run = RunScript(std::string(AT_START) + script, {"--seed", "7"}, [](App& app) {
            app.GetEngine().CreateObject("scoreProbe").AddComponent<ScoreProbe>();
        });
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        return run;
    }
};

TEST_F(GameAnalytics, ANormalGameSendsItsStartItsOfferItsBandsAndItsEnd) {
    const ScriptRun run = Play(R"(click normalPlayButton
waituntil controller.gameStartCheck == true timeout 5
autoplay 600
waituntil objects.playAgainPanel.active == true timeout 30
call ScoreProbe.SetScore 3000
waituntil objects.newRecordSkipButton.active == true timeout 60
print analytics.events
)");
    // The first pair belongs to the start, the two -1 values to the offer running out unanswered,
    // and the last three to the end of the game. Score band 10 comes from the 3000 set while the
    // offer was open. The coin entry is a placeholder, compared only after the real value is
    // zeroed.
    const Events expected{{"PlayCount", 1},        {"NormalPlayEnd", 0},    {"TotalPlayAgain", -1},
                          {"NormalPlayAgain", -1}, {"NormalPlayScore", 10}, {"NormalPlayCoin", 0},
                          {"NormalPlayEnd", 2}};
    Events events = LastEvents(run.out);
    // Fatal because events[5] is read next and would be out of range in a shorter list.
    ASSERT_EQ(events.size(), expected.size()) << run.out;
    // The coin band depends on the coins this seed's game earned; every band is 1 or more.
    EXPECT_GE(events[5].second, 1);
    // With the one varying value levelled, a single comparison checks the names, the values and
    // their order.
    events[5].second = 0;
    EXPECT_EQ(events, expected);
}

TEST_F(GameAnalytics, NoThanksOnTheOfferReportsADeclinedPlayAgain) {
    const ScriptRun run = Play(R"(click normalPlayButton
waituntil controller.gameStartCheck == true timeout 5
autoplay 600
waituntil objects.playAgainPanel.active == true timeout 30
call ScoreProbe.SetScore 3000
click playAgainCloseButton
waituntil objects.newRecordSkipButton.active == true timeout 60
print analytics.events
)");
    const Events events = LastEvents(run.out);
    ASSERT_EQ(events.size(), 7u) << run.out;
    // Declined by the player (0), not run out (-1), and reported once.
    EXPECT_EQ(events[2], (std::pair<std::string, int>{"TotalPlayAgain", 0}));
    // One answer is sent under two names, a total and one for the mode played. The min-mode game
    // in the next test sends MinPlayAgain in this place.
    EXPECT_EQ(events[3], (std::pair<std::string, int>{"NormalPlayAgain", 0}));
}

TEST_F(GameAnalytics, LeavingFromPauseAndAStartLineFailureSendTheirOutcomes) {
    const ScriptRun left = Play(R"(click normalPlayButton
waituntil controller.gameStartCheck == true timeout 5
drop 0
call PauseGame
wait 1
call RetryGame
waituntil objects.startPanel.active == true timeout 10
print analytics.events
)");
    // Leaving from pause skips the offer, so there are no play-again events and no bands, and the
    // closing NormalPlayEnd carries 1 where a finished game carries 2.
    EXPECT_EQ(LastEvents(left.out), (Events{{"PlayCount", 1}, {"NormalPlayEnd", 0}, {"NormalPlayEnd", 1}}));

    // Starts the mode by number instead of through a button, and the same 3 comes back as the
    // value of PlayCount.
    const ScriptRun failed = Play(R"(call ResetGame 3
waituntil controller.gameStartCheck == true timeout 5
autoplay 600
expect controller.gameoverCause == 3
waituntil objects.skipButton.active == true timeout 90
print analytics.events
)");
    // A min-mode game that overflows sends only its outcome (after the offer ran out): no score or coin band.
    EXPECT_EQ(LastEvents(failed.out), (Events{{"PlayCount", 3},
                                              {"MinPlayEnd", 0},
                                              {"TotalPlayAgain", -1},
                                              {"MinPlayAgain", -1},
                                              {"MinPlayEnd", 6}}));
}

TEST(AnalyticsBands, EdgesOfTheScoreTimeAndCoinBands) {
    // Plain function pointers let the three band functions share one table. The rows fit steps of
    // 250 points from 500, 30 from 180 for time, and 50 coins from 0. For example, 2999 is 9 full
    // steps above 500 and gives 9, while 3000 is 10 steps and gives 10, where the scale stops.
    // Coins count from 1, so 449 gives 8 + 1 = 9.
    const struct {
        int (*band)(int);
        int value, expected;
    } cases[] = {
        {AnalyticsController::ScoreBand, 0, -2},     {AnalyticsController::ScoreBand, 249, -2},
        {AnalyticsController::ScoreBand, 260, -1},   {AnalyticsController::ScoreBand, 500, 0},
        {AnalyticsController::ScoreBand, 2999, 9},   {AnalyticsController::ScoreBand, 3000, 10},
        {AnalyticsController::ScoreBand, 99999, 10}, {AnalyticsController::TimeBand, 12, -2},
        {AnalyticsController::TimeBand, 149, -2},    {AnalyticsController::TimeBand, 179, -1},
        {AnalyticsController::TimeBand, 180, 0},     {AnalyticsController::TimeBand, 479, 9},
        {AnalyticsController::TimeBand, 480, 10},    {AnalyticsController::TimeBand, 3599, 10},
        {AnalyticsController::CoinBand, 0, 1},       {AnalyticsController::CoinBand, 49, 1},
        {AnalyticsController::CoinBand, 50, 2},      {AnalyticsController::CoinBand, 449, 9},
        {AnalyticsController::CoinBand, 450, 10},    {AnalyticsController::CoinBand, 5000, 10},
    };
    for (const auto& c : cases) EXPECT_EQ(c.band(c.value), c.expected) << c.value;
}

class AnalyticsService : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's folder.
        // Removing it first clears anything an earlier process with the same id left behind.
        folder = fs::temp_directory_path() / ("purrfall-analytics-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(AnalyticsService, TheLogRotatesAndNeverGrowsWithoutBound) {
    Engine engine;
    Analytics::Limits limits;
    // Small enough that 2000 events overflow the files many times over, so old logs have to be
    // dropped and not just renamed.
    limits.logBytes = 2000;
    limits.logFiles = 2;
    Analytics& analytics = Analytics::Of(engine);
    analytics.Open(folder, limits);
    for (int i = 0; i < 2000; ++i) analytics.LogEvent("ItemUseCount", i % 4 + 1);
    // The sizes below are read from disk, so lines still held in memory have to be written first.
    analytics.Flush();
    std::uintmax_t total = 0;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder / Analytics::FOLDER)) {
        total += fs::file_size(entry.path());
        ++files;
    }
    EXPECT_EQ(files, 3);  // the current log and two rotated ones
    // A file may pass its limit by the line that fills it, so each is allowed 200 bytes of slack:
    // 3 * 2200 = 6600 in total.
    EXPECT_LT(total, 3 * (2000 + 200));
    std::ifstream log(analytics.LogPath());
    std::string line;
    // Parsing the first line of the current log also shows that a rotation falls between events
    // and does not cut one in two.
    std::getline(log, line);
    const auto event = nlohmann::json::parse(line);
    EXPECT_EQ(event["name"], "ItemUseCount");
    EXPECT_TRUE(event.contains(Analytics::PARAMETER));
    // The list kept in memory is not bound by the file limits: it still holds all 2000 events
    // after most have left the disk.
    EXPECT_EQ(analytics.EventsThisRun().size(), 2000u);
}

TEST_F(AnalyticsService, QueuedEventsReachTheReceiverOnceAcrossFailuresAndRestarts) {
    std::vector<std::string> received;
    int refusals = 2;
    // Returning false means the batch was not taken and must stay queued. The counter is captured
    // by reference, so the calls that see 2 and 1 are refused and later ones are accepted,
    // whichever engine makes them.
    auto uploader = [&](const std::vector<nlohmann::json>& batch) {
        if (refusals-- > 0) return false;  // offline for a while
        for (const auto& e : batch) received.push_back(e["id"]);
        return true;
    };
    Analytics::Limits limits;
    limits.queue = true;
    limits.batchSize = 7;
    {
        Engine engine;
        Analytics& analytics = Analytics::Of(engine);
        analytics.Open(folder, limits, false);
        for (int i = 0; i < 20; ++i) analytics.LogEvent("PlayCount", 1);
        // The crash report shares the outbox with the events, so this run leaves 20 + 1 = 21
        // entries behind. No uploader is attached, so they can only wait on disk for the next run.
        analytics.QueueCrashReport("signal SIGSEGV\n...");
    }
    {
        // The next run attaches an uploader: it is refused twice, then the queue drains in batches.
        Engine engine;
        Analytics& analytics = Analytics::Of(engine);
        analytics.Open(folder, limits, false);
        analytics.SetUploader(uploader);
        analytics.LogEvent("PlayCount", 2);
        analytics.LogEvent("PlayCount", 3);
    }
    {
        Engine engine;  // and a third run has nothing left to send
        Analytics& analytics = Analytics::Of(engine);
        analytics.Open(folder, limits, false);
        // The same receiver is attached again, so an entry left in the outbox by mistake would
        // arrive a second time and upset the counts below.
        analytics.SetUploader(uploader);
    }
    // 20 events and a crash report from the first run plus 2 events from the second make 23.
    // Comparing with the set of ids catches a repeat that a lost entry would hide from the plain
    // count.
    EXPECT_EQ(received.size(), 23u);
    EXPECT_EQ(std::set<std::string>(received.begin(), received.end()).size(), received.size());
    // file_size throws when the file is missing, so the outbox has to exist still, emptied of what
    // was delivered.
    EXPECT_EQ(fs::file_size(folder / Analytics::FOLDER / "outbox.jsonl"), 0u);
}

}  // namespace
}  // namespace purrfall::test

// Scores that are ranked only when their game plays back to them. A real game is recorded headless; its
// replay goes to a real purrfall-services server with the true score, a forged score, a changed input and
// bytes that are no replay; verifier processes (purrfall --verify-replays) beside it rank the true one and
// refuse the rest, each refusal saying why. The player's side: the result and leaderboard panels read
// "checking" while the game waits for its check, then the rank.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#include <httplib.h>

#include "DriverFixture.h"
#include "ServicesFixtures.h"
#include "app/App.h"
#include "app/Replay.h"
#include "app/ReplayCheck.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "gameservices/GameServices.h"
#include "gameservices/ServiceJson.h"
#include "services/ServicesSession.h"

namespace purrfall::test {
namespace {

namespace gs = gameservices;
using json = nlohmann::json;
using services_test::ServerProcess;
using services_test::TempDir;

// One normal game played to its end and its tally (the tutorial seen, the advert question answered).
const char* const ONE_GAME =
    "savefile set TutorialCheck bool true\nrestart\n"
    "waituntil objects.startButtonPanel.active == true timeout 8\nclick normalPlayButton\n"
    "waituntil controller.gameStartCheck == true timeout 5\nautoplay 600\n"
    "waituntil controller.gameoverStartCheck == true timeout 5\n"
    "waituntil objects.newRecordSkipButton.active == true timeout 60\n";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Answer {
    int status = 0;
    json body;
};

Answer Send(httplib::Client& http, const std::string& method, const std::string& path, const json& body,
            const std::string& token) {
    const httplib::Headers headers = {{"Authorization", "Bearer " + token}};
    httplib::Result result = method == "GET"
                                 ? http.Get(path.c_str(), headers)
                                 : http.Post(path.c_str(), headers, body.dump(), "application/json");
    if (!result) return {};
    return {result->status, json::parse(result->body, nullptr, false)};
}

// Runs the verifier until nothing of its version waits; answers the lines it printed.
std::vector<json> VerifyOnce(const std::string& database) {
    const std::string command = std::string(PURRFALL_BINARY) + " --verify-replays '" + database +
                                "' --verify-once --verify-seconds 120 2>/dev/null";
    std::vector<json> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return lines;
    char buffer[8192];
    while (std::fgets(buffer, sizeof buffer, pipe)) lines.push_back(json::parse(buffer, nullptr, false));
    EXPECT_EQ(pclose(pipe), 0);
    return lines;
}

class VerifiedScores : public DriverFixture, public ::testing::WithParamInterface<std::string> {
protected:
    // One real game, recorded; its replay and its result.
    void RecordGame() {
        const std::string path = TempPath("game.pfr");
        const ScriptRun run = RunScript(ONE_GAME, {"--seed", "21", "--record", path});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        replay = ReadAll(path);
        Replay decoded;
        std::string error;
        ASSERT_TRUE(Replay::Decode(replay, decoded, error)) << error;
        ASSERT_EQ(decoded.result["ended"], true);
        ASSERT_EQ(decoded.result["mode"], 1);
        score = decoded.result["score"].get<std::int64_t>();
        ASSERT_GT(score, 0);
        // The same game with its drops moved: from the tenth release on, the pointer aims further right.
        int releases = 0;
        for (ReplayFrame& frame : decoded.frames) {
            if (frame.input.bits & Input::Snapshot::POINTER_UP) ++releases;
            if (releases >= 10) frame.input.pointer.x = std::min(frame.input.pointer.x + 150.0f, 1000.0f);
        }
        tampered = decoded.Encode();
    }

    std::string replay, tampered;
    std::int64_t score = 0;
};

TEST_P(VerifiedScores, OnlyTheScoreItsReplayPlaysBackToIsRankedTheRestAreRefusedAndKept) {
    RecordGame();
    TempDir dir;
    const std::string database = services_test::FreshDatabase(GetParam(), dir);
    ServerProcess server({"--db", database, "--rate-limit", "0", ServerProcess::CHECKS_GAMES});
    httplib::Client http("127.0.0.1", server.Port());
    const Answer created = Send(http, "POST", "/v1/players", json::object(), "");
    ASSERT_EQ(created.status, 201);
    const std::string id = created.body["player_id"], token = created.body["token"];
    const std::string board = "/v1/boards/purrfall.normal/players/" + id;

    // A bare score, as one curl would send it, is not ranked at all.
    const Answer bare = Send(http, "POST", board + "/score", {{"score", 100000000}}, token);
    EXPECT_EQ(bare.status, 403);
    EXPECT_EQ(bare.body["field"], "replay");

    struct Case {
        const char* what;
        std::int64_t score;
        const std::string* bytes;
        const char* verdict;  // empty: ranked
        std::int64_t id = 0;
    };
    const std::string noReplay = "PFRP\x01 no game at all";
    std::vector<Case> cases = {
        {"the true score", score, &replay, ""},
        {"a forged score", score + 1000, &replay, "not the"},
        {"a moved drop", score, &tampered, "went another way at frame"},
        {"bytes that are no replay", score, &noReplay, "not a replay this verifier plays"},
    };
    for (Case& c : cases) {
        const Answer sent = Send(http, "POST", board + "/games",
                                 {{"score", c.score},
                                  {"end_cause", 1},
                                  {"game_version", PURRFALL_VERSION},
                                  {"replay", gs::EncodeBase64(*c.bytes)}},
                                 token);
        ASSERT_EQ(sent.status, 202) << c.what << sent.body.dump();
        EXPECT_EQ(sent.body["state"], "pending") << c.what;
        c.id = sent.body["id"].get<std::int64_t>();
    }
    // Pending is not ranked: the board is empty, and the player sees the games waiting.
    EXPECT_EQ(Send(http, "GET", "/v1/boards/purrfall.normal/top?count=10", {}, token).body["entries"].size(),
              0u);
    EXPECT_EQ(Send(http, "GET", board + "/games?state=pending", {}, token).body["games"].size(),
              cases.size());

    // Two verifiers at once share the queue: every game is checked, none twice.
    std::vector<json> first, second;
    std::thread other([&] { second = VerifyOnce(database); });
    first = VerifyOnce(database);
    other.join();
    std::multiset<std::int64_t> checked;
    for (const auto* lines : {&first, &second})
        for (const json& line : *lines)
            if (line.value("event", "") == "replay_checked") checked.insert(line["id"].get<std::int64_t>());
    EXPECT_EQ(checked.size(), cases.size());
    for (const Case& c : cases) EXPECT_EQ(checked.count(c.id), 1u) << c.what;

    for (const Case& c : cases) {
        const Answer game =
            Send(http, "GET", "/v1/players/" + id + "/games/" + std::to_string(c.id), {}, token);
        ASSERT_EQ(game.status, 200) << c.what;
        EXPECT_EQ(game.body["state"], *c.verdict ? "refused" : "ranked") << c.what << game.body.dump();
        EXPECT_NE(game.body["verdict"].get<std::string>().find(c.verdict), std::string::npos)
            << c.what << game.body.dump();
    }
    // Only the true score is on the board, and its game can be watched.
    const Answer top = Send(http, "GET", "/v1/boards/purrfall.normal/top?count=10", {}, token);
    ASSERT_EQ(top.body["entries"].size(), 1u);
    EXPECT_EQ(top.body["entries"][0]["score"], score);
    const Answer watched = Send(http, "GET", board + "/replay", {}, token);
    ASSERT_EQ(watched.status, 200);
    const std::string kept = gs::DecodeBase64(watched.body["replay"].get<std::string>()).value_or("");
    EXPECT_EQ(kept.size(), replay.size());
    EXPECT_TRUE(kept == replay);
}

INSTANTIATE_TEST_SUITE_P(Backends, VerifiedScores, ::testing::Values("sqlite", "postgresql"));

// Holds the check until the script opens it, so the "checking" state is seen for sure: the embedded
// services' check waits for it; a server's verifier process starts only then.
std::atomic<bool> checkGateOpen{false};
std::function<void()> onGateOpen;
class CheckGate : public Component {
public:
    CheckGate() { RegisterMethod("Open", &CheckGate::Open); }
    void Open() {
        checkGateOpen = true;
        if (onGateOpen) onGateOpen();
    }
};

// The player's games on the embedded services (checked in process) and on a server that checks games
// (checked by a verifier process beside it).
class CheckedGames : public DriverFixture, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        checkGateOpen = false;
        if (GetParam() == "remote") {
            database = services_test::FreshDatabase("sqlite", dir);
            server = std::make_unique<ServerProcess>(
                std::vector<std::string>{"--db", database, "--rate-limit", "0", ServerProcess::CHECKS_GAMES});
            onGateOpen = [this] { verifier = std::thread([this] { verified = VerifyOnce(database); }); };
            return;
        }
        ReplayCheckSettings settings;
        settings.program = PURRFALL_BINARY;
        settings.boards = gs::DefaultBoards();
        SetEmbeddedReplayCheck(
            PURRFALL_VERSION,
            [settings](const gs::PendingReplay& game, const std::atomic<bool>& stop) {
                while (!checkGateOpen && !stop) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                if (stop) return gs::ReplayVerdict{false, true, "stopped"};
                return CheckReplay(settings, game, stop);
            },
            180000);
    }
    void TearDown() override {
        if (verifier.joinable()) verifier.join();
        onGateOpen = nullptr;
        SetEmbeddedReplayCheck("", nullptr, 0);
    }
    std::vector<std::string> Options() const {
        std::vector<std::string> options{"--seed", "3"};
        if (server) options.insert(options.end(), {"--services", server->Url()});
        return options;
    }

    TempDir dir;
    std::string database;
    std::unique_ptr<ServerProcess> server;
    std::thread verifier;
    std::vector<json> verified;
};

TEST_P(CheckedGames, TheResultAndTheLeaderboardReadCheckingUntilTheGamePlaysBackThenTheRank) {
    const ScriptRun run = RunScript(
        std::string(ONE_GAME) +
            "waituntil objects.gameoverRankText1.text == \"Checking your game\" timeout 30\n"
            "click newRecordSkipButton\nwaituntil objects.skipButton.active == true timeout 60\n"
            "expect objects.gameoverRankText1.text == \"Checking your game\"\n"
            "clickfor ShowLeaderBoardUI\n"
            "waituntil objects.leaderboardRow1Name.text == \"You (checking)\" timeout 30\n"
            "expect objects.leaderboardRow1Rank.text == \"...\"\n"
            "expect objects.leaderboardRow2.active == false\n"
            "screenshot " +
            TempPath("checking.png") +
            "\ncall CheckGate.Open\n"
            // The check runs in a process of its own: the panel looks again every second until it is done.
            "waituntil objects.leaderboardRow1Rank.text == \"1\" timeout 36000\n"
            "expect objects.leaderboardRow1Name.text == \"You\"\n"
            "expect objects.leaderboardRow2.active == false\n"
            "screenshot " +
            TempPath("ranked.png") +
            "\nexpect objects.leaderboardRow1Watch.active == true\n"
            // The row's game is fetched and played back to be watched.
            "click leaderboardRow1\nwaituntil watch.requests == 1 timeout 30\n"
            "expect objects.leaderboardStatusText.text == \"\"\n"
            "click leaderboardCloseButton\n"
            "waituntil objects.gameoverRankText1.text contains \"1\" timeout 600\n",
        Options(), [](App& app) { app.GetEngine().CreateObject("CheckGate").AddComponent<CheckGate>(); });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    if (verifier.joinable()) verifier.join();
    if (server) {
        ASSERT_EQ(verified.size(), 2u);  // started, and the one game
        EXPECT_EQ(verified[1]["reproduced"], true) << verified[1].dump();
    }
    // The watched game is the one ranked; it plays in the game's own view, at four times its pace here.
    const std::string watched = DataDir() + "/watched.pfr", shot = TempPath("watching.png");
    Replay game;
    std::string error;
    ASSERT_TRUE(Replay::Decode(ReadAll(watched), game, error)) << error;
    EXPECT_EQ(game.result["ended"], true);
    const std::string command = std::string(PURRFALL_BINARY) + " --headless --watch " + watched +
                                " --frames 600 --watch-speed 4 --watch-screenshot " + shot + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    char line[512] = "";
    const bool said = std::fgets(line, sizeof line, pipe) != nullptr;
    EXPECT_EQ(pclose(pipe), 0);
    ASSERT_TRUE(said);
    EXPECT_EQ(json::parse(line, nullptr, false)["watched"], 2400) << line;
    EXPECT_TRUE(std::filesystem::file_size(shot) > 10000);
    if (const char* keep = std::getenv("PURRFALL_SHOT_DIR"); keep && run.exitCode == 0 && !server) {
        std::filesystem::copy_file(shot, std::string(keep) + "/leaderboard-watching.png",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(TempPath("checking.png"), std::string(keep) + "/leaderboard-checking.png",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(TempPath("ranked.png"), std::string(keep) + "/leaderboard-ranked.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, CheckedGames, ::testing::Values("embedded", "remote"));

}  // namespace
}  // namespace purrfall::test

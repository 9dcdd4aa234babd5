// Replays of real headless games: recorded with --record, played back with --replay on a fresh folder to
// the same state at every check and the same result; a replay whose input or claimed score was changed
// afterwards is refused, naming where it went another way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DriverFixture.h"
#include "app/Replay.h"

namespace purrfall::test {
namespace {

// The tutorial is marked as done before the restart that loads it. The wait for a loaded advert
// relies on the short load delay written in SetUp.
const char* const AT_START =
    "savefile set TutorialCheck bool true\nrestart\n"
    "waituntil objects.startButtonPanel.active == true timeout 8\n"
    "waituntil adverts.loaded == true timeout 5\nwait 1\n";

class Replays : public DriverFixture {
protected:
    // Runs before the test body, so the settings are in the data folder when the first game
    // starts.
    void SetUp() override {
        // Adverts that load and count down quickly, as the advert scenarios have them.
        std::filesystem::create_directories(DataDir());
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before any run reads it.
        std::ofstream(std::filesystem::path(DataDir()) / "config.json")
            << R"({"adverts": {"askConsent": false, "loadDelaySeconds": 0.5, "countdownSeconds": 2}})";
    }

    // Plays the script recording it; returns what it printed.
    std::string Record(const std::string& script, const std::string& replay) {
        const ScriptRun run = RunScript(script, {"--seed", "11", "--record", replay});
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        return run.out;
    }

    // The exit code tells the outcomes apart: 0 for a verified replay, 1 for one that played but
    // was refused, 2 for a file that could not be played.
    struct Verdict {
        int exitCode = -1;
        nlohmann::json line;
        std::string err;
    };
    Verdict Verify(const std::string& replay) {
        // Neither the seed nor the script is passed along, so the game has to come out of the
        // replay file.
        const ScriptRun run = RunCommandLine({"--headless", "--replay", replay});
        // Parsing without exceptions gives a discarded value when the output is not JSON, as may
        // happen with an unreadable replay. Tests of such files look at the exit code and the
        // error text instead of the line.
        Verdict v{run.exitCode, nlohmann::json::parse(run.out, nullptr, false), run.err};
        return v;
    }

    static Replay Load(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        Replay replay;
        std::string error;
        EXPECT_TRUE(Replay::Decode(bytes.str(), replay, error)) << error;
        return replay;
    }
    // Encoding the changed replay again gives a well-formed file, so a refusal comes from playing
    // it and not from decoding it.
    static void Save(const Replay& replay, const std::string& path) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << replay.Encode();
    }

    // The recorded game plays back the same; returns the replay's verdict.
    Verdict ExpectReproduced(const std::string& path, int score) {
        // The score is compared both as played again and as claimed in the file. At least three
        // checks are required, so that the comparison of states along the way has something to
        // compare.
        const Verdict v = Verify(path);
        EXPECT_EQ(v.exitCode, 0) << v.err;
        EXPECT_EQ(v.line["verified"], true) << v.line.dump();
        EXPECT_EQ(v.line["score"], score);
        EXPECT_EQ(v.line["claimed"]["score"], score);
        EXPECT_GE(v.line["checks"].size(), 3u);
        for (const auto& check : v.line["checks"]) EXPECT_EQ(check["same"], true) << check.dump();
        return v;
    }
};

TEST_F(Replays, AnAutoplayedGamePlaysBackTheSameAndATamperedOneIsRefused) {
    const std::string path = TempPath("autoplay.pfr");
    const std::string out = Record(std::string(AT_START) +
                                       "click normalPlayButton\n"
                                       "waituntil controller.gameStartCheck == true timeout 5\n"
                                       "autoplay 90\nwait 3\nprint controller.scoreNumber\n",
                                   path);
    // The score is the script's one print, so the output starts with it.
    const int score = std::stoi(out);
    EXPECT_GT(score, 0);
    const Verdict played = ExpectReproduced(path, score);
    EXPECT_LT(std::filesystem::file_size(path), 16u * 1024) << "a game of a minute and a half is small";
    std::cerr << "replay: " << std::filesystem::file_size(path) << " bytes, " << played.line["frames"]
              << " frames, verified in " << played.line["seconds"] << " s\n";

    // A claimed score that is not the game's.
    Replay forged = Load(path);
    // The inputs are untouched, so the game plays as recorded and just the claim differs. The
    // verdict therefore reports the true score, not the one 1000 higher.
    forged.result["score"] = score + 1000;
    Save(forged, TempPath("forged.pfr"));
    const Verdict claimed = Verify(TempPath("forged.pfr"));
    EXPECT_EQ(claimed.exitCode, 1);
    EXPECT_EQ(claimed.line["verified"], false);
    EXPECT_EQ(claimed.line["score"], score) << "the replay's own game stands";
    EXPECT_NE(claimed.err.find("not the claimed"), std::string::npos) << claimed.err;

    // A drop moved: the game goes another way from the next check on.
    Replay moved = Load(path);
    // 0 stands for not found. The search begins in the middle of the recording, where the game is
    // well under way, and stops at the first frame with the pointer down.
    std::size_t press = 0;
    for (std::size_t i = moved.frames.size() / 2; i < moved.frames.size() && !press; ++i)
        if (moved.frames[i].input.bits & Input::Snapshot::POINTER_DOWN) press = i;
    ASSERT_GT(press, 0u);
    // Shifts the press and the three frames after it. If the press is at frame 3000, frames 3000
    // to 3003 move by 90.
    for (std::size_t i = press; i < press + 4; ++i) moved.frames[i].input.pointer.x += 90.0f;
    Save(moved, TempPath("moved.pfr"));
    const Verdict diverged = Verify(TempPath("moved.pfr"));
    EXPECT_EQ(diverged.exitCode, 1);
    EXPECT_EQ(diverged.line["verified"], false);
    ASSERT_TRUE(diverged.line.contains("firstDivergence")) << diverged.line.dump();
    // States are compared at checks, not at each frame, so the difference is reported at a later
    // frame than the changed press.
    EXPECT_GT(diverged.line["firstDivergence"].get<std::uint64_t>(), press);
    EXPECT_NE(diverged.err.find("went another way at frame"), std::string::npos) << diverged.err;
}

// Drops, keys, an item, the shop and an advert go into one recording. The advert's reward does not
// follow from input alone, so it is recorded as an outcome and handed back in playback.
TEST_F(Replays, AGameWithAnItemAndAnAdvertsRewardPlaysBackTheSame) {
    const std::string path = TempPath("scripted.pfr");
    const std::string out = Record(std::string(AT_START) + R"(click normalPlayButton
waituntil controller.gameStartCheck == true timeout 5
drop 440
wait 1.5
drop -200
wait 1.5
drop 100
wait 1.5
click item3Button
click item3CoverButton
waituntil items.running == 0 timeout 3
clickfor InGameShopPanelButton
wait 0.6
click ADCoinButton
waituntil houseAd.finished == true timeout 3
click houseAdCloseButton
waituntil objects.purchaseSuccessOKButton.active == true timeout 10
click purchaseSuccessOKButton
click ingameShopCloseButton
wait 0.5
key left
key left
key space
wait 1.5
autoplay 20
print controller.scoreNumber
print controller.item3Number
print controller.coinNumber
)",
                                   path);
    std::istringstream printed(out);
    int score = 0, wands = 0, coins = 0;
    // Reads the three prints in the script's order; the line breaks between them count as blanks.
    printed >> score >> wands >> coins;
    const Verdict v = ExpectReproduced(path, score);
    EXPECT_EQ(v.line["outcomes"], 1) << "the advert's reward, in its frame";
    EXPECT_EQ(v.line["claimed"]["coins"], coins) << "the advert's reward is part of the game";
    // Items are listed from 0, so item3 is at index 2.
    EXPECT_EQ(v.line["claimed"]["items"][2], wands);
}

TEST_F(Replays, WhatIsNoReplayIsRefusedPlainly) {
    std::ofstream(TempPath("garbage.pfr")) << "not a replay at all";
    // Exit code 2 keeps a file that is no replay apart from a replay whose game did not match,
    // which gives 1.
    const Verdict garbage = Verify(TempPath("garbage.pfr"));
    EXPECT_EQ(garbage.exitCode, 2);
    EXPECT_NE(garbage.err.find("is no replay"), std::string::npos) << garbage.err;
    // A replay cut anywhere is refused, never played.
    const std::string path = TempPath("short.pfr");
    Record(std::string(AT_START) + "wait 2\n", path);
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    const std::string whole = bytes.str();
    // Cuts after three bytes, after a third, and just before the last byte. The last one shows
    // that even a single missing byte is noticed.
    for (std::size_t cut : {std::size_t(3), whole.size() / 3, whole.size() - 1}) {
        Replay replay;
        std::string error;
        EXPECT_FALSE(Replay::Decode(whole.substr(0, cut), replay, error)) << cut;
        EXPECT_FALSE(error.empty());
    }
    // A file that does not exist ends with the same code as one that cannot be decoded.
    EXPECT_EQ(Verify(TempPath("missing.pfr")).exitCode, 2);
}

}  // namespace
}  // namespace purrfall::test

// The save data under fault injection: the first launch, a statistics write and a purchase, each run once
// for every call the game makes into the file layer, with that one call failing (full, I/O error,
// read-only) or the process killed there; then the game is launched again. Whatever the index, no value
// the player had is lower, nothing is half-written, and the first-install values are complete.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string_view>

#include "DriverFixture.h"
#include "GameParts.h"
#include "StorageFixture.h"
#include "app/App.h"
#include "app/GameStart.h"
#include "economy/ResourceController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "persistence/StatisticsController.h"
#include "shared/SaveDataStore.h"
#include "storage/SaveBatch.h"
#include "storage/SaveFile.h"
#include "storage/SettingsStore.h"

namespace purrfall::test {
namespace {

// Numbers every call; the chosen one fails (a failing write first writes half, as a filling disk does)
// or kills the process on the spot.
class FaultLayer : public FileLayer {
public:
    enum class Mode { Count, Fail, Kill };
    Mode mode = Mode::Count;
    int target = -1;
    int error = EIO;
    int calls = 0;

    int Open(const char* path, int flags, mode_t m) override {
        return Hit() ? -1 : FileLayer::Open(path, flags, m);
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        const int index = calls;
        if (!Hit(false)) return FileLayer::Write(fd, data, size);
        if (size > 1) FileLayer::Write(fd, data, size / 2);
        Strike(index);
        return -1;
    }
    int Fsync(int fd) override {
        if (Hit()) return -1;
        ++fsyncs;
        return FileLayer::Fsync(fd);
    }
    int fsyncs = 0;
    int Close(int fd) override {
        if (!Hit()) return FileLayer::Close(fd);
        FileLayer::Close(fd);  // a failed close still frees the descriptor
        return -1;
    }
    int Rename(const char* from, const char* to) override {
        if (Hit()) return -1;
        const int renamed = FileLayer::Rename(from, to);
        if (renamed == 0 && std::string_view(to).ends_with(SaveFile::FILE_NAME)) {
            // What the save holds the moment each replacement lands.
            ++saveReplacements;
            if (firstReplacementTutorial.empty())
                firstReplacementTutorial =
                    SaveFile(std::filesystem::path(to).parent_path()).KeyExists("TutorialCheck") ? "complete"
                                                                                                 : "partial";
        }
        return renamed;
    }
    int saveReplacements = 0;
    std::string firstReplacementTutorial;
    int Unlink(const char* path) override { return Hit() ? -1 : FileLayer::Unlink(path); }

private:
    // True when this call is the one; strike decides whether it dies here or the caller does it.
    bool Hit(bool strike = true) {
        const int index = calls++;
        if (mode == Mode::Count || index != target) return false;
        if (strike) Strike(index);
        return true;
    }
    void Strike(int) {
        if (mode == Mode::Kill) ::kill(::getpid(), SIGKILL);
        errno = error;
    }
};

// What a scenario does in the game: a purchase as the shop makes it, or the statistics of a game's end.
class FaultProbe : public Component {
public:
    FaultProbe() {
        RegisterMethod("Buy", &FaultProbe::Buy);
        RegisterMethod("EndGame", &FaultProbe::EndGame);
    }
    void Buy(int items) {
        GameData& c = test::Data(GetEngine());
        ResourceController::instance->CoinManager(-150);
        ResourceController::instance->ItemManager(1, items);
        SaveBatch purchase;
        purchase.WriteInt("CoinNumber", c.wallet.coinNumber).WriteInt("Item1Number", c.wallet.itemNumber[0]);
        SaveDataStore::Of(GetEngine()).WriteBatch(purchase);
    }
    void EndGame(int score) {
        GameData& c = test::Data(GetEngine());
        c.play.gameModeNumber = GameMode::Normal;
        c.play.gameoverCause = GameOverCause::Ended;
        c.play.scoreNumber = score;
        c.play.playTime = 60.0f;
        c.Object().GetComponent<StatisticsController>()->UpdateStatistics();
    }
};

using Values = std::map<std::string, int>;

class SaveFault : public DriverFixture {
protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override {
        GameStart::UseFileLayer(nullptr);
        Log::SetEcho(true);
    }

    ScriptRun Launch(const std::string& script) {
        return RunScript(script, {"--seed", "3"}, [](App& app) {
            app.GetEngine().CreateObject("faultProbe").AddComponent<FaultProbe>();
        });
    }

    // Snapshot and restore of the data folder, so every index starts from the same files.
    void Keep() {
        std::filesystem::remove_all(TempPath("kept"));
        std::filesystem::copy(DataDir(), TempPath("kept"), std::filesystem::copy_options::recursive);
    }
    void Restore() {
        std::filesystem::remove_all(DataDir());
        if (std::filesystem::exists(TempPath("kept")))
            std::filesystem::copy(TempPath("kept"), DataDir(), std::filesystem::copy_options::recursive);
        else
            std::filesystem::create_directories(DataDir());
    }

    // Runs the action once per call it makes into the file layer, failing or killing at that call, then
    // launches again and hands the save to check. Returns the number of calls.
    int EveryIndex(const std::string& action, FaultLayer::Mode mode, const std::function<void(int)>& check) {
        FaultLayer counter;
        Restore();
        GameStart::UseFileLayer(&counter);
        EXPECT_EQ(Launch(action).exitCode, 0);
        GameStart::UseFileLayer(nullptr);
        const int calls = counter.calls;
        EXPECT_GT(calls, 0);
        std::cout << (mode == FaultLayer::Mode::Kill ? "killed" : "failed") << " at each of " << calls
                  << " calls into the file layer" << std::endl;
        const int errors[] = {ENOSPC, EIO, EROFS, EACCES};
        for (int index = 0; index < calls; ++index) {
            SCOPED_TRACE("call " + std::to_string(index) + " of " + std::to_string(calls));
            Restore();
            FaultLayer layer;
            layer.mode = mode;
            layer.target = index;
            layer.error = errors[index % 4];
            if (mode == FaultLayer::Mode::Kill) {
                const pid_t child = fork();
                if (child == 0) {
                    GameStart::UseFileLayer(&layer);
                    Launch(action);
                    _exit(0);
                }
                int status = 0;
                waitpid(child, &status, 0);
                // A run may make a call or two fewer than the counted one (a write that depends on the
                // clock); past its last call the kill is not reached and the run ends as usual.
                EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
                            (WIFEXITED(status) && WEXITSTATUS(status) == 0 && index >= calls - 8));
            } else {
                GameStart::UseFileLayer(&layer);
                const ScriptRun run = Launch(action);
                GameStart::UseFileLayer(nullptr);
                EXPECT_EQ(run.exitCode, 0) << "the game goes on after a failed write\n" << run.err;
            }
            const ScriptRun again = Launch("frames 2\n");
            EXPECT_EQ(again.exitCode, 0) << again.err;
            SaveFile save(DataDir());
            EXPECT_TRUE(save.FileSound()) << "nothing half-written";
            EXPECT_EQ(TemporaryFilesIn(DataDir()), 0);
            check(index);
            if (HasFatalFailure() || ::testing::Test::HasFailure()) return calls;
        }
        return calls;
    }

    Values Read(const std::vector<std::string>& keys) const {
        SaveFile save(DataDir());
        Values values;
        for (const std::string& key : keys) values[key] = save.ReadIntOr(key, -1);
        return values;
    }
    void ExpectFirstInstall() const {
        SaveFile save(DataDir());
        const Values expected = {{"CoinNumber", 200},  {"Item1Number", 5},   {"Item4Number", 5},
                                 {"TopScore_S", 3600}, {"MaxBallNumber", 4}, {"ADCoinNumber", 5},
                                 {"RatingCheck", 0},   {"PlayNumber_N", 0}};
        for (const auto& [key, value] : expected) EXPECT_EQ(save.ReadIntOr(key, -1), value) << key;
        for (const char* key : {"RankNumber_N", "RankNumber_H", "RankNumber_M", "RankNumber_S"})
            EXPECT_EQ(save.ReadFloatOr(key, -1), 100.0f) << key;
        EXPECT_TRUE(save.KeyExists("TutorialCheck"));
        EXPECT_TRUE(save.KeyExists("ResetTime"));
        EXPECT_EQ(save.ReadIntOr("SoundSetting", -1), 1);
        EXPECT_EQ(save.ReadIntOr("EffectSetting", -1), 1);
        EXPECT_TRUE(save.ReadBoolOr("CatSoundSetting", false));
        EXPECT_EQ(save.ReadIntGrid("CatAcc4Data").Rows(), 11);
    }
    // A first launch and a clean second one: the save and its backup in place.
    void Installed(const std::string& edits) {
        Restore();
        ASSERT_EQ(Launch("frames 2\n" + edits + "restart\nframes 2\n").exitCode, 0);
        Keep();
    }
};

// The first install lands whole with its first replacement of the save (the last key is there too), and a
// game's statistics and record are one replacement.
TEST_F(SaveFault, TheFirstInstallAndAGamesStatisticsAreOneWriteEach) {
    FaultLayer first;
    GameStart::UseFileLayer(&first);
    ASSERT_EQ(Launch("frames 2\n").exitCode, 0);
    GameStart::UseFileLayer(nullptr);
    EXPECT_EQ(first.firstReplacementTutorial, "complete");
    EXPECT_EQ(first.saveReplacements, 1) << "the sound switches come with the first install, not after it";
    FaultLayer game;
    GameStart::UseFileLayer(&game);
    ASSERT_EQ(Launch("frames 2\ncall FaultProbe.EndGame 500\nframes 2\napp background\nframes 1\n").exitCode,
              0);
    GameStart::UseFileLayer(nullptr);
    EXPECT_EQ(game.saveReplacements, 1);
    std::cout << "fsyncs: first launch " << first.fsyncs << ", a later launch with one game's statistics and "
              << "a backup " << game.fsyncs << std::endl;
}

TEST_F(SaveFault, FirstLaunchFailingAtEveryCall) {
    EveryIndex("frames 2\n", FaultLayer::Mode::Fail, [&](int) { ExpectFirstInstall(); });
}

TEST_F(SaveFault, FirstLaunchKilledAtEveryCall) {
    EveryIndex("frames 2\n", FaultLayer::Mode::Kill, [&](int) { ExpectFirstInstall(); });
}

// The statistics of a game and its record are one unit: after any fault they are all old or all new.
void ExpectOldOrNewStatistics(const Values& v) {
    const bool before = v.at("PlayNumber_N") == 3 && v.at("TopScore_N") == 400 && v.at("LastScore_N") == 0;
    const bool after = v.at("PlayNumber_N") == 4 && v.at("TopScore_N") == 500 && v.at("LastScore_N") == 500;
    EXPECT_TRUE(before || after) << "PlayNumber_N " << v.at("PlayNumber_N") << ", TopScore_N "
                                 << v.at("TopScore_N") << ", LastScore_N " << v.at("LastScore_N");
    EXPECT_EQ(v.at("CoinNumber"), 200);
}

TEST_F(SaveFault, StatisticsWriteFailingOrKilledAtEveryCall) {
    Installed("savefile set PlayNumber_N int 3\nsavefile set TopScore_N int 400\n");
    const std::vector<std::string> keys = {"PlayNumber_N", "TopScore_N", "LastScore_N", "CoinNumber"};
    for (FaultLayer::Mode mode : {FaultLayer::Mode::Fail, FaultLayer::Mode::Kill})
        EveryIndex("frames 2\ncall FaultProbe.EndGame 500\nframes 2\n", mode,
                   [&](int) { ExpectOldOrNewStatistics(Read(keys)); });
}

TEST_F(SaveFault, PurchaseFailingOrKilledAtEveryCall) {
    Installed("");
    for (FaultLayer::Mode mode : {FaultLayer::Mode::Fail, FaultLayer::Mode::Kill})
        EveryIndex("frames 2\ncall FaultProbe.Buy 3\nframes 2\n", mode, [&](int) {
            const Values v = Read({"CoinNumber", "Item1Number", "TopScore_S"});
            const bool before = v.at("CoinNumber") == 200 && v.at("Item1Number") == 5;
            const bool after = v.at("CoinNumber") == 50 && v.at("Item1Number") == 8;
            EXPECT_TRUE(before || after)
                << "coins " << v.at("CoinNumber") << ", items " << v.at("Item1Number");
            EXPECT_EQ(v.at("TopScore_S"), 3600);
        });
}

// A settings store with one damaged entry heals at the next launch (the damaged store kept aside first):
// failing or killed at any call of that, the player's language and install mark are never lost.
TEST_F(SaveFault, ADamagedSettingsStoreHealingFailingOrKilledAtEveryCall) {
    Installed("");
    const std::filesystem::path store = std::filesystem::path(DataDir()) / SettingsStore::FILE_NAME;
    nlohmann::json settings = nlohmann::json::parse(std::ifstream(store));
    settings["language"]["value"] = "ja";
    settings["CloudSave"]["value"] = "0";  // an int stored as a string
    std::ofstream(store, std::ios::trunc) << settings.dump();
    Keep();
    auto kept = [&](int) {
        const SettingsStore healed(DataDir());
        EXPECT_EQ(healed.GetString("language", ""), "ja");
        EXPECT_EQ(healed.GetInt("Installed", 0), 1);
        EXPECT_EQ(healed.GetInt("CloudSave", -1), 0) << "the damaged entry takes its start value";
    };
    for (FaultLayer::Mode mode : {FaultLayer::Mode::Fail, FaultLayer::Mode::Kill})
        EveryIndex("frames 2\n", mode, kept);
}

}  // namespace
}  // namespace purrfall::test

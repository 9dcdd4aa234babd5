// The game's core played headless through the driver: first launch and the save data load (migrations,
// the backup, a full storage), the wallet's counters, the sound manager's channels and the opening.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "DriverFixture.h"
#include "app/App.h"
#include "economy/ResourceController.h"
#include "game/GameControllerObject.h"
#include "game/GameData.h"
#include "game/SceneRefs.h"
#include "shared/SaveDataStore.h"
#include "storage/FileLayer.h"
#include "storage/SettingsStore.h"

namespace purrfall::test {
namespace {

class GameCore : public DriverFixture {
protected:
    // Runs the script and fails the test, with everything the run printed, unless it exits 0.
    ScriptRun Play(const std::string& script, const std::vector<std::string>& options = {},
                   AppStartHook hook = {}) {
        ScriptRun run = RunScript(script, options, std::move(hook));
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        return run;
    }
    std::filesystem::path SavePath() const { return std::filesystem::path(DataDir()) / "SaveFile.es3"; }
    static std::string Slurp(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::filesystem::path BackupPath() const { return std::filesystem::path(DataDir()) / "SaveFile.es3.bac"; }

    // Edits the save file's text behind the game's back: the keys of edit replace or (null) remove.
    void EditSave(const nlohmann::json& edit) const {
        std::ifstream in(SavePath());
        nlohmann::json save = nlohmann::json::parse(in);
        for (auto& [key, value] : edit.items()) {
            if (value.is_null())
                save.erase(key);
            else
                save[key] = value;
        }
        std::ofstream(SavePath()) << save.dump();
    }
};

TEST_F(GameCore, FirstLaunchWritesTheFirstInstallValuesAndALaterLaunchReadsThem) {
    Play(R"(frames 2
expect controller.firstInstallCheck == true
expect settings.Installed == 1
expect settings.CloudSave == 0
expect savefile.CoinNumber == 200
expect savefile.Item1Number == 5
expect savefile.Item4Number == 5
expect savefile.TopScore_S == 3600
expect savefile.RankNumber_N == 100
expect savefile.RankNumber_S == 100
expect savefile.MaxBallNumber == 4
expect savefile.ADCoinNumber == 5
expect savefile.GuidelineSetting == true
expect savefile.TutorialCheck == false
expect savefile.ResetTime == "2026-12-29 08:00:00"
expect controller.coinNumber == 200
expect controller.rankNumber_m == 100
savefile set CoinNumber int 777
restart
frames 2
expect controller.firstInstallCheck == false
expect controller.coinNumber == 777
expect controller.item2Number == 5
expect controller.bestTimeNumber_s == 3600
)",
         {"--clock", "2026-12-29 08:00:00"});
}

TEST_F(GameCore, LanguageComesFromTheDeviceOnceAndAnUnknownStoredCodeMeansEnglish) {
    Play("frames 1\nexpect settings.language == \"ja\"\nexpect controller.languageCode == \"ja\"\n",
         {"--lang", "ja"});
    {
        SettingsStore settings(DataDir());
        settings.SetString("language", "xx");
        settings.Flush();
    }
    const ScriptRun run = Play(
        "frames 1\nexpect controller.languageCode == \"xx\"\nexpect settings.language == \"xx\"\n"
        "print objects.normalModeTitle.text\n",
        {"--lang", "ko"});
    EXPECT_NE(run.out.find("Normal Mode"), std::string::npos) << run.out;
}

TEST_F(GameCore, OldSavesAreMigrated) {
    Play("frames 1\n");
    // A save from before the min and score modes, with a stale best time, and from before background colours.
    EditSave({{"PlayOpenCheck_H", nullptr},
              {"PlayOpenCheck_M", nullptr},
              {"PlayOpenCheck_S", nullptr},
              {"PlayNumber_M", nullptr},
              {"TopScore_M", nullptr},
              {"RankNumber_M", nullptr},
              {"RankNumber_S", {{"type", "float"}, {"value", 7.5}}},
              {"TopScore_S", {{"type", "int"}, {"value", 95}}},
              {"BackgroundPickNumber", nullptr},
              {"BackgroundColorData", nullptr},
              {"BackgroundData", {{"type", "intArray"}, {"value", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}}}}});
    Play(R"(frames 1
expect savefile.PlayOpenCheck_H == false
expect savefile.PlayOpenCheck_S == false
expect savefile.PlayNumber_M == 0
expect savefile.TopScore_M == 0
expect savefile.TopScore_S == 3600
expect savefile.RankNumber_M == 100
expect savefile.RankNumber_S == 100
expect controller.rankNumber_s == 100
expect controller.bestTimeNumber_s == 3600
expect savefile.BackgroundPickNumber == 0
expect savefile.BackgroundData == [0, 0, 0, 0, 0, 0, 0, 0, 0, 0]
expect controller.backgroundPickNumber == 0
expect controller.backgroundData.0 == 0
expect controller.coinNumber == 200
)");
}

TEST_F(GameCore, SmallerAccessoryGridsAreAdoptedAndLargerOnesRejected) {
    Play("frames 1\n");
    nlohmann::json narrow = nlohmann::json::array();
    for (int r = 0; r < 11; ++r) {
        nlohmann::json row = nlohmann::json::array();
        for (int c = 0; c < 15; ++c) row.push_back(c == 3 ? 1 : 0);
        narrow.push_back(row);
    }
    EditSave({{"CatAcc1Data", {{"type", "intGrid"}, {"value", narrow}}}});
    const ScriptRun run = Play(R"(frames 1
expect controller.catAcc1Data.0.3 == 1
expect controller.catAcc1Data.10.3 == 1
expect controller.catAcc1Data.10.20 == 0
print controller.catAcc1Data.0
)");
    EXPECT_NE(run.out.find("[0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]"), std::string::npos) << run.out;
}

// A damaged key costs that key alone: it takes its first-install value (a count its nearest valid value),
// the load goes on past it, and the healed save is written back once.
TEST_F(GameCore, AnIncompleteOrOutOfRangeSaveHealsKeyByKey) {
    Play("frames 1\n");
    nlohmann::json shortGrid = nlohmann::json::array();
    for (int r = 0; r < 5; ++r) shortGrid.push_back(nlohmann::json::array({1, 2}));
    EditSave({{"RatingCheck", nullptr},
              {"CoinNumber", {{"type", "int"}, {"value", -2147483647}}},
              {"Item2Number", {{"type", "int"}, {"value", -3}}},
              {"Item3Number", {{"type", "money"}, {"value", 9}}},
              {"MaxBallNumber", {{"type", "int"}, {"value", 99}}},
              {"ADCoinNumber", {{"type", "int"}, {"value", -5}}},
              {"TopScore_N", {{"type", "int"}, {"value", 461}}},
              {"RankNumber_H", {{"type", "float"}, {"value", "NaN"}}},
              {"CatAcc1Data", {{"type", "intGrid"}, {"value", shortGrid}}},
              {"GuidelineSetting", {{"type", "bool"}, {"value", false}}},
              {"BackgroundData", {{"type", "intArray"}, {"value", nlohmann::json::array()}}},
              {"ResetTime", {{"type", "string"}, {"value", "2026-13-45 99:00:00"}}},
              {"SoundSetting", {{"type", "int"}, {"value", 7}}},
              {"TutorialCheck", {{"type", "bool"}, {"value", true}}}});
    const ScriptRun run = Play(R"(frames 2
expect savefile.BackgroundData.length == 10
expect savefile.SoundSetting == 0
expect sound.soundStatus == 0
expect savefile.ResetTime != "2026-13-45 99:00:00"
expect controller.coinNumber == 0
expect controller.item2Number == 0
expect controller.item3Number == 5
expect controller.maxBallNumber == 10
expect controller.adCoinNumber == 0
expect controller.bestScoreNumber_n == 461
expect controller.rankNumber_h == 100
expect controller.catAcc1Data.0.0 == 0
expect controller.guideLineActiveCheck == false
expect controller.tutorialCheck == true
expect controller.ratingNumber == 0
expect savefile.RatingCheck == 0
expect savefile.CoinNumber == 0
expect savefile.Item3Number == 5
expect savefile.TopScore_N == 461
wait 6
expect objects.startButtonPanel.active == true
)");
    EXPECT_NE(run.err.find("\"RatingCheck\" was missing"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\"MaxBallNumber\" was 99 is out of range"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\"ResetTime\" was \"2026-13-45 99:00:00\", no date"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("\"BackgroundData\" was an array of 0"), std::string::npos) << run.err;
}

// The healed save was not a clean load, so it never becomes the backup; the next, clean launch backs up.
TEST_F(GameCore, OnlyACleanLoadIsBackedUp) {
    // The quit at the end backs up this good save.
    Play("frames 1\nsavefile set TopScore_N int 123\nrestart\nframes 1\n");
    auto backedUpBest = [&] { return nlohmann::json::parse(Slurp(BackupPath()))["TopScore_N"]["value"]; };
    ASSERT_EQ(backedUpBest(), 123);
    EditSave({{"TopScore_N", nullptr}});
    Play("frames 1\nexpect savefile.TopScore_N == 0\napp background\nframes 1\n");
    EXPECT_EQ(backedUpBest(), 123) << "the healed save is not backed up";
    Play("frames 1\napp background\nframes 1\n");
    EXPECT_EQ(backedUpBest(), 0) << "once it loads cleanly, it is";
}

// A file that cannot be read at all is kept aside and its backup stands in (and stays the backup).
TEST_F(GameCore, AnUnreadableSaveGivesWayToItsBackup) {
    Play("frames 1\nsavefile set TopScore_N int 492\nrestart\nframes 1\n");
    ASSERT_TRUE(std::filesystem::exists(BackupPath()));
    std::ofstream(SavePath()) << "this is not a save file";
    Play("frames 2\nexpect controller.bestScoreNumber_n == 492\nexpect savefile.TopScore_N == 492\n");
    EXPECT_TRUE(std::filesystem::exists(BackupPath()));
    ASSERT_EQ(SaveFile(DataDir()).DamagedCopies().size(), 1u);
    EXPECT_EQ(Slurp(SaveFile(DataDir()).DamagedCopies().front()), "this is not a save file");
    // A save gone altogether comes back from the backup too, instead of a first install.
    std::filesystem::remove(SavePath());
    Play(
        "frames 2\nexpect controller.bestScoreNumber_n == 492\nexpect controller.firstInstallCheck == "
        "false\n");
}

TEST_F(GameCore, AnUnreadableSaveWithoutABackupStartsAsAFirstInstall) {
    Play("frames 1\n");
    std::filesystem::remove(BackupPath());
    std::ofstream(SavePath()) << "this is not a save file";
    Play(
        "frames 2\nexpect controller.coinNumber == 200\nexpect controller.item4Number == 5\n"
        "expect savefile.CoinNumber == 200\nexpect savefile.RankNumber_N == 100\n"
        "expect controller.bestTimeNumber_s == 3600\nwait 6\nexpect objects.startButtonPanel.active == "
        "true\n");
    ASSERT_EQ(SaveFile(DataDir()).DamagedCopies().size(), 1u);
    EXPECT_EQ(Slurp(SaveFile(DataDir()).DamagedCopies().front()), "this is not a save file");
}

// Storage that refuses every write as full, as a device out of space does.
class FullStorage : public FileLayer {
public:
    ssize_t Write(int, const void*, std::size_t) override {
        errno = ENOSPC;
        return -1;
    }
};

TEST_F(GameCore, AFullStorageShowsTheNoticeAndTheGameGoesOnWithTheNewValue) {
    Play("frames 1\n");
    FullStorage full;
    const std::string dataDir = DataDir();
    Play(R"(frames 2
expect objects.diskFullPanel.active == false
call SoundManager.SoundOnOffButton
expect objects.diskFullPanel.active == true
expect sound.soundStatus == 0
expect sound.music.mute == true
expect savefile.SoundSetting == 1
click diskFullPanelOkButton
frames 2
expect objects.diskFullPanel.active == false
)",
         {}, [&](App& app) { SaveDataStore::Of(app.GetEngine()).Open(dataDir, full); });
}

TEST_F(GameCore, CoinChangesStoreAtOnceWhileTheHeaderCountsUp) {
    const ScriptRun run = Play(R"(wait 6
expect objects.headerCoinText.text == "200"
call ResourceController.CoinManager 100
frames 3
call ResourceController.CoinManager 50
expect controller.coinNumber == 350
frames 1
print objects.headerCoinText.text
frames 40
expect objects.headerCoinText.text == "350"
)");
    // The second count starts from where the first was going, not from where its label had got to.
    const auto at = run.out.rfind('"');
    const int shown = std::stoi(run.out.substr(run.out.rfind('"', at - 1) + 1));
    EXPECT_GE(shown, 300);
    EXPECT_LT(shown, 350);
}

TEST_F(GameCore, ItemLabelsFollowTheirCounts) {
    struct Case {
        int count;
        const char* badge;
        const char* other;
    };
    for (const Case& c :
         {Case{0, "+", "0"}, Case{1, "1", "1"}, Case{99, "99", "99"}, Case{100, "99+", "99+"}}) {
        EXPECT_EQ(ResourceController::ItemBadgeText(c.count), c.badge) << c.count;
        EXPECT_EQ(ResourceController::ItemLabelText(c.count), c.other) << c.count;
    }
}

TEST_F(GameCore, SoundSettingsMuteTheirChannelsOnlyAndAreRemembered) {
    Play(R"(frames 2
expect savefile.SoundSetting == 1
expect savefile.EffectSetting == 1
expect savefile.CatSoundSetting == true
call SoundManager.EffectOnOffButton
expect sound.channel1.mute == true
expect sound.channel2.mute == true
expect sound.channel3.mute == false
expect sound.music.mute == false
expect objects.effectButtonXImage.active == false
call SoundManager.SoundOnOffButton
expect sound.music.mute == true
expect sound.backgroundEffect.mute == false
call SoundManager.CatsoundOnOffButton
expect sound.channel3.mute == true
expect savefile.EffectSetting == 0
expect savefile.CatSoundSetting == false
restart
frames 2
expect sound.effectStatus == 0
expect sound.soundStatus == 0
expect sound.catsoundStatus == false
expect sound.channel1.mute == true
)");
    // A stored int other than 1 counts as off and is stored as off; a switch of another kind is on.
    Play(
        "savefile set SoundSetting int 1\nsavefile set EffectSetting int 7\n"
        "savefile set CatSoundSetting string \"yes\"\nrestart\nframes 2\n"
        "expect sound.effectStatus == 0\nexpect sound.soundStatus == 1\nexpect sound.catsoundStatus == true\n"
        "expect savefile.EffectSetting == 0\nexpect savefile.CatSoundSetting == true\n");
}

TEST_F(GameCore, TheOpeningPlaysItsCuesAndRestsOnTheStartPanel) {
    Play(R"(frames 6
expect sound.channel1.clip == "sounds/logo.wav"
expect objects.logoPanel.active == true
waituntil objects.logoPanel.active == false timeout 3
frames 2
expect sound.channel1.clip == "sounds/pop.wav"
waituntil sound.music.clip == "music/bgm0_start.ogg" timeout 3
expect sound.music.loop == true
expect objects.titlePanel.active == false
frames 40
expect sound.music.volume == 0.55
waituntil objects.startButtonPanel.active == true timeout 3
expect gameTime > 4.8
expect gameTime < 5.0
expect objects.mainHeaderPanel.active == true
frames 60
expect objects.normalButton.scale == 1
expect objects.scoreShadowButton.scale == 1
expect objects.normalModeInnerPanel.active == true
expect objects.speedModeInnerPanel.active == false
expect objects.speedButton.alpha > 0.9
)");
}

// The clocks of the per-frame loop, driven from a game state set before the first frame.
class Clocks : public GameCore {
protected:
    AppStartHook Set(std::function<void(GameData&)> set) {
        return [set](App& app) {
            GameData* data = GameControllerPart<GameData>(app.GetEngine());
            ASSERT_NE(data, nullptr);
            set(*data);
        };
    }
};

TEST_F(Clocks, MinModeEndsOnTheFirstFrameBelowZero) {
    // Frames of 16 2/3 ms: 60 frames bring the clock to exactly 0, still running; the 61st takes it below
    // zero and the 62nd ends the game.
    Play(R"(frames 61
expect controller.gameStartCheck == true
expect controller.gameoverCause == 0
expect objects.leftTimeText3.text == "0:00"
frames 1
expect controller.gameStartCheck == false
expect controller.gameoverCause == 1
expect objects.leftTimeText3.text == "0:00"
)",
         {}, Set([](GameData& c) {
             c.play.gameModeNumber = GameMode::Min;
             c.play.leftTime = Clock(1000);
             c.play.gameStartCheck = true;
         }));
}

// Five minutes of real frames, at 60 Hz and at an uneven rate (a slow frame now and then, a fast monitor's
// short ones): the min-mode clock falls below zero on the first frame past 300 s, the game ends on the
// frame after, and the score-mode clock has counted the same real time to the millisecond.
TEST_F(Clocks, FiveMinutesOfRealFramesEndTheMinModeAtFiveMinutes) {
    struct Case {
        const char* name;
        std::vector<double> pattern;  // frame lengths in seconds, repeated
    };
    const std::vector<Case> cases = {
        {"60 Hz", {1.0 / 60.0}},
        {"uneven", {1.0 / 144.0, 0.0213, 1.0 / 60.0, 0.0371, 0.0049, 1.0 / 30.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options options;
        options.headless = true;
        options.dataDir = TempPath(std::string("data-") + c.name);
        App app(options);
        GameData& game = *GameControllerPart<GameData>(app.GetEngine());
        game.play.gameModeNumber = GameMode::Min;
        game.play.leftTime = Clock(game.rules.minModeTime * 1000);
        game.play.gameStartCheck = true;
        double real = 0.0, belowZeroAt = -1.0, endedAt = -1.0, lastFrame = 0.0;
        for (std::size_t i = 0; endedAt < 0.0 && real < 310.0; ++i) {
            lastFrame = c.pattern[i % c.pattern.size()];
            app.StepFrame(lastFrame, false);
            real += double(float(lastFrame));  // the engine counts frames in float seconds
            if (belowZeroAt < 0.0 && game.play.leftTime < Clock(0)) belowZeroAt = real;
            if (!game.play.gameStartCheck) endedAt = real;
        }
        EXPECT_GT(belowZeroAt, 300.0);
        EXPECT_LE(belowZeroAt, 300.0 + lastFrame + 0.04);
        EXPECT_EQ(game.play.gameoverCause, GameOverCause::Ended);
        EXPECT_GT(endedAt, belowZeroAt);
        // Whole milliseconds carried over: the played time is the real time, rounded down to the ms.
        EXPECT_NEAR(game.play.playTime, endedAt, 0.002);
    }
}

TEST_F(Clocks, ScoreModeStopsAtTheHour) {
    Play(
        "frames 1\nexpect controller.gameoverCause == 1\nexpect objects.ingameScoreText2.text == \"59:59\"\n",
        {}, Set([](GameData& c) {
            c.play.gameModeNumber = GameMode::Score;
            c.play.playTime = 3599.99f;
            c.play.gameStartCheck = true;
        }));
    Play("frames 1\nexpect objects.ingameScoreText1.text == \"1:35\"\nexpect controller.gameoverCause == 0\n",
         {}, Set([](GameData& c) {
             c.play.gameModeNumber = GameMode::Score;
             c.play.playTime = 95.6f;
             c.play.gameStartCheck = true;
         }));
}

TEST_F(Clocks, SpeedModeDigitCountsDownAndTheClockEndsTheGameAtZero) {
    // Frames of 16 2/3 ms from 2.5 s: "3" down to 2.0 s (frame 30), "2" to 1.5 s (frame 60), "1" to 1.0 s
    // (frame 90), then "0" until the clock reaches 0 on frame 150, exactly 2.5 s, which ends the game.
    Play(R"(frames 1
expect objects.leftTimeText2.text == "3"
frames 29
expect objects.leftTimeText2.text == "3"
frames 1
expect objects.leftTimeText2.text == "2"
frames 29
expect objects.leftTimeText2.text == "2"
frames 1
expect objects.leftTimeText2.text == "1"
frames 30
expect objects.leftTimeText2.text == "0"
frames 58
expect controller.gameStartCheck == true
expect objects.leftTimeText2.text == "0"
frames 1
expect controller.gameStartCheck == false
expect controller.gameoverCause == 2
)",
         {}, Set([](GameData& c) {
             c.play.gameModeNumber = GameMode::Speed;
             c.play.leftTime = Clock(2500);
             c.play.speedModeBallDropCheck = true;
             c.play.gameStartCheck = true;
         }));
}

TEST_F(Clocks, PlayAgainOfferCountsWholeSecondsAndClosesBelowZero) {
    Play(R"(frames 1
expect objects.playAgainCountText.text == "5"
frames 360
expect controller.playAgainCheck == true
expect objects.playAgainCountText.text == "0"
frames 1
expect controller.playAgainCheck == false
expect controller.playAgainCloseCheck == true
)",
         {}, Set([](GameData& c) {
             c.play.playAgainCheck = true;
             c.play.playAgainLeftTime = Clock(6000);
         }));
}

}  // namespace
}  // namespace purrfall::test

namespace purrfall::test {
namespace {

class SceneBinding : public DriverFixture {};

TEST_F(SceneBinding, TheGameSceneHasEveryObjectTheControllersNeed) {
    SceneRefs::ClearErrors();
    const ScriptRun run = RunScript("frames 2\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(SceneRefs::Errors(), std::vector<std::string>{}) << run.err;
    EXPECT_EQ(run.err.find("ERROR"), std::string::npos) << run.err;
}

// Removes every object of that name from a scene file's object tree.
bool RemoveObject(nlohmann::json& objects, const std::string& name) {
    bool removed = false;
    for (auto it = objects.begin(); it != objects.end();) {
        if (it->value("name", "") == name) {
            it = objects.erase(it);
            removed = true;
            continue;
        }
        if (it->contains("children")) removed |= RemoveObject((*it)["children"], name);
        ++it;
    }
    return removed;
}

// A scene that lacks an object a component of the game names is caught as it loads, and the message names
// the component and the object: the game's own binary on a copy of the content whose scene has lost one
// object of each of two concerns.
TEST_F(SceneBinding, AnObjectMissingFromTheSceneIsNamedWithTheComponentThatNamesIt) {
    namespace fs = std::filesystem;
    const fs::path assets = TempPath("assets");
    fs::create_directories(assets / "scene");
    for (const fs::directory_entry& entry : fs::directory_iterator(PURRFALL_ASSET_DIR))
        if (entry.path().filename() != "scene")
            fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(PURRFALL_ASSET_DIR) / "scene"))
        if (entry.path().filename() != "main.json")
            fs::create_symlink(entry.path(), assets / "scene" / entry.path().filename());
    nlohmann::json scene;
    std::ifstream(fs::path(PURRFALL_ASSET_DIR) / "scene" / "main.json") >> scene;
    nlohmann::json& objects = scene.contains("objects") ? scene["objects"] : scene;
    ASSERT_TRUE(RemoveObject(objects, "shareNoticePanel"));
    ASSERT_TRUE(RemoveObject(objects, "settingInnerPanel"));
    std::ofstream(assets / "scene" / "main.json") << scene.dump(1);

    const std::string errFile = TempPath("err.txt");
    const std::string command = "PURRFALL_ASSETS='" + assets.string() +
                                "' ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy '" +
                                std::string(PURRFALL_BINARY) + "' --headless --frames 2 --data-dir '" +
                                DataDir() + "' > /dev/null 2> '" + errFile + "'";
    std::system(command.c_str());
    std::stringstream err;
    err << std::ifstream(errFile).rdbuf();
    EXPECT_NE(err.str().find("OutreachController names \"shareNoticePanel\", which the scene lacks"),
              std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("SettingsController names \"settingInnerPanel\", which the scene lacks"),
              std::string::npos)
        << err.str();
}

}  // namespace
}  // namespace purrfall::test

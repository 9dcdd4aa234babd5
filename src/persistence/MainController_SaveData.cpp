// The controller's save data: the first-install values, the migrations of older saves, the load at
// start-up that heals what it finds damaged, and the write rule every writer goes through.
//
// The load takes every key it can: a key that is missing, of another kind or out of its range takes its
// first-install value (or, for a count, the nearest valid value), is logged once, and the load goes on;
// what was healed or migrated is written back as one unit. A file that cannot be read at all is set aside
// and its backup (kept, not used up) takes its place; with no sound backup the game starts as a first
// install. A backup is only ever made of a save that loaded without damage.
#include "game/MainController.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/ConcernLinks.h"
#include "game/SceneHelpers.h"
#include "services/DeviceClock.h"
#include "shared/SaveDataStore.h"
#include "storage/SaveBatch.h"
#include "storage/SaveFile.h"
#include "ui/Label.h"

namespace purrfall {

SaveFile& MainController::Save() {
    return SaveDataStore::Of(GetEngine()).File();
}
SettingsStore& MainController::Settings() {
    return SaveDataStore::Of(GetEngine()).Settings();
}

void MainController::ShowDiskFullPanel() {
    ShowSaveNotice("Notice_DiskFull");
}

void MainController::ShowSaveFailedPanel() {
    ShowSaveNotice("Notice_SaveFailed");
}

void MainController::ShowSaveNotice(const std::string& term) {
    if (GameObject* text = GetEngine().FindByName("diskFullPanelText"))
        if (Label* label = text->GetComponent<Label>()) label->SetTerm(term);
    Show(diskFullPanel, true);
}

bool MainController::SaveKeys(const SaveBatch& batch) {
    return SaveDataStore::Of(GetEngine()).WriteBatch(batch);
}

bool MainController::SaveInt(const std::string& key, int value) {
    return SaveDataStore::Of(GetEngine()).WriteInt(key, value);
}
bool MainController::SaveBool(const std::string& key, bool value) {
    return SaveDataStore::Of(GetEngine()).WriteBool(key, value);
}
bool MainController::SaveFloat(const std::string& key, float value) {
    return SaveDataStore::Of(GetEngine()).WriteFloat(key, value);
}
bool MainController::SaveString(const std::string& key, const std::string& value) {
    return SaveDataStore::Of(GetEngine()).WriteString(key, value);
}
bool MainController::SaveIntArray(const std::string& key, const std::vector<int>& value) {
    return SaveDataStore::Of(GetEngine()).WriteIntArray(key, value);
}
bool MainController::SaveIntGrid(const std::string& key, const IntGrid& value) {
    return SaveDataStore::Of(GetEngine()).WriteIntGrid(key, value);
}

namespace {

// What the load does with one key, and says about it once.
class SaveLoad {
public:
    SaveLoad(SaveFile& file, SaveBatch& heal) : file(file), heal(heal) {}

    // Damage: the key was missing, of another kind or out of range, and what it takes is written back.
    int damaged = 0;

    bool Missing(const std::string& key) const { return !file.KeyExists(key); }

    // A key a migration decided: the field already holds the value, which is written back.
    void Decided(const std::string& key) { decided.push_back(key); }
    bool IsDecided(const std::string& key) const {
        return std::find(decided.begin(), decided.end(), key) != decided.end();
    }

    // An int in lowest..highest: below or above it takes the nearest bound when clamp, else firstInstall.
    void Int(const std::string& key, int& field, int firstInstall, int lowest = 0, int highest = INT_MAX,
             bool clamp = true) {
        if (IsDecided(key)) return;
        std::optional<int> stored = Take<int>(key);
        if (!stored) {
            field = firstInstall;
            heal.WriteInt(key, field);
            return;
        }
        field = *stored;
        if (field >= lowest && field <= highest) return;
        const int fixed = clamp ? std::clamp(field, lowest, highest) : firstInstall;
        Healed(key, std::to_string(field) + " is out of range", std::to_string(fixed));
        field = fixed;
        heal.WriteInt(key, field);
    }

    void Bool(const std::string& key, bool& field, bool firstInstall) {
        if (IsDecided(key)) return;
        std::optional<bool> stored = Take<bool>(key);
        field = stored.value_or(firstInstall);
        if (!stored) heal.WriteBool(key, field);
    }

    // A percentage 0..100; not a number takes firstInstall.
    void Percent(const std::string& key, float& field, float firstInstall) {
        if (IsDecided(key)) return;
        std::optional<float> stored = Take<float>(key);
        if (!stored) {
            field = firstInstall;
            heal.WriteFloat(key, field);
            return;
        }
        field = *stored;
        if (field >= 0.0f && field <= 100.0f) return;
        const float fixed = std::isnan(field) ? firstInstall : std::clamp(field, 0.0f, 100.0f);
        Healed(key, std::to_string(field) + " is out of range", std::to_string(fixed));
        field = fixed;
        heal.WriteFloat(key, field);
    }

    // A grid of another catalogue size: the cells it has fill the fresh grid (a save of a smaller
    // catalogue). A grid wider than the catalogue, or of another number of cats, takes the fresh grid;
    // a cell that is not 0, 1 or 2 becomes 0 (not owned).
    void Grid(const std::string& key, IntGrid& field) {
        if (IsDecided(key)) return;
        const IntGrid fresh(field.Rows(), field.Columns());
        std::optional<IntGrid> stored = Take<IntGrid>(key);
        if (!stored) {
            field = fresh;
            heal.WriteIntGrid(key, field);
            return;
        }
        if (stored->Rows() != fresh.Rows() || stored->Columns() > fresh.Columns()) {
            Healed(key,
                   "a grid of " + std::to_string(stored->Rows()) + " x " + std::to_string(stored->Columns()),
                   "no accessory owned");
            field = fresh;
            heal.WriteIntGrid(key, field);
            return;
        }
        IntGrid adopted = fresh;
        int bad = 0;
        for (int r = 0; r < stored->Rows(); ++r)
            for (int c = 0; c < stored->Columns(); ++c) {
                const int cell = stored->At(r, c);
                if (cell < 0 || cell > 2) ++bad;
                adopted.Set(r, c, cell < 0 || cell > 2 ? 0 : cell);
            }
        field = adopted;
        if (bad > 0) {
            Healed(key, std::to_string(bad) + " cells out of 0..2", "those cells not owned");
            heal.WriteIntGrid(key, field);
        }
    }

    // An ownership array: a shorter one fills the start of the field, a longer one takes the start values;
    // an element that is not 0, 1 or 2 becomes 0.
    void Array(const std::string& key, std::vector<int>& field) {
        if (IsDecided(key)) return;
        const std::vector<int> fresh(field.size(), 0);
        std::optional<std::vector<int>> stored = Take<std::vector<int>>(key);
        if (!stored) {
            field = fresh;
            heal.WriteIntArray(key, field);
            return;
        }
        // No save ever had an empty one: it is damage, not a smaller catalogue.
        if (stored->size() > fresh.size() || stored->empty()) {
            Healed(key, "an array of " + std::to_string(stored->size()), "nothing owned");
            field = fresh;
            heal.WriteIntArray(key, field);
            return;
        }
        std::vector<int> adopted = fresh;
        int bad = 0;
        for (std::size_t i = 0; i < stored->size(); ++i) {
            const int value = (*stored)[i];
            if (value < 0 || value > 2) ++bad;
            adopted[i] = value < 0 || value > 2 ? 0 : value;
        }
        field = adopted;
        if (bad > 0) {
            Healed(key, std::to_string(bad) + " elements out of 0..2", "those not owned");
            heal.WriteIntArray(key, field);
        }
    }

    // A time text the load does not read into a field but the game needs (the reset time): missing, of
    // another kind or no date, it takes healed.
    void KeepTime(const std::string& key, const std::string& healed) {
        std::optional<std::string> stored = Take<std::string>(key);
        if (stored && DeviceClock::Parse(*stored)) return;
        if (stored) Healed(key, "\"" + *stored + "\", no date", healed);
        heal.WriteString(key, healed);
    }

private:
    // The stored value; nothing (logged, counted) when it is missing or of another kind.
    template <class T>
    std::optional<T> Take(const std::string& key) {
        try {
            if (!file.KeyExists(key)) {
                Healed(key, "missing", "its first-install value");
                return std::nullopt;
            }
            if constexpr (std::is_same_v<T, int>) return file.ReadInt(key);
            if constexpr (std::is_same_v<T, bool>) return file.ReadBool(key);
            if constexpr (std::is_same_v<T, float>) return file.ReadFloat(key);
            if constexpr (std::is_same_v<T, std::string>) return file.ReadString(key);
            if constexpr (std::is_same_v<T, std::vector<int>>) return file.ReadIntArray(key);
            if constexpr (std::is_same_v<T, IntGrid>) return file.ReadIntGrid(key);
        } catch (const SaveFileError& e) {
            Healed(key, e.what(), "its first-install value");
        }
        return std::nullopt;
    }

    void Healed(const std::string& key, const std::string& what, const std::string& takes) {
        ++damaged;
        Log::Error("The save's \"" + key + "\" was " + what + "; it takes " + takes);
    }

    SaveFile& file;
    SaveBatch& heal;
    std::vector<std::string> decided;
};

}  // namespace

void MainController::FirstInstallValues() {
    wallet.coinNumber = 200;
    wallet.itemNumber[0] = wallet.itemNumber[1] = wallet.itemNumber[2] = wallet.itemNumber[3] = 5;
    player.speedModeOpenCheck = player.minModeOpenCheck = player.scoreModeOpenCheck = false;
    statistics[GameMode::Normal].playNumber = statistics[GameMode::Speed].playNumber =
        statistics[GameMode::Min].playNumber = statistics[GameMode::Score].playNumber = 0;
    statistics[GameMode::Normal].averagePlayTime = statistics[GameMode::Speed].averagePlayTime =
        statistics[GameMode::Score].averagePlayTime = 0;
    statistics[GameMode::Normal].bestScoreNumber = statistics[GameMode::Speed].bestScoreNumber =
        statistics[GameMode::Min].bestScoreNumber = 0;
    statistics[GameMode::Score].bestTimeNumber = 3600;
    statistics[GameMode::Normal].averageScoreNumber = statistics[GameMode::Speed].averageScoreNumber =
        statistics[GameMode::Min].averageScoreNumber = 0;
    statistics[GameMode::Normal].lastScoreNumber = statistics[GameMode::Speed].lastScoreNumber =
        statistics[GameMode::Min].lastScoreNumber = statistics[GameMode::Score].lastTimeNumber = 0;
    statistics[GameMode::Normal].rankNumber = statistics[GameMode::Speed].rankNumber =
        statistics[GameMode::Min].rankNumber = statistics[GameMode::Score].rankNumber = 100.0f;
    for (IntGrid& grid : decorations.catAccData) grid = IntGrid(grid.Rows(), grid.Columns());
    decorations.backgroundPickNumber = 0;
    std::fill(decorations.backgroundColorData.begin(), decorations.backgroundColorData.end(), 0);
    std::fill(decorations.backgroundData.begin(), decorations.backgroundData.end(), 0);
    player.maxBallNumber = 4;
    player.adCoinNumber = 5;
    preferences.vibrationStatus = 1;
    preferences.guideLineActiveCheck = true;
    player.ratingNumber = 0;
    player.tutorialCheck = false;
}

bool MainController::WriteFirstInstall() {
    FirstInstallValues();
    // The whole first save as one unit: a launch killed or refused part way leaves no file, and the next
    // launch is a first install again.
    SaveBatch first;
    first.WriteInt("CoinNumber", wallet.coinNumber)
        .WriteInt("Item1Number", wallet.itemNumber[0])
        .WriteInt("Item2Number", wallet.itemNumber[1])
        .WriteInt("Item3Number", wallet.itemNumber[2])
        .WriteInt("Item4Number", wallet.itemNumber[3])
        .WriteBool("PlayOpenCheck_H", player.speedModeOpenCheck)
        .WriteBool("PlayOpenCheck_M", player.minModeOpenCheck)
        .WriteBool("PlayOpenCheck_S", player.scoreModeOpenCheck)
        .WriteInt("PlayNumber_N", statistics[GameMode::Normal].playNumber)
        .WriteInt("PlayNumber_H", statistics[GameMode::Speed].playNumber)
        .WriteInt("PlayNumber_M", statistics[GameMode::Min].playNumber)
        .WriteInt("PlayNumber_S", statistics[GameMode::Score].playNumber)
        .WriteInt("AveragePlayTime_N", statistics[GameMode::Normal].averagePlayTime)
        .WriteInt("AveragePlayTime_H", statistics[GameMode::Speed].averagePlayTime)
        .WriteInt("AveragePlayTime_S", statistics[GameMode::Score].averagePlayTime)
        .WriteInt("TopScore_N", statistics[GameMode::Normal].bestScoreNumber)
        .WriteInt("TopScore_H", statistics[GameMode::Speed].bestScoreNumber)
        .WriteInt("TopScore_M", statistics[GameMode::Min].bestScoreNumber)
        .WriteInt("TopScore_S", statistics[GameMode::Score].bestTimeNumber)
        .WriteInt("AverageScore_N", statistics[GameMode::Normal].averageScoreNumber)
        .WriteInt("AverageScore_H", statistics[GameMode::Speed].averageScoreNumber)
        .WriteInt("AverageScore_M", statistics[GameMode::Min].averageScoreNumber)
        .WriteInt("LastScore_N", statistics[GameMode::Normal].lastScoreNumber)
        .WriteInt("LastScore_H", statistics[GameMode::Speed].lastScoreNumber)
        .WriteInt("LastScore_M", statistics[GameMode::Min].lastScoreNumber)
        .WriteInt("LastScore_S", statistics[GameMode::Score].lastTimeNumber)
        .WriteFloat("RankNumber_N", statistics[GameMode::Normal].rankNumber)
        .WriteFloat("RankNumber_H", statistics[GameMode::Speed].rankNumber)
        .WriteFloat("RankNumber_M", statistics[GameMode::Min].rankNumber)
        .WriteFloat("RankNumber_S", statistics[GameMode::Score].rankNumber)
        .WriteIntGrid("CatAcc1Data", decorations.catAccData[0])
        .WriteIntGrid("CatAcc2Data", decorations.catAccData[1])
        .WriteIntGrid("CatAcc3Data", decorations.catAccData[2])
        .WriteIntGrid("CatAcc4Data", decorations.catAccData[3])
        .WriteInt("BackgroundPickNumber", decorations.backgroundPickNumber)
        .WriteIntArray("BackgroundColorData", decorations.backgroundColorData)
        .WriteIntArray("BackgroundData", decorations.backgroundData)
        .WriteInt("MaxBallNumber", player.maxBallNumber)
        .WriteInt("ADCoinNumber", player.adCoinNumber)
        .WriteString("ResetTime", DeviceClock::NowText())
        .WriteInt("VibrationSetting", preferences.vibrationStatus)
        .WriteBool("GuidelineSetting", preferences.guideLineActiveCheck)
        .WriteInt("RatingCheck", player.ratingNumber)
        .WriteBool("TutorialCheck", player.tutorialCheck)
        // The sound manager's three switches, on, in the same write: a first save never lacks them.
        .WriteInt("SoundSetting", 1)
        .WriteInt("EffectSetting", 1)
        .WriteBool("CatSoundSetting", true);
    return SaveKeys(first);
}

void MainController::LoadSaveData() {
    SaveDataStore& store = SaveDataStore::Of(GetEngine());
    store.SetStorageFullHandler([this] { ShowDiskFullPanel(); });
    store.SetWriteFailedHandler([this] { ShowSaveFailedPanel(); });
    store.SetLoadedClean(false);

    SaveFile& file = Save();
    if (file.AccessDenied()) {
        // A save this player may not open is no damage: it stays as it is, untouched, and this run plays
        // from memory (from the backup when that can be read), saying once that nothing will be saved.
        Log::Error("The save cannot be opened (" + file.Damage() +
                   "); it is left as it is and this run "
                   "saves nothing");
        file.KeepInMemory();
        ShowSaveNotice("Notice_SaveLocked");
        if (file.RestoreBackup()) {
            Log::Info("This run plays from the save's backup");
            LoadSteps();
        } else {
            WriteFirstInstall();
        }
        return;
    }
    // A folder the game may not write: the game plays from what it reads there, and says so once.
    if (store.ReadOnly()) ShowSaveNotice("Notice_ReadOnly");

    if (firstInstallCheck) {
        // A save that vanished while its backup stayed comes back from the backup.
        bool restored = false;
        try {
            restored = file.BackupExists() && file.RestoreBackup();
        } catch (const SaveFileError& e) {
            Log::Error(std::string("The backup could not be restored: ") + e.what());
        }
        if (!restored) {
            store.SetLoadedClean(WriteFirstInstall());
            return;
        }
        Log::Info("There is no save but a backup; the backup takes its place");
        firstInstallCheck = false;
    }

    try {
        if (!file.FileReadable()) {
            // Nothing of it can be read: it is kept aside for a look, and the backup stands in.
            Log::Error("The save cannot be read (" + file.Damage() + ")");
            file.SetAsideDamaged();
            if (file.RestoreBackup()) {
                Log::Info("The save's backup takes its place");
            } else {
                Log::Error("There is no sound backup; the game starts afresh");
                store.SetLoadedClean(WriteFirstInstall());
                return;
            }
        }
    } catch (const SaveFileError& e) {
        // Storage refused the move or the copy: play on the first-install values in memory.
        Log::Error(std::string("The damaged save could not be replaced: ") + e.what());
        FirstInstallValues();
        ShowSaveFailedPanel();
        return;
    }
    store.SetLoadedClean(LoadSteps());
}

bool MainController::LoadSteps() {
    SaveFile& file = Save();
    SaveBatch heal;
    SaveLoad load(file, heal);
    for (const std::string& rejected : file.RejectedEntries())
        Log::Error("The save's entry " + rejected + " is left out");

    // Saves from before the background colours.
    if (load.Missing("BackgroundPickNumber") && !load.Missing("BackgroundData")) {
        decorations.backgroundPickNumber = 0;
        decorations.backgroundData[0] = 0;
        heal.WriteInt("BackgroundPickNumber", decorations.backgroundPickNumber)
            .WriteIntArray("BackgroundColorData", decorations.backgroundColorData)
            .WriteIntArray("BackgroundData", decorations.backgroundData);
        for (const char* key : {"BackgroundPickNumber", "BackgroundColorData", "BackgroundData"})
            load.Decided(key);
    }
    // Saves from before the min and score modes.
    if (load.Missing("PlayOpenCheck_H")) {
        statistics[GameMode::Min].rankNumber = statistics[GameMode::Score].rankNumber = 100.0f;
        heal.WriteBool("PlayOpenCheck_H", player.speedModeOpenCheck)
            .WriteBool("PlayOpenCheck_M", player.minModeOpenCheck)
            .WriteBool("PlayOpenCheck_S", player.scoreModeOpenCheck)
            .WriteInt("PlayNumber_M", statistics[GameMode::Min].playNumber)
            .WriteInt("PlayNumber_S", statistics[GameMode::Score].playNumber)
            .WriteInt("AveragePlayTime_S", statistics[GameMode::Score].averagePlayTime)
            .WriteInt("TopScore_M", statistics[GameMode::Min].bestScoreNumber)
            .WriteInt("TopScore_S", statistics[GameMode::Score].bestTimeNumber)
            .WriteInt("AverageScore_M", statistics[GameMode::Min].averageScoreNumber)
            .WriteInt("LastScore_M", statistics[GameMode::Min].lastScoreNumber)
            .WriteInt("LastScore_S", statistics[GameMode::Score].lastTimeNumber)
            .WriteFloat("RankNumber_M", statistics[GameMode::Min].rankNumber)
            .WriteFloat("RankNumber_S", statistics[GameMode::Score].rankNumber);
        for (const char* key :
             {"PlayOpenCheck_H", "PlayOpenCheck_M", "PlayOpenCheck_S", "PlayNumber_M", "PlayNumber_S",
              "AveragePlayTime_S", "TopScore_M", "TopScore_S", "AverageScore_M", "LastScore_M", "LastScore_S",
              "RankNumber_M", "RankNumber_S"})
            load.Decided(key);
    }

    load.Int("CoinNumber", wallet.coinNumber, 200);
    load.Int("Item1Number", wallet.itemNumber[0], 5);
    load.Int("Item2Number", wallet.itemNumber[1], 5);
    load.Int("Item3Number", wallet.itemNumber[2], 5);
    load.Int("Item4Number", wallet.itemNumber[3], 5);
    load.Bool("PlayOpenCheck_H", player.speedModeOpenCheck, false);
    load.Bool("PlayOpenCheck_M", player.minModeOpenCheck, false);
    load.Bool("PlayOpenCheck_S", player.scoreModeOpenCheck, false);
    load.Int("PlayNumber_N", statistics[GameMode::Normal].playNumber, 0);
    load.Int("PlayNumber_H", statistics[GameMode::Speed].playNumber, 0);
    load.Int("PlayNumber_M", statistics[GameMode::Min].playNumber, 0);
    load.Int("PlayNumber_S", statistics[GameMode::Score].playNumber, 0);
    load.Int("AveragePlayTime_N", statistics[GameMode::Normal].averagePlayTime, 0);
    load.Int("AveragePlayTime_H", statistics[GameMode::Speed].averagePlayTime, 0);
    load.Int("AveragePlayTime_S", statistics[GameMode::Score].averagePlayTime, 0);
    load.Int("TopScore_N", statistics[GameMode::Normal].bestScoreNumber, 0);
    load.Int("TopScore_H", statistics[GameMode::Speed].bestScoreNumber, 0);
    load.Int("TopScore_M", statistics[GameMode::Min].bestScoreNumber, 0);
    // The best time of score mode: lower is better, and no game lasts past the hour it starts at.
    load.Int("TopScore_S", statistics[GameMode::Score].bestTimeNumber, 3600, 0, 3600, false);
    load.Int("AverageScore_N", statistics[GameMode::Normal].averageScoreNumber, 0);
    load.Int("AverageScore_H", statistics[GameMode::Speed].averageScoreNumber, 0);
    load.Int("AverageScore_M", statistics[GameMode::Min].averageScoreNumber, 0);
    load.Int("LastScore_N", statistics[GameMode::Normal].lastScoreNumber, 0);
    load.Int("LastScore_H", statistics[GameMode::Speed].lastScoreNumber, 0);
    load.Int("LastScore_M", statistics[GameMode::Min].lastScoreNumber, 0);
    load.Int("LastScore_S", statistics[GameMode::Score].lastTimeNumber, 0);
    load.Percent("RankNumber_N", statistics[GameMode::Normal].rankNumber, 100.0f);
    load.Percent("RankNumber_H", statistics[GameMode::Speed].rankNumber, 100.0f);
    load.Percent("RankNumber_M", statistics[GameMode::Min].rankNumber, 100.0f);
    load.Percent("RankNumber_S", statistics[GameMode::Score].rankNumber, 100.0f);

    load.Grid("CatAcc1Data", decorations.catAccData[0]);
    load.Grid("CatAcc2Data", decorations.catAccData[1]);
    load.Grid("CatAcc3Data", decorations.catAccData[2]);
    load.Grid("CatAcc4Data", decorations.catAccData[3]);
    load.Array("BackgroundColorData", decorations.backgroundColorData);
    load.Array("BackgroundData", decorations.backgroundData);
    // The background code: 0 none, 100 + i colour i, 200 + i picture i; a code of no background leaves the
    // play screen as it is when painted, so any int is taken.
    load.Int("BackgroundPickNumber", decorations.backgroundPickNumber, 0, INT_MIN, INT_MAX);
    load.Int("MaxBallNumber", player.maxBallNumber, 4, 0, catBallNumber - 1);
    load.Int("ADCoinNumber", player.adCoinNumber, 5, 0, 5);
    // A reset time that is lost counts as a day gone by, so the day's coin adverts come back (the daily
    // reset then stores today).
    load.KeepTime("ResetTime", DeviceClock::Format(DeviceClock::Now() - std::chrono::days{1}));

    // The two settings read with a fallback: missing is no damage, a value that is no setting is.
    if (!load.Missing("VibrationSetting"))
        load.Int("VibrationSetting", preferences.vibrationStatus, 1, 0, 1, false);
    else
        preferences.vibrationStatus = 1;
    if (settings) settings->ApplyVibrationStatus();
    if (!load.Missing("GuidelineSetting"))
        load.Bool("GuidelineSetting", preferences.guideLineActiveCheck, true);
    else
        preferences.guideLineActiveCheck = true;
    Show(guidelineButtonXImage, !preferences.guideLineActiveCheck);
    Show(PguidelineButtonXImage, !preferences.guideLineActiveCheck);
    if (GameObject* line = guideLine.Get()) {
        if (!preferences.guideLineActiveCheck) line->SetParent(nullptr, true);
        line->SetActive(preferences.guideLineActiveCheck);
    }

    load.Int("RatingCheck", player.ratingNumber, 0);
    load.Bool("TutorialCheck", player.tutorialCheck, false);

    const bool clean = load.damaged == 0 && file.RejectedEntries().empty();
    if (!heal.Empty()) {
        Log::Info("The save is written back with " + std::to_string(heal.Size()) +
                  " keys healed or migrated");
        SaveKeys(heal);
    }
    return clean;
}

}  // namespace purrfall

#include "persistence/SaveDataController.h"

#include "persistence/CloudSaveController.h"

#include <algorithm>
#include <chrono>
#include <climits>

#include "SaveLoad.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/ConcernLinks.h"
#include "game/SceneHelpers.h"
#include "game/SceneRefs.h"
#include "game/StatisticsKeys.h"
#include "services/DeviceClock.h"
#include "services/StateSections.h"
#include "shared/SaveDataStore.h"
#include "storage/SaveBatch.h"
#include "storage/SaveFile.h"
#include "ui/Label.h"

namespace purrfall {

namespace {
// The first install's coins and items.
constexpr int FIRST_COINS = 200;
constexpr int FIRST_ITEMS = 5;

std::string ItemKey(int item) {
    return "Item" + std::to_string(item) + "Number";
}
std::string AccessoryKey(std::size_t slot) {
    return "CatAcc" + std::to_string(slot + 1) + "Data";
}
}  // namespace

SaveDataController::SaveDataController(Wallet& wallet, PlayerProgress& player, PlayerPreferences& preferences,
                                       Decorations& decorations, PerMode<ModeStatistics>& statistics)
    : wallet(wallet),
      player(player),
      preferences(preferences),
      decorations(decorations),
      statistics(statistics) {}

void SaveDataController::Awake() {
    settings = Object().GetComponent<SettingsLink>();
    cloud = Object().GetComponent<CloudSaveController>();
    SceneRefs scene(GetEngine(), *this);
    PURRFALL_BIND_OBJECT(diskFullPanel);
    // The marks of switches that later screens add; found when the scene has them.
    Engine& engine = GetEngine();
    auto optional = [&](const char* name) { return Ref<GameObject>(engine.FindByName(name)); };
    guidelineButtonXImage = optional("guidelineButtonXImage");
    PguidelineButtonXImage = optional("PguidelineButtonXImage");
    guideLine = optional("guideLine");
    // Before anything writes the save: is there one at all?
    firstInstallCheck = !Store().File().FileExists();
    if (firstInstallCheck) Store().Settings().SetInt("Installed", 1);
    PublishState();
}

void SaveDataController::PublishState() {
    GetEngine().Service<StateSections>().Extend(
        "controller",
        [this] {
            return nlohmann::json{{"firstInstallCheck", firstInstallCheck}};
        },
        Handle());
}

void SaveDataController::OnApplicationQuit() {
    if (!(cloud && cloud->cloudLoadCheck)) Store().Backup();
}

SaveDataStore& SaveDataController::Store() {
    return SaveDataStore::Of(GetEngine());
}

// ---- the notices of the write rule

void SaveDataController::ShowDiskFullPanel() {
    ShowSaveNotice("Notice_DiskFull");
}

void SaveDataController::ShowSaveFailedPanel() {
    ShowSaveNotice("Notice_SaveFailed");
}

void SaveDataController::ShowSaveNotice(const std::string& term) {
    if (GameObject* text = GetEngine().FindByName("diskFullPanelText"))
        if (Label* label = text->GetComponent<Label>()) label->SetTerm(term);
    Show(diskFullPanel, true);
}

// ---- the first install

void SaveDataController::FirstInstallValues() {
    wallet.coinNumber = FIRST_COINS;
    wallet.itemNumber.fill(FIRST_ITEMS);
    for (GameMode mode : OPENED_MODES) ModeOpenCheck(player, mode) = false;
    ForEachStatistic(ALL_MODES, [&](GameMode mode, const StatisticKey& key) {
        statistics[mode].*key.field = key.firstInstall;
    });
    for (GameMode mode : ALL_MODES) statistics[mode].rankNumber = RANK_FIRST_INSTALL;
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

bool SaveDataController::WriteFirstInstall() {
    FirstInstallValues();
    // The whole first save as one unit: a launch killed or refused part way leaves no file, and the next
    // launch is a first install again.
    SaveBatch first;
    first.WriteInt("CoinNumber", wallet.coinNumber);
    for (int item = 1; item <= Wallet::ITEM_COUNT; ++item) first.WriteInt(ItemKey(item), wallet.Item(item));
    for (GameMode mode : OPENED_MODES) first.WriteBool(ModeOpenKey(mode), ModeOpenCheck(player, mode));
    ForEachStatistic(ALL_MODES, [&](GameMode mode, const StatisticKey& key) {
        first.WriteInt(StatisticSaveKey(key.stem, mode), statistics[mode].*key.field);
    });
    for (GameMode mode : ALL_MODES)
        first.WriteFloat(StatisticSaveKey(RANK_STEM, mode), statistics[mode].rankNumber);
    for (std::size_t slot = 0; slot < Decorations::SLOT_COUNT; ++slot)
        first.WriteIntGrid(AccessoryKey(slot), decorations.catAccData[slot]);
    first.WriteInt("BackgroundPickNumber", decorations.backgroundPickNumber)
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
    return Store().WriteBatch(first);
}

// ---- the load at start-up

void SaveDataController::LoadSaveData() {
    // A save notice raised by the load stays up until the player closes it.
    if (diskFullPanel) diskFullPanel->SetActive(false);
    SaveDataStore& store = Store();
    store.SetStorageFullHandler([this] { ShowDiskFullPanel(); });
    store.SetWriteFailedHandler([this] { ShowSaveFailedPanel(); });
    store.SetLoadedClean(false);

    SaveFile& file = store.File();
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

bool SaveDataController::LoadSteps() {
    SaveFile& file = Store().File();
    SaveBatch heal;
    SaveLoad load(file, heal);
    for (const std::string& rejected : file.RejectedEntries())
        Log::Error("The save's entry " + rejected + " is left out");

    Migrate(load);
    load.Int("CoinNumber", wallet.coinNumber, FIRST_COINS);
    for (int item = 1; item <= Wallet::ITEM_COUNT; ++item)
        load.Int(ItemKey(item), wallet.Item(item), FIRST_ITEMS);
    for (GameMode mode : OPENED_MODES) load.Bool(ModeOpenKey(mode), ModeOpenCheck(player, mode), false);
    LoadStatistics(load);
    LoadDecorations(load);
    load.Int("MaxBallNumber", player.maxBallNumber, 4, 0, Decorations::CAT_COUNT - 1);
    load.Int("ADCoinNumber", player.adCoinNumber, 5, 0, 5);
    // A reset time that is lost counts as a day gone by, so the day's coin adverts come back (the daily
    // reset then stores today).
    load.KeepTime("ResetTime", DeviceClock::Format(DeviceClock::Now() - std::chrono::days{1}));
    LoadPreferences(load);
    load.Int("RatingCheck", player.ratingNumber, 0);
    load.Bool("TutorialCheck", player.tutorialCheck, false);

    const bool clean = load.damaged == 0 && file.RejectedEntries().empty();
    if (!heal.Empty()) {
        Log::Info("The save is written back with " + std::to_string(heal.Size()) +
                  " keys healed or migrated");
        Store().WriteBatch(heal);
    }
    return clean;
}

void SaveDataController::Migrate(SaveLoad& load) {
    SaveBatch& heal = load.Heal();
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
    // Saves from before the min and score modes: their figures start afresh, the mode flags as they are.
    if (load.Missing(ModeOpenKey(GameMode::Speed))) {
        constexpr std::array<GameMode, 2> added{GameMode::Min, GameMode::Score};
        for (GameMode mode : added) statistics[mode].rankNumber = RANK_FIRST_INSTALL;
        for (GameMode mode : OPENED_MODES) {
            heal.WriteBool(ModeOpenKey(mode), ModeOpenCheck(player, mode));
            load.Decided(ModeOpenKey(mode));
        }
        ForEachStatistic(added, [&](GameMode mode, const StatisticKey& key) {
            const std::string saveKey = StatisticSaveKey(key.stem, mode);
            heal.WriteInt(saveKey, statistics[mode].*key.field);
            load.Decided(saveKey);
        });
        for (GameMode mode : added) {
            const std::string saveKey = StatisticSaveKey(RANK_STEM, mode);
            heal.WriteFloat(saveKey, statistics[mode].rankNumber);
            load.Decided(saveKey);
        }
    }
}

void SaveDataController::LoadStatistics(SaveLoad& load) {
    ForEachStatistic(ALL_MODES, [&](GameMode mode, const StatisticKey& key) {
        load.Int(StatisticSaveKey(key.stem, mode), statistics[mode].*key.field, key.firstInstall, 0,
                 key.highest, key.clamped);
    });
    for (GameMode mode : ALL_MODES)
        load.Percent(StatisticSaveKey(RANK_STEM, mode), statistics[mode].rankNumber, RANK_FIRST_INSTALL);
}

void SaveDataController::LoadDecorations(SaveLoad& load) {
    for (std::size_t slot = 0; slot < Decorations::SLOT_COUNT; ++slot)
        load.Grid(AccessoryKey(slot), decorations.catAccData[slot]);
    load.Array("BackgroundColorData", decorations.backgroundColorData);
    load.Array("BackgroundData", decorations.backgroundData);
    // The background code: 0 none, 100 + i colour i, 200 + i picture i; a code of no background leaves the
    // play screen as it is when painted, so any int is taken.
    load.Int("BackgroundPickNumber", decorations.backgroundPickNumber, 0, INT_MIN, INT_MAX);
}

void SaveDataController::LoadPreferences(SaveLoad& load) {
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
}

}  // namespace purrfall

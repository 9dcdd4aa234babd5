// The controller's save data: the first-install values, the migrations of older saves, the load at
// start-up with its one retry from the backup, and the write rule every writer goes through.
#include "game/MainController.h"

#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "persistence/SaveDataStore.h"
#include "services/DeviceClock.h"
#include "storage/SaveFile.h"

namespace purrfall {

namespace {
void ShowObject(const Ref<GameObject>& o, bool shown) {
    if (GameObject* g = o.Get()) g->SetActive(shown);
}

// A stored grid of another catalogue size: the cells it has fill the fresh grid; a stored grid wider
// than the catalogue, or with fewer cats, is a damaged save.
void AdoptGrid(IntGrid& field, const IntGrid& stored) {
    if (stored.Columns() == field.Columns() && stored.Rows() == field.Rows()) {
        field = stored;
        return;
    }
    IntGrid adopted(field.Rows(), field.Columns());
    for (int r = 0; r < field.Rows(); ++r)
        for (int c = 0; c < stored.Columns(); ++c) adopted.Set(r, c, stored.At(r, c));
    field = adopted;
}

void AdoptArray(std::vector<int>& field, const std::vector<int>& stored) {
    if (stored.size() > field.size()) throw std::out_of_range("a stored array longer than the catalogue");
    std::copy(stored.begin(), stored.end(), field.begin());
}
}  // namespace

SaveFile& MainController::Save() {
    return SaveDataStore::Of(GetEngine()).File();
}
SettingsStore& MainController::Settings() {
    return SaveDataStore::Of(GetEngine()).Settings();
}

void MainController::ShowDiskFullPanel() {
    ShowObject(diskFullPanel, true);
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

void MainController::LoadSaveData() {
    SaveDataStore& store = SaveDataStore::Of(GetEngine());
    store.SetStorageFullHandler([this] { ShowDiskFullPanel(); });

    if (firstInstallCheck) {
        coinNumber = 200;
        item1Number = item2Number = item3Number = item4Number = 5;
        rankNumber_n = rankNumber_h = rankNumber_m = rankNumber_s = 100.0f;
        // The whole first save, in its order; a full storage stops it at the first refusal.
        const std::function<bool()> writes[] = {
            [&] { return SaveInt("CoinNumber", coinNumber); },
            [&] { return SaveInt("Item1Number", item1Number); },
            [&] { return SaveInt("Item2Number", item2Number); },
            [&] { return SaveInt("Item3Number", item3Number); },
            [&] { return SaveInt("Item4Number", item4Number); },
            [&] { return SaveBool("PlayOpenCheck_H", speedModeOpenCheck); },
            [&] { return SaveBool("PlayOpenCheck_M", minModeOpenCheck); },
            [&] { return SaveBool("PlayOpenCheck_S", scoreModeOpenCheck); },
            [&] { return SaveInt("PlayNumber_N", playNumber_n); },
            [&] { return SaveInt("PlayNumber_H", playNumber_h); },
            [&] { return SaveInt("PlayNumber_M", playNumber_m); },
            [&] { return SaveInt("PlayNumber_S", playNumber_s); },
            [&] { return SaveInt("AveragePlayTime_N", averagePlayTime_n); },
            [&] { return SaveInt("AveragePlayTime_H", averagePlayTime_h); },
            [&] { return SaveInt("AveragePlayTime_S", averagePlayTime_s); },
            [&] { return SaveInt("TopScore_N", bestScoreNumber_n); },
            [&] { return SaveInt("TopScore_H", bestScoreNumber_h); },
            [&] { return SaveInt("TopScore_M", bestScoreNumber_m); },
            [&] { return SaveInt("TopScore_S", bestTimeNumber_s); },
            [&] { return SaveInt("AverageScore_N", averageScoreNumber_n); },
            [&] { return SaveInt("AverageScore_H", averageScoreNumber_h); },
            [&] { return SaveInt("AverageScore_M", averageScoreNumber_m); },
            [&] { return SaveInt("LastScore_N", lastScoreNumber_n); },
            [&] { return SaveInt("LastScore_H", lastScoreNumber_h); },
            [&] { return SaveInt("LastScore_M", lastScoreNumber_m); },
            [&] { return SaveInt("LastScore_S", lastTimeNumber_s); },
            [&] { return SaveFloat("RankNumber_N", rankNumber_n); },
            [&] { return SaveFloat("RankNumber_H", rankNumber_h); },
            [&] { return SaveFloat("RankNumber_M", rankNumber_m); },
            [&] { return SaveFloat("RankNumber_S", rankNumber_s); },
            [&] { return SaveIntGrid("CatAcc1Data", catAcc1Data); },
            [&] { return SaveIntGrid("CatAcc2Data", catAcc2Data); },
            [&] { return SaveIntGrid("CatAcc3Data", catAcc3Data); },
            [&] { return SaveIntGrid("CatAcc4Data", catAcc4Data); },
            [&] { return SaveInt("BackgroundPickNumber", backgroundPickNumber); },
            [&] { return SaveIntArray("BackgroundColorData", backgroundColorData); },
            [&] { return SaveIntArray("BackgroundData", backgroundData); },
            [&] { return SaveInt("MaxBallNumber", maxBallNumber); },
            [&] { return SaveInt("ADCoinNumber", adCoinNumber); },
            [&] { return SaveString("ResetTime", DeviceClock::NowText()); },
            [&] { return SaveInt("VibrationSetting", vibrationStatus); },
            [&] { return SaveBool("GuidelineSetting", guideLineActiveCheck); },
            [&] { return SaveInt("RatingCheck", ratingNumber); },
            [&] { return SaveBool("TutorialCheck", tutorialCheck); },
        };
        try {
            for (const auto& write : writes)
                if (!write()) break;
        } catch (const SaveFileError& e) {
            Log::Error(std::string("The first save failed: ") + e.what());
        }
        return;
    }

    // A damaged or incomplete save is replaced by its backup once; the backup is used up by restoring.
    for (bool retried = false;; retried = true) {
        try {
            LoadSteps();
            return;
        } catch (const std::exception& e) {
            if (!retried && Save().RestoreBackup()) {
                Log::Info(std::string("The save could not be read (") + e.what() + "); loading its backup");
                continue;
            }
            Log::Error(std::string("The save could not be read: ") + e.what());
            return;
        }
    }
}

void MainController::LoadSteps() {
    SaveFile& file = Save();
    SaveDataStore& store = SaveDataStore::Of(GetEngine());
    // A migration write that finds the storage full shows the notice and fails the load like any other.
    auto migrate = [&](auto write) {
        try {
            write();
        } catch (const StorageFullError&) {
            store.ReportStorageFull();
            throw;
        }
    };

    // Saves from before the background colours.
    if (!file.KeyExists("BackgroundPickNumber") && file.KeyExists("BackgroundData")) {
        migrate([&] { file.WriteInt("BackgroundPickNumber", backgroundPickNumber); });
        migrate([&] { file.WriteIntArray("BackgroundColorData", backgroundColorData); });
        backgroundData[0] = 0;
        migrate([&] { file.WriteIntArray("BackgroundData", backgroundData); });
    }
    // Saves from before the min and score modes.
    if (!file.KeyExists("PlayOpenCheck_H")) {
        migrate([&] { file.WriteBool("PlayOpenCheck_H", speedModeOpenCheck); });
        migrate([&] { file.WriteBool("PlayOpenCheck_M", minModeOpenCheck); });
        migrate([&] { file.WriteBool("PlayOpenCheck_S", scoreModeOpenCheck); });
        migrate([&] { file.WriteInt("PlayNumber_M", playNumber_m); });
        migrate([&] { file.WriteInt("PlayNumber_S", playNumber_s); });
        migrate([&] { file.WriteInt("AveragePlayTime_S", averagePlayTime_s); });
        migrate([&] { file.WriteInt("TopScore_M", bestScoreNumber_m); });
        migrate([&] { file.WriteInt("TopScore_S", bestTimeNumber_s); });
        migrate([&] { file.WriteInt("AverageScore_M", averageScoreNumber_m); });
        migrate([&] { file.WriteInt("LastScore_M", lastScoreNumber_m); });
        migrate([&] { file.WriteInt("LastScore_S", lastTimeNumber_s); });
        rankNumber_m = 100.0f;
        migrate([&] { file.WriteFloat("RankNumber_M", 100.0f); });
        rankNumber_s = 100.0f;
        migrate([&] { file.WriteFloat("RankNumber_S", 100.0f); });
    }

    coinNumber = file.ReadInt("CoinNumber");
    item1Number = file.ReadInt("Item1Number");
    item2Number = file.ReadInt("Item2Number");
    item3Number = file.ReadInt("Item3Number");
    item4Number = file.ReadInt("Item4Number");
    speedModeOpenCheck = file.ReadBool("PlayOpenCheck_H");
    minModeOpenCheck = file.ReadBool("PlayOpenCheck_M");
    scoreModeOpenCheck = file.ReadBool("PlayOpenCheck_S");
    playNumber_n = file.ReadInt("PlayNumber_N");
    playNumber_h = file.ReadInt("PlayNumber_H");
    playNumber_m = file.ReadInt("PlayNumber_M");
    playNumber_s = file.ReadInt("PlayNumber_S");
    averagePlayTime_n = file.ReadInt("AveragePlayTime_N");
    averagePlayTime_h = file.ReadInt("AveragePlayTime_H");
    averagePlayTime_s = file.ReadInt("AveragePlayTime_S");
    bestScoreNumber_n = file.ReadInt("TopScore_N");
    bestScoreNumber_h = file.ReadInt("TopScore_H");
    bestScoreNumber_m = file.ReadInt("TopScore_M");
    bestTimeNumber_s = file.ReadInt("TopScore_S");
    averageScoreNumber_n = file.ReadInt("AverageScore_N");
    averageScoreNumber_h = file.ReadInt("AverageScore_H");
    averageScoreNumber_m = file.ReadInt("AverageScore_M");
    lastScoreNumber_n = file.ReadInt("LastScore_N");
    lastScoreNumber_h = file.ReadInt("LastScore_H");
    lastScoreNumber_m = file.ReadInt("LastScore_M");
    lastTimeNumber_s = file.ReadInt("LastScore_S");
    rankNumber_n = file.ReadFloat("RankNumber_N");
    rankNumber_h = file.ReadFloat("RankNumber_H");
    rankNumber_m = file.ReadFloat("RankNumber_M");
    rankNumber_s = file.ReadFloat("RankNumber_S");

    AdoptGrid(catAcc1Data, file.ReadIntGrid("CatAcc1Data"));
    AdoptGrid(catAcc2Data, file.ReadIntGrid("CatAcc2Data"));
    AdoptGrid(catAcc3Data, file.ReadIntGrid("CatAcc3Data"));
    AdoptGrid(catAcc4Data, file.ReadIntGrid("CatAcc4Data"));
    backgroundPickNumber = file.ReadInt("BackgroundPickNumber");
    AdoptArray(backgroundColorData, file.ReadIntArray("BackgroundColorData"));
    AdoptArray(backgroundData, file.ReadIntArray("BackgroundData"));
    maxBallNumber = file.ReadInt("MaxBallNumber");
    adCoinNumber = file.ReadInt("ADCoinNumber");

    vibrationStatus = file.ReadIntOr("VibrationSetting", 1) == 1 ? 1 : 0;
    ApplyVibrationStatus();

    guideLineActiveCheck = file.ReadBoolOr("GuidelineSetting", true);
    ShowObject(guidelineButtonXImage, !guideLineActiveCheck);
    ShowObject(PguidelineButtonXImage, !guideLineActiveCheck);
    if (GameObject* line = guideLine.Get()) {
        if (!guideLineActiveCheck) line->SetParent(nullptr, true);
        line->SetActive(guideLineActiveCheck);
    }

    ratingNumber = file.ReadInt("RatingCheck");
    tutorialCheck = file.ReadBool("TutorialCheck");
}

}  // namespace purrfall

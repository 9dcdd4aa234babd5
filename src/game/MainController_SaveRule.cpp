// The write rule and the cloud copy after a change, for the core and the concerns still defined on the
// controller: each write goes through the save-data store, which shows the notice when storage refuses it
// (the save-data component's notices).
#include "game/MainController.h"

#include "game/CloudSaveLink.h"

#include "shared/SaveDataStore.h"
#include "storage/SaveBatch.h"
#include "storage/SaveFile.h"

namespace purrfall {

SaveFile& MainController::Save() {
    return SaveDataStore::Of(GetEngine()).File();
}
SettingsStore& MainController::Settings() {
    return SaveDataStore::Of(GetEngine()).Settings();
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

void MainController::SaveAfterGame() {
    if (cloudSave) cloudSave->SaveAfterGame();
}

}  // namespace purrfall

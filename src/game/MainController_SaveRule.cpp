// The write rule and the cloud copy after a change, for the concerns still defined on the
// controller: each write goes through the save-data store, which shows the notice when storage refuses it
// (the save-data component's notices).
#include "game/MainController.h"

#include "game/CloudSaveLink.h"

#include "shared/SaveDataStore.h"
#include "storage/SaveFile.h"

namespace purrfall {

SaveFile& MainController::Save() {
    return SaveDataStore::Of(GetEngine()).File();
}

bool MainController::SaveInt(const std::string& key, int value) {
    return SaveDataStore::Of(GetEngine()).WriteInt(key, value);
}
bool MainController::SaveString(const std::string& key, const std::string& value) {
    return SaveDataStore::Of(GetEngine()).WriteString(key, value);
}

void MainController::SaveAfterGame() {
    if (cloudSave) cloudSave->SaveAfterGame();
}

}  // namespace purrfall

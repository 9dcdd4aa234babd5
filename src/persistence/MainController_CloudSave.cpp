// The cloud save: the whole save file, encrypted with the configured passphrase, in the player's saved-game
// slot "user_data". A save starts by hand from the settings panel (with its confirmation and notices) and,
// once the player has used the cloud, by itself after games, item uses and leaving a game; a load always
// starts by hand and takes effect at the next launch.
//
// Two things differ from a plain copy: a payload that decrypts to something that is not a save file fails
// the load and leaves the save alone, and since the save file is replaced in one atomic step, a failed
// replacement leaves the old file in place (nothing is rolled back to an older backup).
#include <chrono>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/MainController.h"
#include "game/SceneHelpers.h"
#include "game/SceneRefs.h"
#include "persistence/SaveDataStore.h"
#include "services/CloudCrypto.h"
#include "services/DeviceClock.h"
#include "services/ServicesSession.h"
#include "services/NetworkStatus.h"
#include "services/StateSections.h"
#include "storage/SaveFile.h"
#include "storage/SaveFileError.h"
#include "storage/SettingsStore.h"
#include "ui/Label.h"

namespace purrfall {

namespace gs = gameservices;

namespace {
const char* const SLOT_NAME = "user_data";

CloudSaveSlot SlotOf(const gs::SlotInfo& info) {
    return CloudSaveSlot{info.exists, info.version, info.description};
}

// Milliseconds since midnight UTC: the slot's "played time".
std::int64_t UtcTimeOfDayMs() {
    using namespace std::chrono;
    const auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return now % (24LL * 60 * 60 * 1000);
}
// One write of the slot. The newest save wins: if another device wrote since the open, this one goes on
// top of what it wrote, once.
void WriteSlotOnce(MainController& game, gs::SlotWrite write, bool retried) {
    ServicesSession::Of(game.GetEngine())
        .WriteSlot(write, [&game, write, retried](const gs::Result<gs::SlotInfo>& result) mutable {
            if (MainController::instance != &game) return;
            if (result.status == gs::Status::Conflict && !retried) {
                write.baseVersion = result.value.version;
                WriteSlotOnce(game, write, true);
                return;
            }
            if (result.IsOk()) game.cloudSaveMetadata = SlotOf(result.value);
            game.OnSavedGameWritten(result.IsOk());
        });
}
}  // namespace

void MainController::AwakeServices() {
    SceneRefs scene(GetEngine());
    PURRFALL_BIND_OBJECT(internetErrorPanel);
    PURRFALL_BIND_OBJECT(saveDataPanel);
    PURRFALL_BIND_OBJECT(saveSuccessPanel);
    PURRFALL_BIND_OBJECT(saveFailPanel);
    PURRFALL_BIND_OBJECT(loadDataPanel);
    PURRFALL_BIND_OBJECT(loadSuccessPanel);
    PURRFALL_BIND_OBJECT(loadFailPanel);
    PURRFALL_BIND_OBJECT(loadOkButton);
    PURRFALL_BIND_OBJECT(loadCancelButton);
    lastSaveText1 = scene.Get<Label>("lastSaveText1");
    lastSaveText2 = scene.Get<Label>("lastSaveText2");
    Engine& engine = GetEngine();
    ServicesSession::Of(engine).Configure([&engine] {
        SaveDataStore& store = SaveDataStore::Of(engine);
        return store.IsOpen() ? &store.Settings() : nullptr;
    });
    GetEngine().Service<StateSections>().Add(
        "gameServices",
        [this] {
            return nlohmann::json{{"rankLoadingStopCheck", rankLoadingStopCheck},
                                  {"leaderboardID", leaderboardID},
                                  {"timedata", timedata},
                                  {"tempRank", tempRank},
                                  {"tempPrecent", tempPrecent},
                                  {"cloudSaveMetadata",
                                   {{"exists", cloudSaveMetadata.exists},
                                    {"version", cloudSaveMetadata.version},
                                    {"description", cloudSaveMetadata.description}}},
                                  {"cloudSaveText", cloudSaveText}};
        },
        Object().Handle());
}

void MainController::RegisterServicesMethods() {
    RegisterMethod("ShowLeaderBoardUI", &MainController::ShowLeaderBoardUI);
    RegisterMethod("SaveDataToCloudManual", &MainController::SaveDataToCloudManual);
    RegisterMethod("ClickSaveData", &MainController::ClickSaveData);
    RegisterMethod("SaveDataToCloud", &MainController::SaveDataToCloud);
    RegisterMethod("SaveDataToCloudCancel", &MainController::SaveDataToCloudCancel);
    RegisterMethod("ClickLoadData", &MainController::ClickLoadData);
    RegisterMethod("LoadDataFromCloud", &MainController::LoadDataFromCloud);
}

std::string MainController::Encrypt(const std::string& text, const std::string& passphrase) {
    return CloudCrypto::Encrypt(text, passphrase);
}

std::optional<std::string> MainController::Decrypt(const std::string& text, const std::string& passphrase) {
    return CloudCrypto::Decrypt(text, passphrase);
}

bool MainController::CloudOnline() const {
    return NetworkStatus::Override().value_or(true);
}

// ---- saving

void MainController::SaveDataToCloudManual() {
    manualCloudSaveCheck = true;
}

void MainController::ClickSaveData() {
    if (!CloudOnline()) {
        if (manualCloudSaveCheck) {
            Show(internetErrorPanel, true);
            // The notice answers this save: a later automatic one must not show the confirmation.
            manualCloudSaveCheck = false;
        }
        return;
    }
    if (manualCloudSaveCheck) Show(loadingPanel, true);
    ServicesSession& services = ServicesSession::Of(GetEngine());
    if (services.IsSignedIn()) {
        OpenCloudSaveForSave();
        return;
    }
    services.SignIn([this](bool success) {
        if (instance == this) OnSignInForSave(success);
    });
}

void MainController::OnSignInForSave(bool success) {
    if (success) {
        OpenCloudSaveForSave();
        return;
    }
    Log::Error("Cloud save: sign-in failed");
    if (manualCloudSaveCheck) {
        Show(loadingPanel, false);
        Show(saveFailPanel, true);
        manualCloudSaveCheck = false;
    }
}

void MainController::OpenCloudSaveForSave() {
    ServicesSession::Of(GetEngine()).OpenSlot(SLOT_NAME, [this](const gs::Result<gs::SlotInfo>& result) {
        if (instance == this) OnSavedGameOpenedForSave(result.IsOk(), SlotOf(result.value));
    });
}

void MainController::OnSavedGameOpenedForSave(bool success, const CloudSaveSlot& slot) {
    cloudSaveMetadata = slot;
    if (manualCloudSaveCheck) {
        const bool described = success && slot.exists && !slot.description.empty();
        if (Label* text = lastSaveText1.Get())
            text->text = described ? slot.description : Translate("A_Basic_NoData");
        Show(loadingPanel, false);
        Show(saveDataPanel, true);
        return;
    }
    if (success) SaveDataToCloud();
}

void MainController::SaveDataToCloudCancel() {
    manualCloudSaveCheck = false;
    Show(saveDataPanel, false);
}

void MainController::SaveDataToCloud() {
    Show(saveDataPanel, false);
    Settings().SetInt("CloudSave", 1);
    Settings().Flush();
    cloudSaveCheck = true;
    std::string text;
    try {
        text = Save().ReadText();
    } catch (const SaveFileError& error) {
        Log::Error(std::string("Cloud save: the save file could not be read: ") + error.what());
        OnSavedGameWritten(false);
        return;
    }
    cloudSaveText = Encrypt(text, cloudSavePassphrase);
    if (manualCloudSaveCheck) Show(loadingPanel, true);
    WriteCloudSave(cloudSaveMetadata, cloudSaveText);
}

void MainController::WriteCloudSave(const CloudSaveSlot& slot, const std::string& bytes) {
    gs::SlotWrite write;
    write.name = SLOT_NAME;
    write.baseVersion = slot.version;
    write.description = DeviceClock::NowText();
    write.playedTimeMs = UtcTimeOfDayMs();
    write.data = bytes;
    WriteSlotOnce(*this, write, false);
}

void MainController::OnSavedGameWritten(bool success) {
    if (!success) Log::Error("Cloud save: the slot could not be written");
    if (!manualCloudSaveCheck) return;
    Show(loadingPanel, false);
    Show(success ? saveSuccessPanel : saveFailPanel, true);
    manualCloudSaveCheck = false;
}

// ---- loading

void MainController::ClickLoadData() {
    if (!CloudOnline()) {
        Show(internetErrorPanel, true);
        return;
    }
    Show(loadingPanel, true);
    ServicesSession& services = ServicesSession::Of(GetEngine());
    if (services.IsSignedIn()) {
        OpenCloudSaveForLoad();
        return;
    }
    services.SignIn([this](bool success) {
        if (instance == this) OnSignInForLoad(success);
    });
}

void MainController::OnSignInForLoad(bool success) {
    if (success) {
        OpenCloudSaveForLoad();
        return;
    }
    Log::Error("Cloud load: sign-in failed");
    Show(loadingPanel, false);
    Show(loadFailPanel, true);
}

void MainController::OpenCloudSaveForLoad() {
    ServicesSession::Of(GetEngine()).OpenSlot(SLOT_NAME, [this](const gs::Result<gs::SlotInfo>& result) {
        if (instance == this) OnSavedGameOpenedForLoad(result.IsOk(), SlotOf(result.value));
    });
}

void MainController::OnSavedGameOpenedForLoad(bool success, const CloudSaveSlot& slot) {
    cloudSaveMetadata = slot;
    const bool described = success && slot.exists && !slot.description.empty();
    if (Label* text = lastSaveText2.Get())
        text->text = described ? slot.description : Translate("A_Basic_NoData");
    Show(loadOkButton, described);
    // The button's shadow sits beside it in their holder: without a save to load, neither shows.
    if (GameObject* button = loadOkButton.Get())
        if (GameObject* holder = button->Parent()) holder->SetActive(described);
    Show(loadCancelButton, true);
    Show(loadingPanel, false);
    Show(loadDataPanel, true);
}

void MainController::LoadDataFromCloud() {
    Show(loadDataPanel, false);
    Settings().SetInt("CloudSave", 1);
    Settings().Flush();
    cloudSaveCheck = true;
    Show(loadingPanel, true);
    ReadCloudSave(cloudSaveMetadata);
}

void MainController::ReadCloudSave(const CloudSaveSlot&) {
    ServicesSession::Of(GetEngine()).ReadSlot(SLOT_NAME, [this](const gs::Result<gs::Slot>& result) {
        if (instance == this) OnSavedGameDataRead(result.IsOk(), result.value.data);
    });
}

void MainController::OnSavedGameDataRead(bool success, const std::string& bytes) {
    Show(loadingPanel, false);
    if (!success) {
        Log::Error("Cloud load: the slot could not be read");
        Show(loadFailPanel, true);
        return;
    }
    cloudSaveText = bytes;
    const std::optional<std::string> text = Decrypt(cloudSaveText, cloudSavePassphrase);
    if (!text) {
        Log::Error("Cloud load: the saved data could not be decrypted");
        Show(loadFailPanel, true);
        return;
    }
    try {
        // Refused unless it is a save file; replaced in one step, so a failure leaves the old file.
        Save().ReplaceText(*text);
    } catch (const SaveFileError& error) {
        Log::Error(std::string("Cloud load: the save file was not replaced: ") + error.what());
        Show(loadFailPanel, true);
        return;
    }
    Show(loadSuccessPanel, true);
    cloudLoadCheck = true;
}

}  // namespace purrfall

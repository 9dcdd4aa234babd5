// The cloud save, as a component of the game's controller object: the whole save file, encrypted with the
// configured passphrase, in the player's saved-game slot "user_data". A save starts by hand from the
// settings panel (with its confirmation and notices) and, once the player has used the cloud (the settings
// store's "CloudSave"), by itself after games, item uses and leaving a game; a load always starts by hand and
// takes effect at the next launch. It answers the scene's SaveDataToCloudManual, ClickSaveData,
// SaveDataToCloud, SaveDataToCloudCancel, ClickLoadData and LoadDataFromCloud.
//
// Answers of the services that arrive after the component is gone are dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/CloudSaveLink.h"

namespace purrfall {

class ConnectivityLink;
class GameObject;
class Label;

// The cloud slot as the last open described it: the confirm buttons save on top of it or read it.
struct CloudSaveSlot {
    bool exists = false;
    std::int64_t version = 0;
    std::string description;  // the time text of the last save
};

class CloudSaveController : public Component, public CloudSaveLink {
public:
    CloudSaveController();

    bool cloudSaveCheck = false;        // the player has used the cloud: saves follow games by themselves
    bool manualCloudSaveCheck = false;  // the save under way is the player's, with its notices
    bool cloudLoadCheck = false;        // a load replaced the save this run (no backup of it at quit)
    CloudSaveSlot cloudSaveMetadata;
    std::string cloudSaveText;
    // The cloud-save passphrase comes from the configuration, never from code.
    std::string cloudSavePassphrase;

    Ref<GameObject> internetErrorPanel, saveDataPanel, saveSuccessPanel, saveFailPanel, loadDataPanel,
        loadSuccessPanel, loadFailPanel, loadOkButton, loadCancelButton, loadingPanel;
    Ref<Label> lastSaveText1, lastSaveText2;

    // With the cloud save on, the save goes to the cloud too (after a game's coins or an item's use).
    void SaveAfterGame() override;

    void SaveDataToCloudManual();
    void ClickSaveData();
    void SaveDataToCloud();
    void SaveDataToCloudCancel();
    void ClickLoadData();
    void LoadDataFromCloud();

    // A cloud request the player waits for covers the screen with loadingPanel for at most the services'
    // request time-out (real time, from the tap; the connectivity check it starts with is bounded by its own
    // time-out). Past that the request counts as failed, and its late answer is dropped: each shown wait
    // has a ticket, and only the current one's answers act (0: an automatic save, never dropped).
    int cloudTicket = 0;
    bool cloudWaitCheck = false;
    bool cloudCheckRunning = false;
    double cloudWaitSeconds = 8.0;
    bool CloudAnswerLive(int ticket) const;
    void OnSavedGameWritten(bool success);

protected:
    void Awake() override;

private:
    // The connectivity check's word on being online (the driver's network override first).
    bool CloudOnline() const;
    int BeginCloudWait(bool load);
    void EndCloudWait();
    // The ticket a request started now carries: the shown wait's while one is open, else 0.
    int CloudRequestTicket() const;
    Sequence CloudWaitProcess(int ticket, bool load);
    // A manual save or a load asks the network first; offline shows internetErrorPanel.
    Sequence CloudCheckProcess(int ticket, bool load);
    void StartCloudSave();
    void StartCloudLoad();
    void OpenCloudSaveForSave();
    void OpenCloudSaveForLoad();
    void WriteCloudSave(const CloudSaveSlot& slot, const std::string& bytes);
    void ReadCloudSave(const CloudSaveSlot& slot);
    void OnSignInForSave(bool success);
    void OnSignInForLoad(bool success);
    void OnSavedGameOpenedForSave(bool success, const CloudSaveSlot& slot);
    void OnSavedGameOpenedForLoad(bool success, const CloudSaveSlot& slot);
    void OnSavedGameDataRead(bool success, const std::string& bytes);
    // The settings store's switch and the configured passphrase.
    void ReadSettings();
    void PublishState();
    std::string Translate(const std::string& term) const;

    ConnectivityLink* connection = nullptr;
    // Expires with the component: the services' answers look at it before they touch anything.
    std::shared_ptr<char> alive = std::make_shared<char>();
};

}  // namespace purrfall

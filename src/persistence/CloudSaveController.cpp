// The cloud save. Two things differ from a plain copy: a payload that decrypts to something that is not a
// save file fails the load and leaves the save alone, and since the save file is replaced in one atomic step,
// a failed replacement leaves the old file in place (nothing is rolled back to an older backup).
#include "persistence/CloudSaveController.h"

#include <algorithm>
#include <chrono>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Sequence.h"
#include "game/ConcernLinks.h"
#include "game/ConnectivityLink.h"
#include "game/SceneHelpers.h"
#include "game/SceneRefs.h"
#include "localization/Localization.h"
#include "services/CloudCrypto.h"
#include "services/Configuration.h"
#include "services/DeviceClock.h"
#include "services/NetworkStatus.h"
#include "services/ServicesSession.h"
#include "services/StateSections.h"
#include "shared/SaveDataStore.h"
#include "storage/SaveFile.h"
#include "storage/SaveFileError.h"
#include "storage/SettingsStore.h"
#include "ui/Label.h"

namespace purrfall {

namespace gs = gameservices;

namespace {
// Saving and loading share this one slot. Each opens it first and stores what was found in
// cloudSaveMetadata; the player then confirms on a panel, and only after that is the slot written
// or read. An automatic save takes the same path without the panel. Every request carries a
// ticket, so an answer that arrives after its wait has ended is dropped.
const char* const SLOT_NAME = "user_data";

// Drops the services' own type at the border, so the rest of the class handles only whether the
// slot exists, its version and its description.
CloudSaveSlot SlotOf(const gs::SlotInfo& info) {
    return CloudSaveSlot{info.exists, info.version, info.description};
}

// Milliseconds since midnight UTC: the slot's "played time".
std::int64_t UtcTimeOfDayMs() {
    using namespace std::chrono;
    // The remainder after whole days of 86,400,000 ms: 01:00:00 UTC gives 3,600,000, and the
    // highest result is 86,399,999.
    const auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return now % (24LL * 60 * 60 * 1000);
}
// One write of the slot. The newest save wins: if another device wrote since the open, this one goes on
// top of what it wrote, once.
void WriteSlotOnce(CloudSaveController& cloud, std::weak_ptr<char> alive, gs::SlotWrite write, bool retried,
                   int ticket) {
    // The services answer through the callback, possibly after the component is gone. The lambda
    // therefore holds a weak reference and tests it before it touches cloud. It is mutable because
    // a conflict changes its own copy of the write.
    ServicesSession::Of(cloud.GetEngine())
        .WriteSlot(write,
                   [&cloud, alive, write, retried, ticket](const gs::Result<gs::SlotInfo>& result) mutable {
                       if (alive.expired() || !cloud.CloudAnswerLive(ticket)) return;
                       if (result.status == gs::Status::Conflict && !retried) {
                           // If the slot was opened at version 4 and another device has since made
                           // it 5, the conflict reports 5 and the second write is based on 5. With
                           // retried set, a second conflict falls through and ends as a failed
                           // write. The retry keeps its ticket, so it gets no extra time.
                           write.baseVersion = result.value.version;
                           WriteSlotOnce(cloud, alive, write, true, ticket);
                           return;
                       }
                       // Only a successful write replaces the noted slot; after a failure the
                       // version from the last open stays.
                       if (result.IsOk()) cloud.cloudSaveMetadata = SlotOf(result.value);
                       cloud.OnSavedGameWritten(result.IsOk());
                   });
}
}  // namespace

// These methods can be called by name. The strings are separate from the C++ names, so renaming a
// method does not change the name its callers use.
CloudSaveController::CloudSaveController() {
    RegisterMethod("SaveDataToCloudManual", &CloudSaveController::SaveDataToCloudManual);
    RegisterMethod("ClickSaveData", &CloudSaveController::ClickSaveData);
    RegisterMethod("SaveDataToCloud", &CloudSaveController::SaveDataToCloud);
    RegisterMethod("SaveDataToCloudCancel", &CloudSaveController::SaveDataToCloudCancel);
    RegisterMethod("ClickLoadData", &CloudSaveController::ClickLoadData);
    RegisterMethod("LoadDataFromCloud", &CloudSaveController::LoadDataFromCloud);
}

// Binds the cloud panels, chooses the services' backend and reads the switch.
void CloudSaveController::Awake() {
    // Null when the object has no connectivity component; CloudOnline then takes the network to be
    // there, and CloudCheckProcess skips its check.
    connection = Object().GetComponent<ConnectivityLink>();
    SceneRefs scene(GetEngine(), *this);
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
    // The shell's wait cover; found when the scene has it.
    loadingPanel = Ref<GameObject>(engine.FindByName("loadingPanel"));
    // Milliseconds to seconds: the default 8000 becomes 8.0. A configured zero or negative value
    // is raised to 0.1, so the deadline always lies after the start of the wait.
    cloudWaitSeconds =
        std::max(0.1, Configuration::Of(engine).GetInt("services.requestTimeoutMs", 8000) / 1000.0);
    // A function is passed instead of the settings themselves, because the store may not be open
    // yet; until it is, the answer is null.
    ServicesSession::Of(engine).Configure([&engine] {
        SaveDataStore& store = SaveDataStore::Of(engine);
        return store.IsOpen() ? &store.Settings() : nullptr;
    });
    ReadSettings();
    PublishState();
}

void CloudSaveController::ReadSettings() {
    // Written to storage with the start-up's other settings.
    SettingsStore& settings = SaveDataStore::Of(GetEngine()).Settings();
    // Without a stored switch the cloud save starts off, and that choice is stored. Afterwards
    // only the value 1 counts as on.
    if (!settings.HasKey("CloudSave")) {
        settings.SetInt("CloudSave", 0);
        cloudSaveCheck = false;
    } else {
        cloudSaveCheck = settings.GetInt("CloudSave", 0) == 1;
    }
    // The same passphrase encrypts the outgoing text and decrypts the incoming one, so it has to
    // match between the device that saved and the one that loads.
    cloudSavePassphrase = Configuration::Of(GetEngine()).GetString("cloudSave.passphrase", "");
}

void CloudSaveController::PublishState() {
    StateSections& sections = GetEngine().Service<StateSections>();
    // The lambdas capture this and read the fields whenever the state is asked for, so later
    // changes show without publishing again.
    sections.Extend(
        "controller",
        [this] {
            return nlohmann::json{{"cloudSaveCheck", cloudSaveCheck},
                                  {"manualCloudSaveCheck", manualCloudSaveCheck},
                                  {"cloudLoadCheck", cloudLoadCheck}};
        },
        Handle());
    sections.Add(
        "gameServices",
        [this] {
            nlohmann::json j{{"cloudSaveMetadata",
                              {{"exists", cloudSaveMetadata.exists},
                               {"version", cloudSaveMetadata.version},
                               {"description", cloudSaveMetadata.description}}},
                             {"cloudSaveText", cloudSaveText}};
            // The leaderboards' side of the game services.
            if (const auto* boards = Object().GetComponent<LeaderboardLink>()) boards->WriteServicesState(j);
            return j;
        },
        Handle());
}

std::string CloudSaveController::Translate(const std::string& term) const {
    return GetEngine().Service<Localization>().Translate(term);
}

void CloudSaveController::SaveAfterGame() {
    // With the manual flag unset, this runs as an automatic save: no cover, no panel and no
    // notice.
    if (cloudSaveCheck) ClickSaveData();
}

bool CloudSaveController::CloudOnline() const {
    // A forced answer outranks the real connection. Otherwise this is the result of the last
    // finished check; it starts no new one.
    if (const auto forced = NetworkStatus::Override()) return *forced;
    return !connection || connection->NetworkAnswered();
}

// ---- the wait the player sees

int CloudSaveController::BeginCloudWait(bool load) {
    // A new number for each wait makes every earlier ticket stale at once. Waits count up from
    // here, which leaves 0 free to mean a request without a wait.
    const int ticket = ++cloudTicket;
    // Set before the sequence starts, because CloudWaitProcess stops as soon as its ticket is no
    // longer live.
    cloudWaitCheck = true;
    Show(loadingPanel, true);
    StartSequence(CloudWaitProcess(ticket, load));
    return ticket;
}

void CloudSaveController::EndCloudWait() {
    // Clearing the flag also retires the current ticket, as CloudAnswerLive needs both the number
    // and a running wait. Code that still has a request to send must begin a new wait first.
    cloudWaitCheck = false;
    Show(loadingPanel, false);
}

bool CloudSaveController::CloudAnswerLive(int ticket) const {
    // Ticket 0 belongs to automatic saves, which have no wait to run out, so their answers are
    // always accepted. Any other ticket must be the newest one and its wait must still be up.
    return ticket == 0 || (ticket == cloudTicket && cloudWaitCheck);
}

int CloudSaveController::CloudRequestTicket() const {
    // Read when a request is sent, so the request belongs to the wait on screen at that moment, or
    // to none.
    return cloudWaitCheck ? cloudTicket : 0;
}

Sequence CloudSaveController::CloudWaitProcess(int ticket, bool load) {
    // Wall-clock seconds, as the requests' own time-outs are: the headless driver's frames run faster.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(cloudWaitSeconds);
    // The deadline cannot end the wait while the connection check is running, so a slow check is
    // not reported as silent services. It is not moved either: with 8 seconds and a check of 3,
    // the services have 5 left.
    co_await Wait::Until([this, ticket, deadline] {
        return !CloudAnswerLive(ticket) ||
               (!cloudCheckRunning && std::chrono::steady_clock::now() >= deadline);
    });
    if (!CloudAnswerLive(ticket)) co_return;  // answered (or replaced by a newer wait) in time
    ++cloudTicket;                            // whatever still comes back for this wait is dropped
    EndCloudWait();
    if (load) {
        Log::Error("Cloud load: the services did not answer in time");
        Show(loadFailPanel, true);
    } else {
        Log::Error("Cloud save: the services did not answer in time");
        Show(saveFailPanel, true);
        // Cleared so that the next automatic save is not taken for the player's own.
        manualCloudSaveCheck = false;
    }
}

Sequence CloudSaveController::CloudCheckProcess(int ticket, bool load) {
    if (ConnectivityLink* check = connection) {
        // A fresh check: the one of the launch or of the settings panel may be long out of date.
        cloudCheckRunning = true;
        // Counted before the check starts, so that even a check finishing at once is seen as a
        // higher count.
        const int before = check->ChecksFinished();
        check->CheckConnectionNow();
        co_await Wait::Until([check, before] { return check->ChecksFinished() > before; });
        // From here to the end nothing suspends, so an offline result takes the wait down before
        // CloudWaitProcess can report a time-out instead.
        cloudCheckRunning = false;
    }
    // The wait may have ended or been replaced during the check; going on would open panels for a
    // request that is already over.
    if (!CloudAnswerLive(ticket)) co_return;
    if (!CloudOnline()) {
        EndCloudWait();
        Show(internetErrorPanel, true);
        // The notice answers this save: a later automatic one must not show the confirmation.
        if (!load) manualCloudSaveCheck = false;
        co_return;
    }
    if (load)
        StartCloudLoad();
    else
        StartCloudSave();
}

// ---- saving

void CloudSaveController::SaveDataToCloudManual() {
    // Only marks the next save as the player's; ClickSaveData does the work and must be called
    // after it. The mark stays until the save succeeds, fails or is cancelled.
    manualCloudSaveCheck = true;
}

void CloudSaveController::ClickSaveData() {
    // An automatic save goes by the last check and says nothing; the driver's network override answers at
    // once.
    if (!manualCloudSaveCheck || NetworkStatus::Override()) {
        if (!CloudOnline()) {
            if (manualCloudSaveCheck) {
                Show(internetErrorPanel, true);
                // The notice answers this save: a later automatic one must not show the confirmation.
                manualCloudSaveCheck = false;
            }
            return;
        }
        // The cover goes up before the request, so that StartCloudSave picks up this wait's
        // ticket.
        if (manualCloudSaveCheck) BeginCloudWait(false);
        StartCloudSave();
        return;
    }
    // The player's save without an override: the cover appears first, and the fresh check runs
    // behind it.
    StartSequence(CloudCheckProcess(BeginCloudWait(false), false));
}

void CloudSaveController::StartCloudSave() {
    ServicesSession& services = ServicesSession::Of(GetEngine());
    if (services.IsSignedIn()) {
        OpenCloudSaveForSave();
        return;
    }
    // The ticket is taken now and compared when the sign-in answers. A player who signs in after
    // the time-out does not set off a save that was already reported as failed.
    services.SignIn([this, alive = std::weak_ptr<char>(alive), ticket = CloudRequestTicket()](bool success) {
        if (!alive.expired() && CloudAnswerLive(ticket)) OnSignInForSave(success);
    });
}

void CloudSaveController::OnSignInForSave(bool success) {
    if (success) {
        OpenCloudSaveForSave();
        return;
    }
    Log::Error("Cloud save: sign-in failed");
    // An automatic save that cannot sign in leaves only the log line.
    if (manualCloudSaveCheck) {
        EndCloudWait();
        Show(saveFailPanel, true);
        manualCloudSaveCheck = false;
    }
}

void CloudSaveController::OpenCloudSaveForSave() {
    ServicesSession::Of(GetEngine())
        .OpenSlot(SLOT_NAME, [this, alive = std::weak_ptr<char>(alive),
                              ticket = CloudRequestTicket()](const gs::Result<gs::SlotInfo>& result) {
            if (!alive.expired() && CloudAnswerLive(ticket))
                OnSavedGameOpenedForSave(result.IsOk(), SlotOf(result.value));
        });
}

void CloudSaveController::OnSavedGameOpenedForSave(bool success, const CloudSaveSlot& slot) {
    // Kept for SaveDataToCloud, whose write is based on this version.
    cloudSaveMetadata = slot;
    if (manualCloudSaveCheck) {
        const bool described = success && slot.exists && !slot.description.empty();
        if (Label* text = lastSaveText1.Get())
            text->text = described ? slot.description : Translate("A_Basic_NoData");
        // The wait ends before the question appears, so the time the player takes to decide does
        // not count towards the time-out.
        EndCloudWait();
        Show(saveDataPanel, true);
        return;
    }
    // Without a panel to confirm, the automatic save writes straight away; if the slot could not
    // be opened, nothing is written.
    if (success) SaveDataToCloud();
}

void CloudSaveController::SaveDataToCloudCancel() {
    manualCloudSaveCheck = false;
    Show(saveDataPanel, false);
}

void CloudSaveController::SaveDataToCloud() {
    Show(saveDataPanel, false);
    SettingsStore& settings = SaveDataStore::Of(GetEngine()).Settings();
    // Confirming one save also switches on the automatic saves that SaveAfterGame makes.
    settings.SetInt("CloudSave", 1);
    // Settings still held in memory are written out before the file's text is read for the upload.
    settings.Flush();
    cloudSaveCheck = true;
    std::string text;
    try {
        text = SaveDataStore::Of(GetEngine()).File().ReadText();
    } catch (const SaveFileError& error) {
        Log::Error(std::string("Cloud save: the save file could not be read: ") + error.what());
        // Takes the same way out as a failed write, which shows the notice for a manual save and
        // clears its mark.
        OnSavedGameWritten(false);
        return;
    }
    cloudSaveText = CloudCrypto::Encrypt(text, cloudSavePassphrase);
    // The first wait ended when the panel opened, so the upload gets a new one with its full time.
    // It must begin before WriteCloudSave, which would otherwise send the write with ticket 0.
    if (manualCloudSaveCheck) BeginCloudWait(false);
    WriteCloudSave(cloudSaveMetadata, cloudSaveText);
}

void CloudSaveController::WriteCloudSave(const CloudSaveSlot& slot, const std::string& bytes) {
    gs::SlotWrite write;
    write.name = SLOT_NAME;
    write.baseVersion = slot.version;
    // This time text is what the panels later show as the last save. The load panel also needs it:
    // a slot with an empty description counts as having nothing to load.
    write.description = DeviceClock::NowText();
    write.playedTimeMs = UtcTimeOfDayMs();
    write.data = bytes;
    WriteSlotOnce(*this, alive, write, false, CloudRequestTicket());
}

void CloudSaveController::OnSavedGameWritten(bool success) {
    if (!success) Log::Error("Cloud save: the slot could not be written");
    // An automatic save ends here without a word, and no cover needs taking down.
    if (!manualCloudSaveCheck) return;
    EndCloudWait();
    Show(success ? saveSuccessPanel : saveFailPanel, true);
    manualCloudSaveCheck = false;
}

// ---- loading

void CloudSaveController::ClickLoadData() {
    if (NetworkStatus::Override()) {
        if (!CloudOnline()) {
            Show(internetErrorPanel, true);
            return;
        }
        // A load is always started by the player, so unlike a save it always has a cover and a
        // ticket.
        BeginCloudWait(true);
        StartCloudLoad();
        return;
    }
    StartSequence(CloudCheckProcess(BeginCloudWait(true), true));
}

void CloudSaveController::StartCloudLoad() {
    ServicesSession& services = ServicesSession::Of(GetEngine());
    if (services.IsSignedIn()) {
        OpenCloudSaveForLoad();
        return;
    }
    services.SignIn([this, alive = std::weak_ptr<char>(alive), ticket = CloudRequestTicket()](bool success) {
        if (!alive.expired() && CloudAnswerLive(ticket)) OnSignInForLoad(success);
    });
}

void CloudSaveController::OnSignInForLoad(bool success) {
    if (success) {
        OpenCloudSaveForLoad();
        return;
    }
    Log::Error("Cloud load: sign-in failed");
    // No test for a manual request is needed here, as every load has a wait to end and a player to
    // tell.
    EndCloudWait();
    Show(loadFailPanel, true);
}

void CloudSaveController::OpenCloudSaveForLoad() {
    ServicesSession::Of(GetEngine())
        .OpenSlot(SLOT_NAME, [this, alive = std::weak_ptr<char>(alive),
                              ticket = CloudRequestTicket()](const gs::Result<gs::SlotInfo>& result) {
            if (!alive.expired() && CloudAnswerLive(ticket))
                OnSavedGameOpenedForLoad(result.IsOk(), SlotOf(result.value));
        });
}

void CloudSaveController::OnSavedGameOpenedForLoad(bool success, const CloudSaveSlot& slot) {
    cloudSaveMetadata = slot;
    // All three are needed: the open succeeded, the slot exists and it has a description.
    // Otherwise the panel shows the no-data text and offers only the cancel button.
    const bool described = success && slot.exists && !slot.description.empty();
    if (Label* text = lastSaveText2.Get())
        text->text = described ? slot.description : Translate("A_Basic_NoData");
    Show(loadOkButton, described);
    // The button's shadow sits beside it in their holder: without a save to load, neither shows.
    if (GameObject* button = loadOkButton.Get())
        if (GameObject* holder = button->Parent()) holder->SetActive(described);
    Show(loadCancelButton, true);
    EndCloudWait();
    Show(loadDataPanel, true);
}

void CloudSaveController::LoadDataFromCloud() {
    Show(loadDataPanel, false);
    SettingsStore& settings = SaveDataStore::Of(GetEngine()).Settings();
    settings.SetInt("CloudSave", 1);
    settings.Flush();
    // The switch goes on before the read, so it stays on even if the load then fails.
    cloudSaveCheck = true;
    // Covers the read with a wait of its own, begun before ReadCloudSave so that the request
    // carries its ticket.
    BeginCloudWait(true);
    ReadCloudSave(cloudSaveMetadata);
}

void CloudSaveController::ReadCloudSave(const CloudSaveSlot&) {
    ServicesSession::Of(GetEngine())
        .ReadSlot(SLOT_NAME, [this, alive = std::weak_ptr<char>(alive),
                              ticket = CloudRequestTicket()](const gs::Result<gs::Slot>& result) {
            if (!alive.expired() && CloudAnswerLive(ticket))
                OnSavedGameDataRead(result.IsOk(), result.value.data);
        });
}

void CloudSaveController::OnSavedGameDataRead(bool success, const std::string& bytes) {
    // The answer is in, so the cover goes down first, whichever of the panels below follows.
    EndCloudWait();
    if (!success) {
        Log::Error("Cloud load: the slot could not be read");
        Show(loadFailPanel, true);
        return;
    }
    // Keeps the bytes as received, still encrypted, so the published state shows them even when
    // decrypting fails.
    cloudSaveText = bytes;
    const std::optional<std::string> text = CloudCrypto::Decrypt(cloudSaveText, cloudSavePassphrase);
    if (!text) {
        Log::Error("Cloud load: the saved data could not be decrypted");
        Show(loadFailPanel, true);
        return;
    }
    try {
        // Refused unless it is a save file; replaced in one step, so a failure leaves the old file.
        SaveDataStore::Of(GetEngine()).File().ReplaceText(*text);
    } catch (const SaveFileError& error) {
        Log::Error(std::string("Cloud load: the save file was not replaced: ") + error.what());
        Show(loadFailPanel, true);
        return;
    }
    Show(loadSuccessPanel, true);
    // Set only once the file has been replaced; none of the failures above reaches it.
    cloudLoadCheck = true;
}

}  // namespace purrfall

/*
 * Loads, shows and pays out rewarded adverts, and keeps the player's consent answer. The load and
 * show callbacks do not touch the controller directly: they set marks or queue closures in the
 * shared AdFlags, and Update works through these on the frame. ShowAd records the purpose and
 * opens the loaded advert; closing it raises adClosedCheck, and PayReward then pays if the reward
 * mark is set too. Closing, a failed show and finished initialisation each ask for the next load
 * through requestNextCheck. A consent answer is stored, then either completes the network's start
 * or changes the running network's state.
 */
#include "economy/AdController.h"

#include "economy/AdRewardController.h"
#include "economy/TimeController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/SceneHelpers.h"
#include "game/SceneRefs.h"
#include "localization/Localization.h"
#include "services/Configuration.h"
#include "services/HouseAdNetwork.h"
#include "services/ReplayOutcomes.h"
#include "services/StateSections.h"
#include "shared/AnalyticsController.h"
#include "shared/SaveDataStore.h"
#include "storage/SettingsStore.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace purrfall {

namespace {
// A button that was not found is skipped, so callers need not check the optional ones.
void SetInteractable(const Ref<Button>& button, bool on) {
    if (Button* b = button.Get()) b->interactable = on;
}
// The button of an object, or nothing when the scene has no such object (the optional shortcuts).
Ref<Button> OptionalButton(Engine& engine, const char* name) {
    GameObject* o = engine.FindByName(name);
    return Ref<Button>(o ? o->GetComponent<Button>() : nullptr);
}
}  // namespace

// ---- the shared flags

void AdFlags::PostToFrame(std::function<void()> change) {
    // The lock covers only the append; the closure itself runs later, from Update.
    std::lock_guard lock(mutex);
    changes.push_back(std::move(change));
}

void AdFlags::DeliverLoaded(std::shared_ptr<RewardedAd> ad) {
    // Both fields change under one lock, so the frame cannot see the delivery mark without its
    // advert.
    std::lock_guard lock(mutex);
    loaded = std::move(ad);
    loadedDelivered = true;
}

// Swaps the whole queue out under the lock, so Update runs the closures with the mutex free. A
// closure may therefore post another change without deadlock; that one waits for the next frame.
std::vector<std::function<void()>> AdFlags::TakeChanges() {
    std::lock_guard lock(mutex);
    return std::exchange(changes, {});
}

// Clears the mark and the advert together, so a delivery is taken once. The delivered flag tells
// the caller whether anything arrived since the last call.
std::shared_ptr<RewardedAd> AdFlags::TakeLoaded(bool& delivered) {
    std::lock_guard lock(mutex);
    delivered = std::exchange(loadedDelivered, false);
    return std::exchange(loaded, nullptr);
}

// ---- the controller

AdController::AdController() {
    // ShowAd is overloaded, so the cast is needed to pick the version that takes a plain int.
    RegisterMethod("ShowAd", static_cast<void (AdController::*)(int)>(&AdController::ShowAd));
    RegisterMethod("RequestRewardBasedVideo", &AdController::RequestRewardBasedVideo);
    RegisterMethod("ADPlayingPanelCloseButton", &AdController::ADPlayingPanelCloseButton);
    RegisterMethod("ConsentPersonalisedButton", &AdController::ConsentPersonalisedButton);
    RegisterMethod("ConsentNonPersonalisedButton", &AdController::ConsentNonPersonalisedButton);
    RegisterMethod("AdConsentSettingButton", &AdController::AdConsentSettingButton);
}

void AdController::Awake() {
    // When the instance is not claimed, nothing below runs: no widgets are bound, no state is
    // published and the network is not configured.
    if (!ClaimInstance(*this)) return;
    BindScene();
    PublishState();
    const Configuration& config = Configuration::Of(GetEngine());
    appId = config.GetString("adverts.appId", "");
    adUnitId = config.GetString("adverts.rewardedUnitId", "");
    HouseAdNetwork::Of(GetEngine()).Configure(HouseAdSettings::FromConfig(config));
}

// Looked up on this same object at each call; the result may be null, and ShowAd and PayReward
// check for that.
AdRewardController* AdController::Rewards() const {
    return Object().GetComponent<AdRewardController>();
}

void AdController::OnDestroy() {
    ReleaseInstance(*this);
}

void AdController::BindScene() {
    SceneRefs scene(GetEngine(), *this);
    Engine& engine = GetEngine();
    ADCoinButton = OptionalButton(engine, "ADCoinButton");  // the shop's block
    ADGameOverDoubleButton = scene.Get<Button>("gameoverADButton1");
    ADPlayAgainButton = scene.Get<Button>("playAgainADButton");
    ADNextCatBallButton = OptionalButton(engine, "shortcutAdNextCatBallButton");
    adPlayingPanel = scene.Object("adPlayingPanel");
    closeCallbackText = scene.Get<Label>("closeCallbackText");
    rewardCallbackText = scene.Get<Label>("rewardCallbackText");
    errorPanel = scene.Object("internetErrorPanel");
    adConsentPanel = scene.Object("adConsentPanel");
    GameObject* consentLabel = engine.FindByName("adConsentButtonText");
    adConsentStateText = Ref<Label>(consentLabel ? consentLabel->GetComponent<Label>() : nullptr);
}

void AdController::PublishState() {
    // The values are read when the closure runs, not when it is added, so the section shows the
    // state of that moment.
    GetEngine().Service<StateSections>().Add(
        "adverts",
        [this] {
            const HouseAdNetwork& network = HouseAdNetwork::Of(GetEngine());
            const AdRequest request = network.LastRequest();
            // The entry exists only when the last request was made under the non-personalised
            // answer; otherwise the section reports an empty string.
            auto npa = request.extras.find("npa");
            return nlohmann::json{
                {"loaded", rewardedAd != nullptr},
                {"canShow", CanShowAd()},
                {"adRewardType", AdvertCode(adRewardType)},
                {"adClosedCheck", flags->adClosedCheck.load()},
                {"adRewardedCheck", flags->adRewardedCheck.load()},
                {"adViewFinishedCheck", flags->adViewFinishedCheck.load()},
                {"adInitializedCheck", flags->adInitializedCheck.load()},
                {"adLoadingCheck", flags->adLoadingCheck.load()},
                {"consentState", network.GetConsentState()},
                {"loadCount", network.LoadCount()},
                {"lastRequestNpa", npa != request.extras.end() ? npa->second : std::string()},
            };
        },
        Object().Handle());
}

void AdController::Start() {
    HouseAdNetwork& network = HouseAdNetwork::Of(GetEngine());
    Log::Info("Advert controller starting");
    network.SetLogging(false);
    Show(adPlayingPanel, false);
    Show(adConsentPanel, false);
    WriteConsentLabel();
    // With nothing stored this reads as CONSENT_UNKNOWN.
    const int stored = SaveDataStore::Of(GetEngine()).Settings().GetInt(CONSENT_KEY, CONSENT_UNKNOWN);
    std::shared_ptr<AdFlags> shared = flags;
    // Where no consent is required (the configuration says so) the network starts without asking.
    const bool ask = Configuration::Of(GetEngine()).GetBool("adverts.askConsent", true);
    // Stays empty when the configuration turns the question off.
    AdNetwork::ConsentPrompt prompt;
    if (ask)
        prompt = [](std::function<void(int)> answer) {
            // The first run: the question waits on the panel for the player's answer.
            if (!instance) return;
            // Kept rather than called: AnswerConsent calls it once the player has chosen.
            instance->consentAnswer = std::move(answer);
            Show(instance->adConsentPanel, true);
        };
    // The completion handler holds the shared flags instead of this, so it stays valid even if the
    // controller is gone when it runs. Raising requestNextCheck makes the next Update start the
    // first load.
    network.Initialize(appId, stored, std::move(prompt), [shared](const std::string& status) {
        Log::Info(status);
        Log::Info("Initialization complete.");
        shared->adInitializedCheck.store(true);
        shared->requestNextCheck.store(true);
    });
}

// False until Update has taken a delivered advert, and again from each new request until the next
// delivery.
bool AdController::CanShowAd() const {
    return rewardedAd && rewardedAd->CanShowAd();
}

// The overlay's active state serves as the sign that an advert is running; without an overlay
// object the answer is false.
bool AdController::AdShowing() const {
    const GameObject* overlay = adPlayingPanel.Get();
    return overlay && overlay->ActiveSelf();
}

void AdController::RequestRewardBasedVideo() {
    Log::Info("Rewarded ad requested");
    flags->adLoadingCheck.store(true);
    // The held advert is given up before the new request, so until the next delivery ShowAd takes
    // its no-advert path.
    if (rewardedAd) {
        rewardedAd->Destroy();
        rewardedAd.reset();
    }
    HouseAdNetwork& network = HouseAdNetwork::Of(GetEngine());
    AdRequest request;
    // The consent state is read at each request, so a changed answer takes effect with the next
    // load. Other states send no npa entry.
    if (network.GetConsentState() == CONSENT_NON_PERSONALISED) request.extras["npa"] = "1";
    std::shared_ptr<AdFlags> shared = flags;
    network.LoadRewarded(adUnitId, request,
                         [shared](std::shared_ptr<RewardedAd> ad, const std::string& error) {
                             shared->adLoadingCheck.store(false);
                             // A failed load delivers nothing and does not raise requestNextCheck,
                             // so it is not repeated by itself. A later ShowAd that finds no
                             // advert can start another.
                             if (!ad) {
                                 Log::Error("Rewarded ad failed to load an ad with error : " + error);
                                 return;
                             }
                             Log::Info("Rewarded ad loaded with response : " + ad->ResponseDescription());
                             // The handlers of this advert hold only the shared flags.
                             ad->onOpened = [shared] {
                                 Log::Info("Rewarded ad opening.");
                                 // Widgets are changed only on the frame, and the instance is
                                 // tested when the closure runs, because the controller may be
                                 // gone by then. Just the button matching the current purpose is
                                 // disabled; PayReward or a failed show enables the buttons again.
                                 shared->PostToFrame([] {
                                     if (!instance) return;
                                     switch (instance->adRewardType) {
                                         case AdvertPurpose::ShopCoins:
                                             SetInteractable(instance->ADCoinButton, false);
                                             break;
                                         case AdvertPurpose::GameOverCoins:
                                             SetInteractable(instance->ADGameOverDoubleButton, false);
                                             break;
                                         case AdvertPurpose::PlayAgain:
                                             SetInteractable(instance->ADPlayAgainButton, false);
                                             break;
                                         default:
                                             break;
                                     }
                                 });
                             };
                             ad->onClosed = [shared] {
                                 Log::Info("Rewarded ad closed.");
                                 // This is the mark PayReward waits for; the payment itself
                                 // happens in Update.
                                 shared->adClosedCheck.store(true);
                                 shared->PostToFrame([] {
                                     if (instance) SetText(instance->closeCallbackText, "clsoe callback : O");
                                 });
                                 shared->requestNextCheck.store(true);
                             };
                             ad->onFailedToShow = [shared](const std::string& message) {
                                 Log::Error("Rewarded ad failed to show with error: " + message);
                                 // A failed show raises no close mark, so PayReward will not run
                                 // its clean-up; the buttons and the overlay are restored here
                                 // instead.
                                 shared->PostToFrame([] {
                                     if (!instance) return;
                                     instance->SetAllButtons(true);
                                     Show(instance->adPlayingPanel, false);
                                 });
                                 shared->requestNextCheck.store(true);
                             };
                             ad->onImpression = [] { Log::Info("Rewarded ad recorded an impression."); };
                             ad->onClicked = [] { Log::Info("Rewarded ad recorded a click."); };
                             ad->onPaid = [](long long) {};
                             // Delivered last, with its handlers already attached, so the frame
                             // cannot show an advert whose closing would go unnoticed.
                             shared->DeliverLoaded(std::move(ad));
                         });
    // The load goes on in the background.
    flags->adLoadingCheck.store(false);
}

void AdController::ShowAd(int code) {
    // A code of no purpose shows an advert that pays nothing.
    ShowAd(AdvertPurpose(code));
}

void AdController::ShowAd(AdvertPurpose purpose) {
    // The day's five coin adverts are used up: the block shows its mark and the shortcut is gone.
    AdRewardController* rewards = Rewards();
    // The limit holds for ShopCoins alone; the other purposes go on even with no coin adverts
    // left. This return comes before the no-advert notice and starts no load.
    if (purpose == AdvertPurpose::ShopCoins && rewards && rewards->AdCoinsLeft() <= 0) return;
    // A second tap while an advert runs is ignored, which keeps adRewardType at the purpose of the
    // running one.
    if (AdShowing()) return;
    if (CanShowAd()) {
        Show(adPlayingPanel, true);
        SetText(closeCallbackText, "clsoe callback : X");
        SetText(rewardCallbackText, "reward callback: X");
        // Set before Show, because the opened handler and PayReward choose their case by it.
        adRewardType = purpose;
        std::shared_ptr<AdFlags> shared = flags;
        // The reward callback only raises marks and queues a text change. Nothing is paid until
        // the close mark reaches PayReward.
        rewardedAd->Show([shared] {
            Log::Info("Rewarded ad rewarded the user.");
            shared->adViewFinishedCheck.store(true);
            shared->adRewardedCheck.store(true);
            shared->PostToFrame([] {
                if (instance) SetText(instance->rewardCallbackText, "reward callback : O");
            });
        });
        return;
    }
    if (rewards) rewards->ShowNoAdNotice();
    // Without a TimeController the player counts as online, so the error panel stays hidden and a
    // load may be tried. Before initialisation has finished no load starts here, as its completion
    // handler asks for one itself.
    const bool online = !TimeController::instance || TimeController::instance->networkTimeCheck;
    if (!online)
        Show(errorPanel, true);
    else if (!flags->adLoadingCheck.load() && flags->adInitializedCheck.load())
        RequestRewardBasedVideo();
}

// Raises the same mark as the advert's own close handler, so the next Update hides the overlay and
// pays an earned reward. Unlike that handler, it does not ask for the next load.
void AdController::ADPlayingPanelCloseButton() {
    flags->adClosedCheck.store(true);
}

void AdController::SetAllButtons(bool interactable) {
    SetInteractable(ADCoinButton, interactable);
    SetInteractable(ADGameOverDoubleButton, interactable);
    SetInteractable(ADPlayAgainButton, interactable);
    SetInteractable(ADNextCatBallButton, interactable);
}

void AdController::Update() {
    // The network advances first, so whatever it raises during this call is handled in the same
    // frame by the steps below.
    HouseAdNetwork::Of(GetEngine()).Advance(GetEngine().GetTime().unscaledDeltaTime);
    for (auto& change : flags->TakeChanges()) change();
    bool delivered = false;
    std::shared_ptr<RewardedAd> loaded = flags->TakeLoaded(delivered);
    if (delivered) {
        // An older advert still held is destroyed before it is replaced; the comparison keeps one
        // delivered twice from being destroyed while it is taken over.
        if (rewardedAd && rewardedAd != loaded) rewardedAd->Destroy();
        rewardedAd = std::move(loaded);
        // The crash reports name the advert that was loaded last.
        if (AnalyticsController::instance)
            AnalyticsController::instance->AdErrorCheck(rewardedAd->ResponseId());
    }
    // The request destroys the advert just closed, yet PayReward can still pay right after it: the
    // reward mark lives in the flags and the purpose in the controller, not in the advert.
    if (flags->requestNextCheck.exchange(false)) RequestRewardBasedVideo();
    PayReward();
}

// Each mark is cleared as it is read, so one close pays at most once. An advert closed early has
// raised adClosedCheck alone: the buttons and the overlay are restored, then the second test
// returns without paying. With both marks set, the switch pays by purpose.
void AdController::PayReward() {
    if (!flags->adClosedCheck.exchange(false)) return;
    SetAllButtons(true);
    Show(adPlayingPanel, false);
    if (!flags->adRewardedCheck.exchange(false)) return;
    // The reward comes from the advert's own thread: a replay of this game checks it lands in this frame.
    ReplayOutcomes::Of(GetEngine()).Note("advertReward", AdvertCode(adRewardType));
    AdRewardController* game = Rewards();
    switch (adRewardType) {
        case AdvertPurpose::ShopCoins:
            SetInteractable(ADCoinButton, true);
            if (game) {
                game->PurchaseSuccessButton(0);
                game->ADCoinButton();
            }
            break;
        case AdvertPurpose::GameOverCoins:
            SetInteractable(ADGameOverDoubleButton, true);
            if (game) game->GameOverADButton();
            break;
        case AdvertPurpose::PlayAgain:
            SetInteractable(ADPlayAgainButton, true);
            if (game) game->PlayAgainADFinishButton();
            break;
        default:
            break;
    }
    // AnswerConsent reloads the advert only while the purpose is None, so the reset after a
    // payment lets a changed answer take effect at once.
    adRewardType = AdvertPurpose::None;
}

// A resume counts only after a pause was recorded; a call with false and no earlier pause leaves
// the marks alone.
void AdController::OnApplicationPause(bool paused) {
    if (paused) {
        appPausedCheck = true;
        return;
    }
    // Back from the background: the view-finished mark is cleared; an earned reward stays to be paid.
    if (appPausedCheck) flags->adViewFinishedCheck.store(false);
    appPausedCheck = false;
}

// ---- consent

int AdController::ConsentState() const {
    return HouseAdNetwork::Of(GetEngine()).GetConsentState();
}

void AdController::ConsentPersonalisedButton() {
    AnswerConsent(CONSENT_PERSONALISED);
}

void AdController::ConsentNonPersonalisedButton() {
    AnswerConsent(CONSENT_NON_PERSONALISED);
}

// Opens the same panel on request. With no first-run answer waiting, the choice then goes to the
// running network through the second branch of AnswerConsent.
void AdController::AdConsentSettingButton() {
    Show(adConsentPanel, true);
}

void AdController::AnswerConsent(int state) {
    SettingsStore& settings = SaveDataStore::Of(GetEngine()).Settings();
    settings.SetInt(CONSENT_KEY, state);
    // A failed store is only logged; the answer still applies to the network for this run.
    if (!settings.Flush()) Log::Error("The advert consent could not be stored");
    Show(adConsentPanel, false);
    if (consentAnswer) {
        // The callback is taken out of consentAnswer before it is called, so it gets one answer
        // and later choices go to the other branch.
        std::exchange(consentAnswer, nullptr)(state);  // the first-run step completes
    } else {
        HouseAdNetwork& network = HouseAdNetwork::Of(GetEngine());
        // Compared before the new state is set, since afterwards the two would match. Giving the
        // same answer again yields false and keeps the loaded advert.
        const bool changed = network.GetConsentState() != state;
        network.SetConsentState(state);
        // The advert already loaded was asked for with the old answer: the next one carries the new.
        if (changed && flags->adInitializedCheck.load() && adRewardType == AdvertPurpose::None)
            RequestRewardBasedVideo();
    }
    WriteConsentLabel();
}

void AdController::WriteConsentLabel() {
    Label* label = adConsentStateText.Get();
    if (!label) return;
    // Read from the settings, not the network, because Start writes the label before it
    // initialises the network. A value other than the two answers, including an unset one, gives
    // the plain term.
    const int state = SaveDataStore::Of(GetEngine()).Settings().GetInt(CONSENT_KEY, CONSENT_UNKNOWN);
    // A term, so that the label follows a change of language.
    label->SetTerm(state == CONSENT_NON_PERSONALISED ? "Setting_AdConsent_NonPersonalised"
                   : state == CONSENT_PERSONALISED   ? "Setting_AdConsent_Personalised"
                                                     : "Setting_AdConsent");
}

}  // namespace purrfall

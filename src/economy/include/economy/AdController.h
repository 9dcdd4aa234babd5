// The rewarded adverts: keeps one advert loaded from the advert network, shows it for one of three
// purposes (AdvertPurpose: the shop's coin advert, the results panel's coin advert, the play-again) and pays
// the reward in the first frame after the advert has closed, through the game controller's reward
// component (economy/AdRewardController).
//
// The network calls back on a thread of its own. Its handlers only set the flags below (atomics), log, and
// post the switching of buttons, the writing of the two diagnostic labels and the hiding of the overlay to
// the frame (PostToFrame), which applies them at the start of this controller's Update, just before the
// reward handler. Everything else - the advert handle, the wallet, panels, analytics - stays on the main
// thread, so a reward is paid exactly once. The handlers hold only the shared AdFlags, never the controller,
// so a callback that arrives while the scene goes away reaches nothing that is gone.
//
// It also asks the first-run consent question (personalised adverts or not), keeps the answer in the
// settings store under "AdConsent" and lets the settings panel change it.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "economy/AdvertPurpose.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "services/AdNetwork.h"

namespace purrfall {

class AdRewardController;
class Button;
class Label;

// What the network's thread and the frame share.
struct AdFlags {
    std::atomic<bool> adClosedCheck{false};
    std::atomic<bool> adRewardedCheck{false};
    std::atomic<bool> adViewFinishedCheck{false};
    std::atomic<bool> adInitializedCheck{false};
    std::atomic<bool> adLoadingCheck{false};
    // A handler asked for the next advert; the frame requests it.
    std::atomic<bool> requestNextCheck{false};

    // Work for the frame (button switches, labels, the overlay) and a freshly loaded advert.
    void PostToFrame(std::function<void()> change);
    void DeliverLoaded(std::shared_ptr<RewardedAd> ad);
    std::vector<std::function<void()>> TakeChanges();
    std::shared_ptr<RewardedAd> TakeLoaded(bool& delivered);

private:
    std::mutex mutex;
    std::vector<std::function<void()>> changes;
    std::shared_ptr<RewardedAd> loaded;
    bool loadedDelivered = false;
};

class AdController : public Component, public SingleInstance<AdController> {
public:
    static constexpr const char* CONSENT_KEY = "AdConsent";

    AdController();

    std::shared_ptr<RewardedAd> rewardedAd;
    Ref<Button> ADCoinButton, ADGameOverDoubleButton, ADPlayAgainButton, ADNextCatBallButton;
    Ref<GameObject> adPlayingPanel;
    Ref<Label> closeCallbackText, rewardCallbackText;
    Ref<GameObject> errorPanel;
    Ref<GameObject> adConsentPanel;
    Ref<Label> adConsentStateText;
    // The purpose of the advert being shown; None after its reward was paid.
    AdvertPurpose adRewardType = AdvertPurpose::None;
    std::shared_ptr<AdFlags> flags = std::make_shared<AdFlags>();
    std::string appId, adUnitId;

    // The scene's advert buttons pass the purpose's code (100, 200, 300).
    void ShowAd(int code);
    void ShowAd(AdvertPurpose purpose);
    void RequestRewardBasedVideo();
    void ADPlayingPanelCloseButton();
    // Whether an advert can be shown now (the offers that need one ask first).
    bool CanShowAd() const;
    // An advert is on screen (the overlay is up): the game's real-time clocks wait, as they would while a
    // full-screen advert holds the device.
    bool AdShowing() const;

    // The consent panel's two answers and the settings panel's way back to the question.
    void ConsentPersonalisedButton();
    void ConsentNonPersonalisedButton();
    void AdConsentSettingButton();
    int ConsentState() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void BindScene();
    void PublishState();
    void AttachHandlers(RewardedAd& ad);
    void SetAllButtons(bool interactable);
    void AnswerConsent(int state);
    void WriteConsentLabel();
    // The rewards' component beside this one on the controller object.
    AdRewardController* Rewards() const;
    // Pays the reward of a closed advert (the per-frame handler).
    void PayReward();

    std::function<void(int)> consentAnswer;
    bool appPausedCheck = false;
};

}  // namespace purrfall

// The rewards of the rewarded adverts and the play-again with coins (see AdRewardController.h).
#include "economy/AdRewardController.h"

#include "audio/SoundManager.h"
#include "economy/AdController.h"
#include "economy/ItemController.h"
#include "economy/ResourceController.h"
#include "economy/TimeController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/GameData.h"
#include "game/SceneHelpers.h"
#include "game/SceneRefs.h"
#include "localization/Localization.h"
#include "shared/AnalyticsController.h"
#include "shared/SaveDataStore.h"
#include "storage/SaveBatch.h"
#include "storage/SaveFile.h"
#include "tween/Tween.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/RectTransform.h"

namespace purrfall {

namespace {
SoundManager* Sound() {
    return SoundManager::instance;
}
// Gives an empty Ref when the object or its component is absent, so the shop block can be missing
// and the code that uses it only has to test the Ref.
template <class T>
Ref<T> Optional(Engine& engine, const std::string& name) {
    GameObject* o = engine.FindByName(name);
    return Ref<T>(o ? o->GetComponent<T>() : nullptr);
}
}  // namespace

AdRewardController::AdRewardController(GameData& data)
    : wallet(data.wallet), play(data.play), player(data.player) {
    RegisterMethods();
}

void AdRewardController::RegisterMethods() {
    RegisterMethod("ADCoinButton", &AdRewardController::ADCoinButton);
    RegisterMethod("PopADCoinButton", &AdRewardController::PopADCoinButton);
    RegisterMethod("ResetADCoinButton", &AdRewardController::ResetADCoinButton);
    RegisterMethod("ADCoinDailyRefresh", &AdRewardController::ADCoinDailyRefresh);
    RegisterMethod("ShortcutAdButtons", &AdRewardController::ShortcutAdButtons);
    RegisterMethod("GameOverADButton", &AdRewardController::GameOverADButton);
    RegisterMethod("PlayAgainADStartButton", &AdRewardController::PlayAgainADStartButton);
    RegisterMethod("PlayAgainADFinishButton", &AdRewardController::PlayAgainADFinishButton);
    RegisterMethod("PurchaseSuccessButton", &AdRewardController::PurchaseSuccessButton);
    RegisterMethod("PlayAgainCoinButton", &AdRewardController::PlayAgainCoinButton);
}

void AdRewardController::Awake() {
    BindScene();
}

void AdRewardController::BindScene() {
    SceneRefs scene(GetEngine(), *this);
    Engine& engine = GetEngine();
    // The shop's block sits in the shop panel; the game plays on without it.
    adCoinNumberText = Ref<GameObject>(engine.FindByName("adCoinNumberText"));
    adCoinTimeCountText = Ref<GameObject>(engine.FindByName("adCoinTimeCountText"));
    adCoinFinished = Ref<GameObject>(engine.FindByName("adCoinFinished"));
    adCoinNumberText_Text = Optional<Label>(engine, "adCoinNumberText");
    adCoinTimeCountText_Text = Optional<Label>(engine, "adCoinTimeCountText");
    ADCoinButton_Rect = Optional<RectTransform>(engine, "ADCoinButton");
    PURRFALL_BIND_OBJECT(shortcutAdCoinButton);
    PURRFALL_BIND_OBJECT(shortcutAdNextCatBallButton);
    shortcutAdCoinButton_Rect = scene.Get<RectTransform>("shortcutAdCoinButton");
    shortcutAdCoinButton_Image = scene.Get<Image>("shortcutAdCoinButtonFill");
    shortcutAdCoinButton_Text = scene.Get<Label>("shortcutAdCoinButtonText");
    PURRFALL_BIND_OBJECT(purchaseSuccessPanel);
    PURRFALL_BIND_OBJECT(purchaseSuccessOKButton);
    // Both lists are emptied first because the loop below appends; binding a second time would
    // otherwise double the entries and shift the numbers.
    purchasedItemPanel.clear();
    purchasedItemPopPanel_Rect.clear();
    // Counts up from 0 and stops at the first name not found, so the numbering must have no gaps:
    // with panels 0, 1 and 3 only two are bound. The two lists grow together, and an index in them
    // is the entry number that PurchaseSuccessButton receives.
    for (int i = 0; GameObject* entry = engine.FindByName("purchasedItemPanel" + std::to_string(i)); ++i) {
        purchasedItemPanel.emplace_back(entry);
        purchasedItemPopPanel_Rect.push_back(
            scene.Get<RectTransform>("purchasedItemPopPanel" + std::to_string(i)));
    }
    if (purchasedItemPanel.empty()) scene.Object("purchasedItemPanel0");  // records the missing entry
    PURRFALL_BIND_OBJECT(loadingPanel);
    PURRFALL_BIND_OBJECT(startPanel);
    PURRFALL_BIND_OBJECT(playAgainPanel);
    PURRFALL_BIND_OBJECT(gameoverADPanel1);
    PURRFALL_BIND_OBJECT(gameoverDoubleCoinPanel);
    gameoverDoubleCoinText = scene.Get<Label>("gameoverDoubleCoinText");
}

// ---- the shop's coin advert

bool AdRewardController::SaveAdCoinReward() {
    // The coins and the count change together: one write, so the file never holds one without the other.
    SaveBatch batch;
    // Both values are totals taken from memory, not differences, so the wallet and the count have
    // to be up to date before this is called.
    batch.WriteInt("CoinNumber", wallet.coinNumber).WriteInt("ADCoinNumber", player.adCoinNumber);
    return SaveDataStore::Of(GetEngine()).WriteBatch(batch);
}

void AdRewardController::ADCoinButton() {
    if (player.adCoinNumber <= 0) {
        // Cannot happen through the block (its used-up mark covers the button); never pay a sixth.
        Log::Error("A coin advert reward came with none left today; nothing paid");
        return;
    }
    // Pays before the count drops and before the save, because the save writes the wallet's total
    // as it stands at that moment.
    if (ResourceController::instance) ResourceController::instance->CoinManager(AD_COIN_REWARD);
    player.adCoinNumber -= 1;
    SaveAdCoinReward();
    // Reports how many coin adverts have been used today, this one included: with five a day and
    // three left after the decrement, it sends 2.
    if (AnalyticsController::instance)
        AnalyticsController::instance->AdItemCount(AD_COIN_PER_DAY - player.adCoinNumber);
    RefreshADCoinBlock();
    if (startPanel && startPanel->ActiveSelf()) ShortcutAdButtons();  // its count follows at once
}

void AdRewardController::RefreshADCoinBlock() {
    // One flag drives the whole block: either the "left/total" text shows, or the countdown and
    // the used-up mark do. With none left, TimeController writes the countdown text.
    const bool left = player.adCoinNumber > 0;
    Show(adCoinNumberText, left);
    Show(adCoinTimeCountText, !left);
    Show(adCoinFinished, !left);
    if (left)
        SetText(adCoinNumberText_Text,
                GetEngine().Service<Localization>().Translate("Shop_Special1_TryNumber") + " " +
                    std::to_string(player.adCoinNumber) + "/" + std::to_string(AD_COIN_PER_DAY));
    else if (TimeController::instance)
        TimeController::instance->UpdateAdCoinCountText();
}

// Gives back the full daily count once the stored reset time belongs to an earlier day; otherwise
// the count stays as it is. It changes only the data, so a caller that needs the new count on
// screen goes through ADCoinDailyRefresh.
void AdRewardController::ResetADCoinButton() {
    SaveFile& file = SaveDataStore::Of(GetEngine()).File();
    std::string stored;
    try {
        stored = file.ReadStringOr("ResetTime", "");
    } catch (const SaveFileError& e) {
        Log::Error(std::string("The reset time cannot be read: ") + e.what());
    }
    // No stored time, whether it was absent or could not be read, means the day starts now: the
    // current time is written and then used for the check below.
    if (stored.empty()) {
        stored = TimeController::CurrentTimeString();
        SaveDataStore::Of(GetEngine()).WriteString("ResetTime", stored);
    }
    if (TimeController::DailyDateCheckModule(stored)) {
        player.adCoinNumber = AD_COIN_PER_DAY;
        // The new day and its count are one change.
        SaveBatch batch;
        // The stored time moves to now, so later checks compare with this reset and do not refill
        // the count again on the same day.
        batch.WriteString("ResetTime", TimeController::CurrentTimeString())
            .WriteInt("ADCoinNumber", player.adCoinNumber);
        SaveDataStore::Of(GetEngine()).WriteBatch(batch);
    }
}

void AdRewardController::ADCoinDailyRefresh() {
    // The reset comes first because both refreshes below draw from the count it may change.
    ResetADCoinButton();
    RefreshADCoinBlock();
    if (startPanel && startPanel->ActiveSelf()) ShortcutAdButtons();
}

void AdRewardController::PopADCoinButton() {
    RectTransform* rect = ADCoinButton_Rect.Get();
    // Without the shop's button there is nothing to pop, and the sound is left out as well.
    if (!rect) return;
    TweenManager::Of(GetEngine())
        .Scale(rect->Object(), {1.2f, 1.2f, 1}, 0.3f)
        .SetEase(Ease::InOutQuad)
        .SetDelay(0.65f)
        .SetBackAndForth(1);
    if (Sound()) Sound()->PopSound(0.05f);
}

// Redraws the start panel's coin shortcut from the count left today. Each call with adverts left
// replays the growing-in from zero, so callers make it only while the start panel is active.
void AdRewardController::ShortcutAdButtons() {
    GameObject* shortcut = shortcutAdCoinButton.Get();
    if (shortcut) {
        if (player.adCoinNumber <= 0) {
            shortcut->SetActive(false);
        } else {
            shortcut->SetActive(true);
            // The tween below grows the button from its present scale, so it has to start at
            // nothing. Until the 0.6 second delay is over, the button is active but has no size.
            shortcut->transform.localScale = {0, 0, 1};
            // The ring fills with the adverts already used, 0.2 for each: with five a day and two
            // left it is (5 - 2) * 0.2 = 0.6. An untouched day shows a sliver of 0.02 instead of
            // an empty ring. The 0.2 step fits a daily count of five, so the two have to change
            // together.
            if (Image* fill = shortcutAdCoinButton_Image.Get())
                fill->fillAmount = player.adCoinNumber == AD_COIN_PER_DAY
                                       ? 0.02f
                                       : float(AD_COIN_PER_DAY - player.adCoinNumber) * 0.2f;
            SetText(shortcutAdCoinButton_Text,
                    std::to_string(player.adCoinNumber) + "/" + std::to_string(AD_COIN_PER_DAY));
            TweenManager::Of(GetEngine())
                .Scale(*shortcut, {1, 1, 1}, 0.3f)
                .SetEase(Ease::OutBack)
                .SetDelay(0.6f);
        }
    }
    // The next-ball shortcut is put away on each call, whatever the coin count is.
    Show(shortcutAdNextCatBallButton, false);
}

// ---- the results panel's coin advert

void AdRewardController::GameOverADButton() {
    StartSequence(GameOverAdProcess());
}

// Runs as a sequence: the coins and the "x4" text come at once, the badge, the save and the report
// half a second later. For a game that earned 30 coins, the end credited 60 and this adds 60,
// which makes 120, four times the 30.
Sequence AdRewardController::GameOverAdProcess() {
    // The end of the game credited twice the game's coins ("x2"); the advert adds the same again.
    if (ResourceController::instance) ResourceController::instance->CoinManager(2 * play.gameCoinNumber);
    SetText(gameoverDoubleCoinText, "x4");
    co_await WaitPool::Seconds(0.5f);
    if (GameObject* badge = gameoverDoubleCoinPanel.Get()) {
        // Set before the badge is activated, so it does not flash at full size before the tween
        // grows it.
        badge->transform.localScale = {0, 0, 1};
        badge->SetActive(true);
        TweenManager::Of(GetEngine()).Scale(*badge, {1, 1, 1}, 0.15f).SetEase(Ease::OutBack);
    }
    SaveDataStore::Of(GetEngine()).WriteInt("CoinNumber", wallet.coinNumber);
    if (AnalyticsController::instance) {
        // Only the Min and Score modes can count as failed, and only when the game ended by
        // overflow; other modes and other causes go on to the play-again test.
        const bool failed =
            (play.gameModeNumber == GameMode::Min || play.gameModeNumber == GameMode::Score) &&
            play.gameoverCause == GameOverCause::Overflow;
        // The failed case is tested first, so an overflowed Score game with one play-again sends
        // 7, not 5. The 5 needs exactly one play-again; none, or two and more, send 3.
        AnalyticsController::instance->PlayEnd(ModeNumber(play.gameModeNumber), failed ? 7
                                                                                : play.playAgainNumber == 1
                                                                                    ? 5
                                                                                    : 3);
    }
    // The offer goes away last, after the badge has appeared and the coins are written.
    Show(gameoverADPanel1, false);
}

// ---- the play-again by advert or with coins

void AdRewardController::PlayAgainCoinButton() {
    // The press counts only while the offer stands: not closed, no game running, the game over
    // begun and its panel on screen. Otherwise it is ignored without a sound or a charge.
    if (play.playAgainCloseCheck || play.gameStartCheck || !play.gameoverStartCheck || !playAgainPanel ||
        !playAgainPanel->ActiveSelf())
        return;
    // The countdown stops at the press; without the coins the offer waits until it is closed.
    play.playAgainCheck = false;
    if (wallet.coinNumber < PLAY_AGAIN_PRICE) {
        // Keeps the missing amount in the shared wallet data, where other controllers can read it:
        // if the price were 100 and the player had 30 coins, it would be 70.
        wallet.lackCoinNumber = PLAY_AGAIN_PRICE - wallet.coinNumber;
        // The caution panel is looked up under two spellings that differ in one capital letter;
        // the second is tried only when the first finds nothing.
        GameObject* caution = GetEngine().FindByName("ingameCautionPanel");
        if (!caution) caution = GetEngine().FindByName("inGameCautionPanel");
        if (caution) caution->SetActive(true);
        if (Sound()) Sound()->WarningSound();
        return;
    }
    // The price is taken and the new total written before the play-again starts, so the resumed
    // game begins with the charge already on file.
    if (ResourceController::instance) ResourceController::instance->CoinManager(-PLAY_AGAIN_PRICE);
    SaveDataStore::Of(GetEngine()).WriteInt("CoinNumber", wallet.coinNumber);
    // The second argument tells the two ways apart: 2 for coins here, 1 for an advert in
    // PlayAgainADFinishButton.
    if (AnalyticsController::instance)
        AnalyticsController::instance->PlayAgain(ModeNumber(play.gameModeNumber), 2);
    // Raised before play resumes; GameOverAdProcess reads this number later to choose its report
    // code.
    ++play.playAgainNumber;
    // Called by name on the same object, so this class needs no knowledge of the type that handles
    // it. The name has to match the registered one exactly.
    Object().CallMethod("StartPlayAgain");
}

void AdRewardController::PlayAgainADStartButton() {
    // Only asks for the advert. Nothing is granted here; the play-again itself is started by
    // PlayAgainADFinishButton.
    if (AdController::instance) AdController::instance->ShowAd(AdvertPurpose::PlayAgain);
}

void AdRewardController::PlayAgainADFinishButton() {
    // The offer may have timed out while the advert showed; a play-again is paid for only while it stands.
    if (play.playAgainCloseCheck || play.gameStartCheck || !play.gameoverStartCheck) {
        Log::Error("The play-again advert ended after the offer closed; no play-again");
        return;
    }
    // Stops the offer's countdown only after the test above has shown that the offer still stands.
    // Unlike the coin path, this one does not ask whether the panel is visible.
    play.playAgainCheck = false;
    if (AnalyticsController::instance)
        AnalyticsController::instance->PlayAgain(ModeNumber(play.gameModeNumber), 1);
    ++play.playAgainNumber;
    Object().CallMethod("StartPlayAgain");
}

// ---- the reward panel

void AdRewardController::PurchaseSuccessButton(int entry) {
    StartSequence(PurchaseSuccessProcess(entry));
}

Sequence AdRewardController::PurchaseSuccessProcess(int entry) {
    Show(purchaseSuccessPanel, true);
    // Shows the chosen entry and hides the others, so an entry left from an earlier reward cannot
    // stay beside the new one. A number that matches none leaves them all hidden.
    for (std::size_t i = 0; i < purchasedItemPanel.size(); ++i) Show(purchasedItemPanel[i], int(i) == entry);
    // A negative entry turns into a huge unsigned number and fails the range test just like one
    // past the end. Then pop stays null and only the scaling is skipped; the panel and its OK
    // button still appear.
    GameObject* pop = std::size_t(entry) < purchasedItemPopPanel_Rect.size() &&
                              purchasedItemPopPanel_Rect[std::size_t(entry)]
                          ? &purchasedItemPopPanel_Rect[std::size_t(entry)]->Object()
                          : nullptr;
    if (pop) pop->transform.localScale = {0, 0, 1};
    // The OK button is held back for the half second the entry takes to grow, so the panel cannot
    // be confirmed in the middle of the animation.
    Show(purchaseSuccessOKButton, false);
    Show(loadingPanel, false);
    // The entry's resting scale is 3, not 1, so the tween has to end there.
    if (pop) TweenManager::Of(GetEngine()).Scale(*pop, {3, 3, 1}, 0.5f).SetEase(Ease::OutBack);
    if (Sound()) Sound()->SurpriseSound();
    co_await WaitPool::Seconds(0.5f);
    Show(purchaseSuccessOKButton, true);
}

// ---- the refusal

void AdRewardController::ShowNoAdNotice() {
    // The notice belongs to the ItemController on the same object; its code picks the text and the
    // panel then hides itself after fading.
    if (auto* items = Object().GetComponent<ItemController>())
        items->LockButtonEffect(ItemController::LOCK_NO_ADVERT);
}

int AdRewardController::AdCoinsLeft() const {
    return player.adCoinNumber;
}

bool AdRewardController::CanShowAd() const {
    // Without an AdController the answer is no, so callers need no test of their own.
    return AdController::instance && AdController::instance->CanShowAd();
}

bool AdRewardController::AdShowing() const {
    return AdController::instance && AdController::instance->AdShowing();
}

}  // namespace purrfall

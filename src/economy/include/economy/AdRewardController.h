// The rewards of the rewarded adverts and the play-again with coins, a component of the game's controller
// object: the shop's coin advert (five a day, 40 coins), the results panel's coin advert (the game's coins
// once more), the play-again by advert or for 900 coins, the reward panel, the shop's coin-advert block and
// its daily reset, and the start panel's shortcut. AdController pays a reward by calling these in the frame
// after the advert closed; nothing here runs on the advert network's thread.
//
// Its buttons answer the scene's names: "ADCoinButton", "PopADCoinButton", "ResetADCoinButton",
// "ADCoinDailyRefresh", "ShortcutAdButtons", "GameOverADButton", "PlayAgainADStartButton",
// "PlayAgainADFinishButton", "PurchaseSuccessButton", "PlayAgainCoinButton".
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/AdvertsLink.h"

namespace purrfall {

class GameData;
class Image;
class Label;
class RectTransform;
struct PlayerProgress;
struct PlayState;
struct Wallet;

class AdRewardController : public Component, public AdvertsLink {
public:
    static constexpr int AD_COIN_REWARD = 40;
    static constexpr int AD_COIN_PER_DAY = 5;
    static constexpr int PLAY_AGAIN_PRICE = 900;

    explicit AdRewardController(GameData& data);

    // The shop's block sits in the shop panel; the game plays on without it.
    Ref<GameObject> adCoinNumberText, adCoinTimeCountText, adCoinFinished;
    Ref<Label> adCoinNumberText_Text, adCoinTimeCountText_Text;
    Ref<RectTransform> ADCoinButton_Rect;
    Ref<GameObject> shortcutAdCoinButton, shortcutAdNextCatBallButton;
    Ref<RectTransform> shortcutAdCoinButton_Rect;
    Ref<Image> shortcutAdCoinButton_Image;
    Ref<Label> shortcutAdCoinButton_Text;
    Ref<GameObject> purchaseSuccessPanel, purchaseSuccessOKButton, loadingPanel;
    std::vector<Ref<GameObject>> purchasedItemPanel;
    std::vector<Ref<RectTransform>> purchasedItemPopPanel_Rect;
    // The panels a reward changes.
    Ref<GameObject> startPanel, playAgainPanel, gameoverADPanel1, gameoverDoubleCoinPanel;
    Ref<Label> gameoverDoubleCoinText;

    // The shop's coin advert: +40 coins, one coin advert fewer today.
    void ADCoinButton();
    void PopADCoinButton();
    void ResetADCoinButton();
    // The shop's coin-advert block: the count left today, or the countdown and the used-up mark.
    void RefreshADCoinBlock();
    // The daily reset and the block's refresh together (what the shop's opening does first).
    void ADCoinDailyRefresh();
    void ShortcutAdButtons() override;
    // The results panel's coin advert: the game's coins once more.
    void GameOverADButton();
    void PlayAgainADStartButton();
    // The play-again advert's reward: the play-again.
    void PlayAgainADFinishButton();
    void PlayAgainCoinButton();
    void PurchaseSuccessButton(int entry);
    // The refusal when no advert is ready (the lock notice).
    void ShowNoAdNotice();
    // Today's coin adverts left.
    int AdCoinsLeft() const;

    bool CanShowAd() const override;
    bool AdShowing() const override;

protected:
    void Awake() override;

private:
    void RegisterMethods();
    void BindScene();
    // Writes the coins and the coin-advert count as one unit.
    bool SaveAdCoinReward();
    Sequence GameOverAdProcess();
    Sequence PurchaseSuccessProcess(int entry);

    Wallet& wallet;
    PlayState& play;
    PlayerProgress& player;
};

}  // namespace purrfall

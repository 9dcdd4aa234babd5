// The game controller's start-up, as a component of the game's controller object: it finds the concerns'
// links, notes the install and the version, has the save read, and passes the app's pause and quit on. It
// still holds the concerns not yet moved into components of their own (the items, the shops, the adverts'
// rewards, in economy/MainController_*.cpp) and answers the core's links for them; the calls those make on
// the game's life, the spawner and the merges pass through to those components. The game's own parts are
// GameLifecycle, ModeController, BallSpawner and MergeController (docs/architecture.md); code outside the
// object finds them with GameControllerPart (game/GameControllerObject.h).
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "game/AdvertsLink.h"
#include "game/BallSpawner.h"
#include "game/GameState.h"
#include "game/ItemsLink.h"
#include "game/ResourcesLink.h"
#include "game/SceneRefs.h"
#include "storage/IntGrid.h"
#include "tween/Tween.h"
#include "ui/Picture.h"

namespace purrfall {

class Animator;
class Camera;
class Image;
class Label;
class RectTransform;
class Button;
class Graphic;
class ParticleSystem;
class SaveFile;
class BallController;
class DriverGameHooks;
class GameData;
class OutreachLink;
class SettingsLink;
class LeaderboardLink;
class SaveDataLink;
class CloudSaveLink;
class ModeController;
class MergeController;
class GameLifecycle;
struct ObjectTemplate;
class DecorationLink;

// The core's questions to the concerns above it (game/ItemsLink.h and its neighbours) are answered here
// while those concerns still live on this class.
class MainController : public Component,
                       public SingleInstance<MainController>,
                       public ItemsLink,
                       public AdvertsLink,
                       public ResourcesLink {
public:
    // ---- counts that size the arrays
    static constexpr int catBallNumber = Decorations::CAT_COUNT;
    static constexpr int catAcc1Number = 21;
    static constexpr int catAcc2Number = 19;
    static constexpr int catAcc3Number = 19;
    static constexpr int catAcc4Number = 10;
    // The accessories of each slot, by slot index (slot - 1).
    static constexpr std::array<int, Decorations::SLOT_COUNT> catAccNumbers{catAcc1Number, catAcc2Number,
                                                                            catAcc3Number, catAcc4Number};
    static constexpr int backgroundColorNumber = 11;
    static constexpr int backgroundNumber = 10;

    explicit MainController(GameData& data);

    // ---- wallet and progress (loaded from the save file)
    // The shared data, owned by the object's GameData component.
    Wallet& wallet;
    PlayerProgress& player;
    PlayerPreferences& preferences;
    Decorations& decorations;

    PerMode<ModeStatistics>& statistics;

    // ---- settings and app state
    float screenWidth = 0.0f;
    float screenHeight = 0.0f;

    // ---- the current game
    PlayState& play;
    // The rules of play and the current game's balls, shared through GameData.
    float& gameTimeScale;
    float& speedModeDropTime;
    int& minModeTime;
    int& scoreModeGoalScore;

    // ---- balls
    std::vector<ObjectHandle>& ballPool;
    int& ballGravityScale;
    ObjectHandle& currentBall;
    ObjectHandle& lastFallingBall;
    ObjectHandle& gameMaxBall;
    int& gameMaxBallNumber;
    int& nowBallNumber;
    int& nextBallNumber;
    int& ballSerialNumber;
    int& lastMergeBallID1;
    int& lastMergeBallID2;

    // ---- where the waiting cat hangs (game/BallSpawner.h)
    static constexpr float WAITING_Y = BallSpawner::WAITING_Y;

    // ---- scene references (named as in the scene file) of the concerns still on this class
    // The start panel's best of each mode: "normalTopScoreText1"/"2", "speedTopScoreText1"/"2", "min..",
    // "score..".
    PerMode<std::array<Ref<Label>, 2>> topScoreTexts;
    Ref<Label> headerCoinText_Text;
    Ref<Label> versionText_Text;
    Ref<GameObject> mainHeaderPanel, startPanel, playHeaderPanel, playAgainPanel;

    Ref<GameObject> LockButtonEffectPanel, settingPanel;
    Ref<GameObject> guidelineButtonXImage, PguidelineButtonXImage;
    Ref<GameObject> guideLine;

    // ---- operations
    // The write rule for the adverts' rewards still on this class (game/MainController_SaveRule.cpp): the
    // save-data store writes the key; when the write fails it shows the notice and the value stays in memory.
    // False when nothing was written. Everything else writes through SaveDataStore::Of(engine) itself.
    bool SaveInt(const std::string& key, int value);
    bool SaveString(const std::string& key, const std::string& value);
    SaveFile& Save();
    void OnApplicationPause(bool paused) override;

    // Panels of the frame that the opening puts away.
    Ref<GameObject> languagePanel, exitPanel, loadingPanel;

    // ---- the game's life is game/GameLifecycle.h: what of it the concerns still on this class use
    Ref<Button> pauseButton;
    Ref<GameObject> playCoverPanel, catfishPlusButton, startLine, dangerousArea, ceiling;
    Ref<GameObject> gameoverDoubleCoinPanel, gameoverADPanel1;
    Ref<Label> gameoverDoubleCoinText;
    // Coins a purchase lacked (the play-again with coins).
    int lackCoinNumber = 0;
    void PauseGame();
    void OpenPlayAgainPanel();
    void StartPlayAgain();
    void PlayAgainCoinButton();  // economy/MainController_AdRewards.cpp
    // Pops a ball away with the next pooled effect (game/MergeController.h), for the items.
    void PopBallAway(GameObject& ball);

    // ---- rewarded adverts and their rewards, the daily coin-advert limit
    // (economy/MainController_AdRewards.cpp; the adverts themselves are AdController's)
    Ref<GameObject> adCoinNumberText, adCoinTimeCountText, adCoinFinished;
    Ref<Label> adCoinNumberText_Text, adCoinTimeCountText_Text;
    Ref<RectTransform> ADCoinButton_Rect;
    Ref<GameObject> shortcutAdCoinButton, shortcutAdNextCatBallButton;
    Ref<RectTransform> shortcutAdCoinButton_Rect;
    Ref<Image> shortcutAdCoinButton_Image;
    Ref<Label> shortcutAdCoinButton_Text;
    Ref<GameObject> purchaseSuccessPanel, purchaseSuccessOKButton;  // and the shell's loadingPanel
    std::vector<Ref<GameObject>> purchasedItemPanel;
    std::vector<Ref<RectTransform>> purchasedItemPopPanel_Rect;

    void BindAdRewards();
    // Purpose 100: +40 coins, one coin advert fewer today.
    void ADCoinButton();
    void PopADCoinButton();
    void ResetADCoinButton();
    // The shop's coin-advert block: the count left today, or the countdown and the used-up mark.
    void RefreshADCoinBlock();
    // The daily reset and the block's refresh together (what the shop's opening does first).
    void ADCoinDailyRefresh();
    void ShortcutAdButtons() override;
    // Purpose 200: the game's coins once more.
    void GameOverADButton();
    void PlayAgainADStartButton();
    // Purpose 300: the play-again.
    void PlayAgainADFinishButton();
    void PurchaseSuccessButton(int entry);
    // The refusal when no advert is ready (lock notice code 100).
    void ShowNoAdNotice();

    // ---- items and the item shop: the item bar's four items (arm, confirm, cancel and their timed
    // effects), the lock notice, the in-game shop and its item offers, the shop out of a game and its
    // item offers (economy/MainController_Items.cpp, economy/MainController_Shop.cpp)
    static constexpr int itemNumber = 4;
    bool item1UsedCheck = false, item2UsedCheck = false, item3UsedCheck = false, item4UsedCheck = false;
    bool item1CantCheck = false, item2CantCheck = false, item3CantCheck = false;
    ObjectHandle item4TargetBall;
    int item3TargetIndex1 = -1, item3TargetIndex2 = -1, item3TargetIndex3 = -1;
    // The item whose effect is running (1..4; 0 none) and its sequence.
    int itemRunningNumber = 0;
    SequenceHandle itemSequence;
    // The app went to the background while an item held play: play waits on the pause panel once the
    // item hands it back.
    bool itemPauseCheck = false;
    // The balls blinking for an item, each with its blink (only that tween stops with the blink).
    std::vector<std::pair<ObjectHandle, Tween>> itemBlinks;
    // Scene objects by item (index item - 1): item1CoverPanel .. item4CoverPanel, item1DescriptionPanel ..,
    // the cover controls item1CoverButton .. item3CoverButton, and playAreaPanel (each item's overlay).
    std::array<Ref<GameObject>, 4> itemCoverPanels, itemDescriptionPanels, playAreaPanel;
    std::array<Ref<GameObject>, 3> itemCoverButtons;
    // item4CoverButton: the five level buttons, entry i for level i + 1.
    std::vector<Ref<Button>> item4CoverButton;
    Ref<GameObject> LockButtonEffectColorPanel;
    Ref<RectTransform> LockButtonEffectPanel_Rect;
    Ref<Graphic> LockButtonEffectColorPanel_Image;
    Ref<Label> LockButtonEffectDescription_Text;
    // The shops: in a game (itemShopPanel, item1ShopPanel ..) and out of it (outGameItemShopPanel, ..). In
    // a game the shop, the caution and the confirmations are the objects "inGameShopPanel",
    // "inGameCautionPanel" and "purchaseSuccessPanel1" .. "purchaseSuccessPanel4", as the back key knows
    // them.
    Ref<GameObject> itemShopPanel, outGameItemShopPanel, ingameCautionPanel, outGameCautionPanel;
    std::array<Ref<GameObject>, 4> itemShopPanels, itemShopCloseButtons, itemShopPurchasePanels;
    std::array<Ref<GameObject>, 4> outGameItemShopPanels, outGameItemShopCloseButtons,
        outGameItemShopPurchasePanels;
    Ref<GameObject> ingameShopPanel, shopPanel;
    // The caution's text out of a game (the decoration panel shows the same caution).
    Ref<Label> outgameMinusCatFishText;
    Ref<RectTransform> ingameShopPanel_Rect;
    // The in-game shop was opened from running play (its "+"): play waits behind it until it closes.
    bool ingameShopHoldCheck = false;
    std::vector<Ref<GameObject>> foldItemPanels, hideItemPanels;

    void BindItems();
    void RegisterItemMethods();
    void Item1Button();
    void Item2Button();
    void Item3Button();
    void Item4Button();
    void Item1ButtonCancel();
    void Item2ButtonCancel();
    void Item3ButtonCancel();
    void Item4ButtonCancel();
    void Item1CoverButton();
    void Item2CoverButton();
    void Item3CoverButton();
    void Item4CoverButton(int size);
    void ItemStatusCheck() override;
    void LockButtonEffect(int code);
    void HideLockButtonEffect();
    // A new game: the used flags cleared, anything an item left behind put away.
    void ResetItems();
    // The game ends (or leaves) while an item holds play: the item is disarmed (nothing spent) or its
    // running effect stops where it is, and everything it changed is put back.
    void InterruptItems() override;
    // An item is armed, running, or its shop is open.
    bool ItemHoldsPlay() const;
    Sequence Item1Process();
    Sequence Item2Process();
    Sequence Item3Process();
    Sequence Item4Process(int size);

    void Item1BuyButton(int quantity);
    void Item2BuyButton(int quantity);
    void Item3BuyButton(int quantity);
    void Item4BuyButton(int quantity);
    void Item1BuyFinishButton(bool purchased);
    void Item2BuyFinishButton(bool purchased);
    void Item3BuyFinishButton(bool purchased);
    void Item4BuyFinishButton(bool purchased);
    void ItemShopCloseButton();
    void OutGameItem1Button();
    void OutGameItem2Button();
    void OutGameItem3Button();
    void OutGameItem4Button();
    void OutGameItem1BuyButton(int quantity);
    void OutGameItem2BuyButton(int quantity);
    void OutGameItem3BuyButton(int quantity);
    void OutGameItem4BuyButton(int quantity);
    void OutGameItem1BuyFinishButton();
    void OutGameItem2BuyFinishButton();
    void OutGameItem3BuyFinishButton();
    void OutGameItem4BuyFinishButton();
    void OutGameItemShopCloseButton();
    void InGameShopPanelButton();
    void InGameShopCloseButton();
    void InGameShopMoreButton();
    void InGameShopOpened();
    void HideInGameShopPanel();
    // The caution labels' completion of "{[Minus_CatFish]}": the coins the last refused purchase lacked.
    std::string CautionPanelMinusCatFishTextModule() const;
    void ShopPanelButton();
    // The coin advert block is one object shared by the two shops: it moves into the shop that opens.
    void DockAdCoinBlock(const char* contentName, float scale);
    // The price of a pack of an item (1..4) of 1, 5 or 10; 0 for anything else.
    static int ItemPrice(int item, int quantity);

private:
    void PublishItemState();
    void ItemButton(int item, bool fromShop);
    void ItemButtonCancel(int item);
    void ItemCoverButton(int item, int size);
    void ArmItem(int item);
    void ItemCommonStart(int item);
    void ItemHandBack(int item, bool statusCheck);
    void FreezeBalls(bool frozen);
    void BallGravityAndBodies();
    void StartBallBlink(ObjectHandle ball, float alpha);
    void StopBallBlink(ObjectHandle ball);
    void OpenItemShop(int item);
    void ItemBuy(int item, int quantity, bool inGame);
    void CloseItemShopPanel(int item);
    void ItemBuyFinish(int item, bool purchased);
    void OpenOutGameItemShop(int item);
    void ParkShopPanel(const Ref<GameObject>& panel);
    void ShowCaution(bool inGame);
    // Writes the coins and one item's count as one change of the save file: both or neither. False when
    // the storage was full (the notice shows).
    bool WritePurchase(const std::string& itemKey, int coins, int items);
    int& ItemCount(int item);
    bool& ItemUsed(int item);

public:
    // ---- the guide line and the balls' components, for the items still on this class
    // (game/BallSpawner.h)
    void MakeGuideLine();
    void AttachGuideLine(GameObject& ball);
    void DetachGuideLine();
    BallController* BallOf(ObjectHandle handle) const;

    // ---- the core's links, answered for the concerns still on this class
    // (economy/, persistence/MainController_GameLinks.cpp)
    void NewGameItems() override;
    bool AdShowing() const override;
    bool CanShowAd() const override;
    void AddCoins(int delta) override;
    void ItemButtonsOn() override;
    std::string BallPreviewPicture(int levelIndex) const override;
    // With the cloud save on, the save goes to the cloud too (game/MainController_SaveRule.cpp).
    void SaveAfterGame();

    // ---- the concerns that are components of their own on this object (found at Awake)
    OutreachLink* outreach = nullptr;
    SettingsLink* settings = nullptr;
    LeaderboardLink* leaderboards = nullptr;
    SaveDataLink* saveData = nullptr;
    CloudSaveLink* cloudSave = nullptr;
    DecorationLink* decoration = nullptr;
    // The game's own concerns beside this one.
    ModeController* modes = nullptr;
    BallSpawner* spawner = nullptr;
    MergeController* merging = nullptr;
    GameLifecycle* lifecycle = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void BindScene();
    void PublishState();
    void NoteInstallAndVersion();
    Sequence GameOverAdProcess();
    Sequence PurchaseSuccessProcess(int entry);
    // Writes the coins and the coin-advert count as one unit.
    bool SaveAdCoinReward();
    // A text of the player's language.
    std::string Translate(const std::string& term);
};

}  // namespace purrfall

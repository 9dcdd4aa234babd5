// The item bar's four items, a component of the game's controller object: a tap arms an item (play pauses,
// the balls freeze, its explanation drops in), the cover control confirms it, a second tap (or the back
// key) cancels it; a confirmed item spends one from the wallet and runs its effect as a timed sequence
// that hands play back (ItemEffects.cpp). Also the state check that greys the unusable buttons, and the
// lock notice of a refused action (items, decoration, adverts).
//
// Its buttons answer the scene's names: "Item1Button" .. "Item4Button", "Item1ButtonCancel" ..,
// "Item1CoverButton" .. "Item4CoverButton" (the last with the chosen level index), "ItemStatusCheck",
// "LockButtonEffect", "HideLockButtonEffect".
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/GameState.h"
#include "game/ItemsLink.h"
#include "tween/Tween.h"

namespace purrfall {

class Button;
class BallSpawner;
class CloudSaveLink;
class MergeController;
class GameData;
class Graphic;
class Label;
class RectTransform;
class ShopController;

class ItemController : public Component, public ItemsLink {
public:
    static constexpr int ITEM_COUNT = Wallet::ITEM_COUNT;
    // The lock notice's codes: a lone cat, an item used up this game, a decoration's lack of coins, ...,
    // no advert ready.
    static constexpr int LOCK_ONE_CAT = -1, LOCK_USED = 0, LOCK_NO_ADVERT = 100;

    explicit ItemController(GameData& data);

    // ---- per item, by index item - 1
    // Used this game (normal mode allows each item once a game).
    std::array<bool, ITEM_COUNT> usedCheck{};
    // Not usable with one cat in the box (items 1..3).
    std::array<bool, ITEM_COUNT> cantCheck{};
    ObjectHandle item4TargetBall;
    // The pool indices item 3 drew (-1 none).
    std::array<int, 3> item3TargetIndex{-1, -1, -1};
    // The item whose effect is running (1..4; 0 none) and its sequence.
    int itemRunningNumber = 0;
    SequenceHandle itemSequence;
    // The app went to the background while an item held play: play waits on the pause panel once the
    // item hands it back.
    bool itemPauseCheck = false;
    // The balls blinking for an item, each with its blink (only that tween stops with the blink).
    std::vector<std::pair<ObjectHandle, Tween>> itemBlinks;

    // ---- scene references: item1CoverPanel .., item1DescriptionPanel .., playAreaPanel1 .., the cover
    // controls item1CoverButton .. item3CoverButton; item4CoverButton1..5 (entry i for level i + 1)
    std::array<Ref<GameObject>, ITEM_COUNT> itemCoverPanels, itemDescriptionPanels, playAreaPanel;
    std::array<Ref<GameObject>, 3> itemCoverButtons;
    std::vector<Ref<Button>> item4CoverButton;
    Ref<GameObject> LockButtonEffectPanel, LockButtonEffectColorPanel;
    Ref<RectTransform> LockButtonEffectPanel_Rect;
    Ref<Graphic> LockButtonEffectColorPanel_Image;
    Ref<Label> LockButtonEffectDescription_Text;
    // The play screen's parts an item hides, covers or locks.
    Ref<GameObject> playHeaderPanel, playCoverPanel, startLine, dangerousArea, ceiling;
    Ref<Button> pauseButton;

    // ---- the buttons
    // The item's button on the bar; from the shop that just sold it, the purchase hands play over.
    void ItemBarButton(int item);
    void ItemButton(int item, bool fromShop);
    void ItemButtonCancel(int item);
    // Confirms an armed item (items 1..3), or item 4 with its chosen level index.
    void ConfirmItem(int item);
    void ItemCoverButton(int item, int size);
    void ItemStatusCheck() override;
    void LockButtonEffect(int code);
    void HideLockButtonEffect();

    void NewGameItems() override;
    void InterruptItems() override;
    // An item is armed, running, or its shop is open.
    bool ItemHoldsPlay() const;
    // The balls' bodies held still (an item armed, an offer open) or let go.
    void FreezeBalls(bool frozen);

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    void RegisterMethods();
    void BindScene();
    void PublishState();
    void ArmItem(int item);
    void ItemCommonStart(int item);
    void ItemHandBack(int item, bool statusCheck);
    void BallGravityAndBodies();
    void StartBallBlink(ObjectHandle ball, float alpha);
    void StopBallBlink(ObjectHandle ball);
    void RestoreBallsAfterEffect();
    void PutAwayItemPanels();
    void ReleasePauseButton();
    // The effects (ItemEffects.cpp).
    Sequence Item1Process();
    Sequence Item2Process();
    Sequence Item3Process();
    Sequence Item4Process(int size);
    Sequence ItemProcess(int item, int size);

    Wallet& wallet;
    PlayState& play;
    BallsInPlay& balls;
    const GameRules& rules;
    const PlayerPreferences& preferences;
    std::vector<ObjectHandle>& ballPool;
    // The core's spawning (the waiting cat, its guide line) and merging (the pop of a cat taken away).
    BallSpawner* spawner = nullptr;
    MergeController* merging = nullptr;
    CloudSaveLink* cloud = nullptr;
    ShopController* shop = nullptr;
    bool appPausedCheck = false;
};

}  // namespace purrfall

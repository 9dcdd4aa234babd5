// The item bar's four items: a tap arms an item (play pauses, the balls freeze, its explanation drops in),
// the cover control confirms it, a second tap (or the back key) cancels it; a confirmed item spends one from
// the wallet and runs its effect as a timed sequence that hands play back. Also the item state check that
// greys the unusable buttons, and the lock notice of a refused action. The items' effects are in
// MainController_ItemEffects.cpp.
#include <nlohmann/json.hpp>

#include <algorithm>

#include "audio/SoundManager.h"
#include "economy/ResourceController.h"
#include "economy/ShopPanelController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "game/BallController.h"
#include "game/BlinkController.h"
#include "game/MainController.h"
#include "game/SceneHelpers.h"
#include "game/SceneRefs.h"
#include "physics/Rigidbody2D.h"
#include "services/StateSections.h"
#include "shared/AnalyticsController.h"
#include "tween/Tween.h"
#include "ui/Button.h"
#include "ui/Graphic.h"
#include "ui/Label.h"
#include "ui/RectTransform.h"
#include "ui/SpriteRenderer.h"
#include "ui/UiTweens.h"

namespace purrfall {

namespace {
// A ball above this line hangs at the top waiting; below it, it is in the box.
constexpr float IN_BOX_Y = 650.0f;
// ArmItem drops the explanation panel in from here; cancelling or interrupting puts it back.
constexpr Vec2 DESCRIPTION_PARKED{0, 2000};

// May be null, so callers test it before each sound.
SoundManager* Sound() {
    return SoundManager::instance;
}

// Kills the object's tweens before placing it, or a drop-in still running would pull the panel
// away again.
void Anchor(const Ref<GameObject>& o, Vec2 at) {
    if (GameObject* g = o.Get())
        if (auto* rect = g->GetComponent<RectTransform>()) {
            TweenManager::Of(g->GetEngine()).Kill(g->Handle());
            rect->SetAnchoredPosition(at);
        }
}

// The order matters: LockButtonEffect turns its code into a place in this list.
const char* const LOCK_TERMS[] = {"LockButtonEffect_Description1", "LockButtonEffect_Description2",
                                  "LockButtonEffect_Description3", "LockButtonEffect_Description4",
                                  "LockButtonEffect_Description5"};
}  // namespace

// Makes the methods callable by their text names, the way CallMethod does it. The strings are
// separate from the C++ names, so renaming a method here does not rename it for those who call it
// by text.
void MainController::RegisterItemMethods() {
    RegisterMethod("Item1Button", &MainController::Item1Button);
    RegisterMethod("Item2Button", &MainController::Item2Button);
    RegisterMethod("Item3Button", &MainController::Item3Button);
    RegisterMethod("Item4Button", &MainController::Item4Button);
    RegisterMethod("Item1ButtonCancel", &MainController::Item1ButtonCancel);
    RegisterMethod("Item2ButtonCancel", &MainController::Item2ButtonCancel);
    RegisterMethod("Item3ButtonCancel", &MainController::Item3ButtonCancel);
    RegisterMethod("Item4ButtonCancel", &MainController::Item4ButtonCancel);
    RegisterMethod("Item1CoverButton", &MainController::Item1CoverButton);
    RegisterMethod("Item2CoverButton", &MainController::Item2CoverButton);
    RegisterMethod("Item3CoverButton", &MainController::Item3CoverButton);
    // The one cover method that takes an argument, the level chosen, counted from 0.
    RegisterMethod("Item4CoverButton", &MainController::Item4CoverButton);
    RegisterMethod("ItemStatusCheck", &MainController::ItemStatusCheck);
    RegisterMethod("LockButtonEffect", &MainController::LockButtonEffect);
    RegisterMethod("HideLockButtonEffect", &MainController::HideLockButtonEffect);
    RegisterMethod("Item1BuyButton", &MainController::Item1BuyButton);
    RegisterMethod("Item2BuyButton", &MainController::Item2BuyButton);
    RegisterMethod("Item3BuyButton", &MainController::Item3BuyButton);
    RegisterMethod("Item4BuyButton", &MainController::Item4BuyButton);
    RegisterMethod("Item1BuyFinishButton", &MainController::Item1BuyFinishButton);
    RegisterMethod("Item2BuyFinishButton", &MainController::Item2BuyFinishButton);
    RegisterMethod("Item3BuyFinishButton", &MainController::Item3BuyFinishButton);
    RegisterMethod("Item4BuyFinishButton", &MainController::Item4BuyFinishButton);
    RegisterMethod("ItemShopCloseButton", &MainController::ItemShopCloseButton);
    RegisterMethod("OutGameItem1Button", &MainController::OutGameItem1Button);
    RegisterMethod("OutGameItem2Button", &MainController::OutGameItem2Button);
    RegisterMethod("OutGameItem3Button", &MainController::OutGameItem3Button);
    RegisterMethod("OutGameItem4Button", &MainController::OutGameItem4Button);
    RegisterMethod("OutGameItem1BuyButton", &MainController::OutGameItem1BuyButton);
    RegisterMethod("OutGameItem2BuyButton", &MainController::OutGameItem2BuyButton);
    RegisterMethod("OutGameItem3BuyButton", &MainController::OutGameItem3BuyButton);
    RegisterMethod("OutGameItem4BuyButton", &MainController::OutGameItem4BuyButton);
    RegisterMethod("OutGameItem1BuyFinishButton", &MainController::OutGameItem1BuyFinishButton);
    RegisterMethod("OutGameItem2BuyFinishButton", &MainController::OutGameItem2BuyFinishButton);
    RegisterMethod("OutGameItem3BuyFinishButton", &MainController::OutGameItem3BuyFinishButton);
    RegisterMethod("OutGameItem4BuyFinishButton", &MainController::OutGameItem4BuyFinishButton);
    RegisterMethod("OutGameItemShopCloseButton", &MainController::OutGameItemShopCloseButton);
    RegisterMethod("InGameShopPanelButton", &MainController::InGameShopPanelButton);
    RegisterMethod("InGameShopCloseButton", &MainController::InGameShopCloseButton);
    RegisterMethod("InGameShopMoreButton", &MainController::InGameShopMoreButton);
    RegisterMethod("InGameShopOpened", &MainController::InGameShopOpened);
    RegisterMethod("HideInGameShopPanel", &MainController::HideInGameShopPanel);
    RegisterMethod("ShopPanelButton", &MainController::ShopPanelButton);
}

// Looks up the scene's objects by name. Scene names count from 1 and the arrays from 0, so
// item2CoverPanel lands at index 1.
void MainController::BindItems() {
    SceneRefs scene(GetEngine(), *this);
    for (int n = 1; n <= itemNumber; ++n) {
        const std::size_t i = std::size_t(n - 1);
        const std::string item = "item" + std::to_string(n);
        itemCoverPanels[i] = scene.Object(item + "CoverPanel");
        itemDescriptionPanels[i] = scene.Object(item + "DescriptionPanel");
        playAreaPanel[i] = scene.Object("playAreaPanel" + std::to_string(n));
        // Item 4 has no single confirm control; its five level buttons, bound below, take that
        // part.
        if (n <= 3) itemCoverButtons[i] = scene.Object(item + "CoverButton");
        itemShopPanels[i] = scene.Object(item + "ShopPanel");
        itemShopCloseButtons[i] = scene.Object(item + "ShopCloseButton");
        itemShopPurchasePanels[i] = scene.Object("purchaseSuccessPanel" + std::to_string(n));
        const std::string outGame = "outGameItem" + std::to_string(n);
        outGameItemShopPanels[i] = scene.Object(outGame + "ShopPanel");
        outGameItemShopCloseButtons[i] = scene.Object(outGame + "ShopCloseButton");
        outGameItemShopPurchasePanels[i] = scene.Object(outGame + "ShopPurchasePanel");
    }
    // Emptied first, so binding again does not leave ten buttons where the index is meant to be
    // the level less one.
    item4CoverButton.clear();
    for (int level = 1; level <= 5; ++level)
        item4CoverButton.push_back(scene.Get<Button>("item4CoverButton" + std::to_string(level)));
    LockButtonEffectColorPanel = scene.Object("LockButtonEffectColorPanel");
    LockButtonEffectPanel_Rect = scene.Get<RectTransform>("LockButtonEffectPanel");
    LockButtonEffectColorPanel_Image = scene.Get<Graphic>("LockButtonEffectColorPanel");
    LockButtonEffectDescription_Text = scene.Get<Label>("LockButtonEffectDescription");
    PURRFALL_BIND_OBJECT(itemShopPanel);
    PURRFALL_BIND_OBJECT(outGameItemShopPanel);
    // The scene's spelling is not always the field's (inGameCautionPanel for ingameCautionPanel),
    // so the text has to be kept as it is when a field is renamed.
    ingameCautionPanel = scene.Object("inGameCautionPanel");
    PURRFALL_BIND_OBJECT(outGameCautionPanel);
    outgameMinusCatFishText = scene.Get<Label>("outgameMinusCatFishText");
    ingameShopPanel = scene.Object("inGameShopPanel");
    PURRFALL_BIND_OBJECT(shopPanel);
    ingameShopPanel_Rect = scene.Get<RectTransform>("ingameShopInnerPanel");
    foldItemPanels = {scene.Object("ingameShopItemPanel")};
    hideItemPanels = {scene.Object("ingameShopMorePanel")};
    PublishItemState();
}

// What the driver shows of the items: the flags, the running effect, each button's look ("grey" while it
// wears the unusable colours) and the shop's open flag.
void MainController::PublishItemState() {
    // The section is a callback that reads the fields when it is asked for, so nothing needs to
    // update it when an item's state changes.
    GetEngine().Service<StateSections>().Add(
        "items",
        [this] {
            nlohmann::json j;
            j["running"] = itemRunningNumber;
            j["holdsPlay"] = ItemHoldsPlay();
            j["shopOpenCheck"] = ShopPanelController::shopOpenCheck;
            j["lackCoinNumber"] = lackCoinNumber;
            j["item3Targets"] = {item3TargetIndex1, item3TargetIndex2, item3TargetIndex3};
            // This local hides the member wallet that ItemCount reads; here it is the counters,
            // and it may be null, in which case no button is reported grey.
            const ResourceController* wallet = ResourceController::instance;
            // Item 4 has no such flag, as it needs only the waiting ball, so its place is a fixed
            // false.
            const bool cant[] = {item1CantCheck, item2CantCheck, item3CantCheck, false};
            const bool used[] = {item1UsedCheck, item2UsedCheck, item3UsedCheck, item4UsedCheck};
            for (int n = 1; n <= itemNumber; ++n)
                j["item" + std::to_string(n)] = {{"used", used[n - 1]},
                                                 {"cant", cant[n - 1]},
                                                 {"grey", wallet && wallet->ItemButtonGrey(n)}};
            return j;
        },
        Handle());
}

// Returns a reference into the wallet, so a caller can change the count as well as read it. A
// number outside 1 to 3 gives item 4's count.
int& MainController::ItemCount(int item) {
    switch (item) {
        case 1:
            return wallet.itemNumber[0];
        case 2:
            return wallet.itemNumber[1];
        case 3:
            return wallet.itemNumber[2];
        default:
            return wallet.itemNumber[3];
    }
}

// A reference for the same reason: ResetItems clears the flags through it.
bool& MainController::ItemUsed(int item) {
    switch (item) {
        case 1:
            return item1UsedCheck;
        case 2:
            return item2UsedCheck;
        case 3:
            return item3UsedCheck;
        default:
            return item4UsedCheck;
    }
}

// ---- the item state check

void MainController::ItemStatusCheck() {
    // The rules run from weak to strong, each overruling the last: all on, then the number of
    // balls, then the used flags. With three balls and item 2 used, buttons 1, 3 and 4 end up on
    // and 2 off.
    ResourceController* wallet = ResourceController::instance;
    if (!wallet) return;
    // A ban on all items ends the check here, leaving the three cant flags as they were.
    if (play.itemAllCantCheck) {
        wallet->ItemButtonOn(1, false);
        wallet->ItemButtonOn(2, false);
        wallet->ItemButtonOn(3, false);
        wallet->ItemButtonOn(4, false);
        return;
    }
    wallet->ItemAllButtonON();
    // A single ball is taken to be the waiting one, so items 1 to 3 have nothing to work on. With
    // an empty list neither branch runs and the flags keep their last values.
    if (ballPool.size() == 1) {
        item1CantCheck = item2CantCheck = item3CantCheck = true;
        wallet->ItemButtonOn(1, false);
        wallet->ItemButtonOn(2, false);
        wallet->ItemButtonOn(3, false);
    } else if (ballPool.size() > 1) {
        item1CantCheck = item2CantCheck = item3CantCheck = false;
        wallet->ItemButtonOn(1, true);
        wallet->ItemButtonOn(2, true);
        wallet->ItemButtonOn(3, true);
    }
    // Has to come last, or the branch for several balls would switch a used item's button on
    // again.
    if (item1UsedCheck) wallet->ItemButtonOn(1, false);
    if (item2UsedCheck) wallet->ItemButtonOn(2, false);
    if (item3UsedCheck) wallet->ItemButtonOn(3, false);
    if (item4UsedCheck) wallet->ItemButtonOn(4, false);
}

// ---- arm, cancel, confirm

void MainController::Item1Button() {
    ItemButton(1, false);
}
void MainController::Item2Button() {
    ItemButton(2, false);
}
void MainController::Item3Button() {
    ItemButton(3, false);
}
void MainController::Item4Button() {
    ItemButton(4, false);
}

// Play counts as held while an effect runs, the item shop is open or an item is armed, which is
// known by its cover panel being shown.
bool MainController::ItemHoldsPlay() const {
    if (itemRunningNumber != 0 || Shown(itemShopPanel)) return true;
    return std::any_of(itemCoverPanels.begin(), itemCoverPanels.end(),
                       [](const auto& p) { return Shown(p); });
}

// One tap on the bar: it cancels the item if it is armed, and otherwise runs through the reasons
// to refuse before arming it. fromShop lets a purchase go on to arming although play is not
// running.
void MainController::ItemButton(int item, bool fromShop) {
    if (play.gameoverStartCheck || itemRunningNumber != 0 || !Shown(playHeaderPanel)) return;
    const std::size_t i = std::size_t(item - 1);
    // The cover panel is the only record of being armed; there is no flag beside it.
    const bool armed = Shown(itemCoverPanels[i]);
    // Another armed item gives way to this one.
    bool otherArmed = false;
    for (int other = 1; other <= itemNumber; ++other)
        if (other != item && Shown(itemCoverPanels[std::size_t(other - 1)])) {
            ItemButtonCancel(other);
            otherArmed = true;
        }
    // The bar answers only while play runs (or hands it over from an armed item, or from the shop that
    // just sold this item): a tap during the countdown or a pause does nothing.
    if (!play.gameStartCheck && !armed && !otherArmed && !fromShop) return;
    // Play stops from here on, so a refusal below has to set it true again. Cancelling does so
    // itself; the shop and an armed item keep it false on purpose.
    play.gameStartCheck = false;
    if (armed) {
        ItemButtonCancel(item);
        if (Sound()) Sound()->ButtonSound();
        return;
    }
    // Asked before the count, so an item that is used up for this game shows the notice and does
    // not open the shop, even with none left.
    if (ItemUsed(item)) {
        LockButtonEffect(0);
        if (Sound()) Sound()->WarningSound();
        play.gameStartCheck = true;
        return;
    }
    if (play.itemAllCantCheck) {
        play.gameStartCheck = true;
        return;
    }
    // Play stays held while the shop is open, so the flag is not given back here.
    if (ItemCount(item) <= 0) {
        OpenItemShop(item);
        return;
    }
    // Item 4 always gives false here, since the last test asks for item 3.
    const bool oneBall = item == 1   ? item1CantCheck
                         : item == 2 ? item2CantCheck
                                     : item == 3 && item3CantCheck;
    if (oneBall) {
        LockButtonEffect(-1);
        if (Sound()) Sound()->WarningSound();
        play.gameStartCheck = true;
        return;
    }
    // Arming needs a waiting ball; between a drop and the next ball the tap is dropped without a
    // notice.
    if (!GetEngine().IsAlive(currentBall)) {
        play.gameStartCheck = true;
        return;
    }
    ArmItem(item);
}

// Shows the covers, freezes the balls and marks those the item concerns. Nothing is spent yet, so
// ItemButtonCancel can undo all of it.
void MainController::ArmItem(int item) {
    const std::size_t i = std::size_t(item - 1);
    Show(itemCoverPanels[i], true);
    if (item <= 3) Show(itemCoverButtons[i], true);
    Show(playAreaPanel[i], true);
    FreezeBalls(true);
    if (item == 2) {
        for (ObjectHandle h : ballPool) {
            const GameObject* ball = GetEngine().Get(h);
            // The current ball is passed over only while it still hangs at the top; once it has
            // fallen below 650 it blinks with the rest.
            if (!ball || (h == currentBall && ball->Position().y >= IN_BOX_Y)) continue;
            StartBallBlink(h, 0.0f);
        }
    } else if (item == 4) {
        // Remembered so that the blink can be stopped on this very ball even if currentBall has
        // moved on by then.
        item4TargetBall = currentBall;
        const GameObject* waiting = GetEngine().Get(currentBall);
        const int level = waiting ? BallController::LevelOfTag(waiting->Tag()) : 0;
        // Levels count from 1 and buttons from 0: with a level 3 ball waiting, button 2 is off and
        // the other four are on. Without a readable ball the level is 0 and no button is turned
        // off.
        for (std::size_t b = 0; b < item4CoverButton.size(); ++b)
            if (Button* button = item4CoverButton[b].Get()) button->interactable = int(b) != level - 1;
        StartBallBlink(currentBall, 0.0f);
    }
    // Pausing is blocked while an item is armed; ItemButtonCancel turns the button on again, and
    // so does the end of the effect.
    if (pauseButton) pauseButton->interactable = false;
    if (GameObject* panel = itemDescriptionPanels[i].Get())
        if (auto* rect = panel->GetComponent<RectTransform>()) {
            // The panel is put back at the top first, so the drop looks the same when the item is
            // armed again during an earlier move.
            TweenManager::Of(GetEngine()).Kill(panel->Handle());
            rect->SetAnchoredPosition(DESCRIPTION_PARKED);
            ui::AnchorMove(*rect, {0, item == 4 ? 640.0f : 660.0f}, 0.5f).SetEase(Ease::OutBack);
        }
    if (Sound()) Sound()->PanelDropSound(0.0f);
}

void MainController::Item1ButtonCancel() {
    ItemButtonCancel(1);
}
void MainController::Item2ButtonCancel() {
    ItemButtonCancel(2);
}
void MainController::Item3ButtonCancel() {
    ItemButtonCancel(3);
}
void MainController::Item4ButtonCancel() {
    ItemButtonCancel(4);
}

// The reverse of ArmItem: stops the blinks, frees the balls, hides the covers and lets play run. A
// number out of range or an item that is not armed is ignored, so it can be called without
// checking first.
void MainController::ItemButtonCancel(int item) {
    if (item < 1 || item > itemNumber) return;
    const std::size_t i = std::size_t(item - 1);
    // A confirmed item is past cancelling: its effect hands play back itself.
    if (itemRunningNumber != 0 || !Shown(itemCoverPanels[i])) return;
    Anchor(itemDescriptionPanels[i], DESCRIPTION_PARKED);
    if (item <= 3) Show(itemCoverButtons[i], false);
    // The level buttons stay off until ArmItem picks them anew for the ball then waiting.
    if (item == 4)
        for (const Ref<Button>& b : item4CoverButton)
            if (Button* button = b.Get()) button->interactable = false;
    if (item == 2)
        for (ObjectHandle h : ballPool) StopBallBlink(h);
    if (item == 4) {
        StopBallBlink(currentBall);
        StopBallBlink(item4TargetBall);
    }
    FreezeBalls(false);
    Show(playAreaPanel[i], false);
    Show(itemCoverPanels[i], false);
    // When the game over has begun the pause button stays off.
    if (pauseButton && !play.gameoverStartCheck) pauseButton->interactable = true;
    play.gameStartCheck = true;
}

// Items 1 to 3 have no level to choose, so the 0 passed on is not used.
void MainController::Item1CoverButton() {
    ItemCoverButton(1, 0);
}
void MainController::Item2CoverButton() {
    ItemCoverButton(2, 0);
}
void MainController::Item3CoverButton() {
    ItemCoverButton(3, 0);
}
void MainController::Item4CoverButton(int size) {
    ItemCoverButton(4, size);
}

// The point of no return: it checks the item is still armed, takes the confirm controls away and
// starts the effect. A second tap is turned down because itemRunningNumber is then no longer 0.
void MainController::ItemCoverButton(int item, int size) {
    const std::size_t i = std::size_t(item - 1);
    if (itemRunningNumber != 0 || play.gameoverStartCheck || !Shown(itemCoverPanels[i])) return;
    if (item == 4) {
        // Only a level the buttons offer: 1..5 and not the waiting ball's own.
        if (size < 0 || size >= int(item4CoverButton.size()) || size >= int(spawner->ballPrefab.size()))
            return;
        // The button's own state is the rule here: ArmItem turned off the one for the waiting
        // ball's level, so that choice is refused even when the call comes in by name.
        const Button* chosen = item4CoverButton[std::size_t(size)].Get();
        if (!chosen || !chosen->interactable) return;
        // Done only after the chosen button has been read, as this turns that one off too.
        for (const Ref<Button>& b : item4CoverButton)
            if (Button* button = b.Get()) button->interactable = false;
    } else {
        Show(itemCoverButtons[i], false);
    }
    Show(playCoverPanel, true);
    // The shake throws balls upward, so the ceiling closes the box and the start line and danger
    // area go away meanwhile. Both the effect's end and InterruptItems put them back.
    if (item == 2) {
        Show(startLine, false);
        Show(dangerousArea, false);
        Show(ceiling, true);
    }
    // Set before the sequence starts, so that ItemButton and ItemButtonCancel already refuse when
    // its first step runs.
    itemRunningNumber = item;
    switch (item) {
        case 1:
            // The sequence is kept in itemSequence, which InterruptItems needs to stop it halfway.
            itemSequence = StartSequence(Item1Process());
            break;
        case 2:
            itemSequence = StartSequence(Item2Process());
            break;
        case 3:
            itemSequence = StartSequence(Item3Process());
            break;
        default:
            itemSequence = StartSequence(Item4Process(size));
            break;
    }
    if (Sound()) Sound()->SurpriseSound();
}

// ---- a game starting or ending around an item

void MainController::ResetItems() {
    // A running effect is stopped before the flags are cleared, so it cannot act on the new game.
    InterruptItems();
    for (int item = 1; item <= itemNumber; ++item) ItemUsed(item) = false;
    item1CantCheck = item2CantCheck = item3CantCheck = false;
    itemPauseCheck = false;
}

// Ends whatever an item was doing, at any of its waits, and leaves the scene as if none were
// armed. It differs from an effect's normal end in that it does not set gameStartCheck or the
// pause button.
void MainController::InterruptItems() {
    Engine& engine = GetEngine();
    // Copied because the field is cleared before the item 2 test below reads it.
    const int running = itemRunningNumber;
    if (running != 0) {
        // Stopped before anything is put back, or its next step could change the scene again
        // afterwards.
        StopSequence(itemSequence);
        itemRunningNumber = 0;
        if (running == 2) {
            // The shake doubles the time scale and would have reset it at its end, which is not
            // reached now.
            engine.SetTimeScale(gameTimeScale);
            Show(startLine, true);
            Show(dangerousArea, true);
            Show(ceiling, false);
        }
        // Balls the effect had shrunk or popped come back to their size; what it had popped away but not
        // yet removed leaves the box now.
        for (ObjectHandle h : std::vector<ObjectHandle>(ballPool)) {
            GameObject* ball = engine.Get(h);
            if (!ball) continue;
            // Killed before the scale is read, so the value is final and no tween changes it
            // later.
            TweenManager::Of(engine).Kill(h);
            // Only a scale of exactly 0 counts as popped away. A ball caught at 40 on its way
            // down, or at the shake's 85, is set back to 100 and stays.
            if (ball->transform.localScale.x == 0.0f) {
                std::erase(ballPool, h);
                engine.Destroy(h);
                continue;
            }
            ball->transform.localScale = {100, 100, 1};
        }
        Show(playCoverPanel, false);
    }
    for (ObjectHandle h : ballPool) StopBallBlink(h);
    // Catches blinks whose ball has already left ballPool and so was not reached by the line
    // above.
    for (auto& [ball, blink] : itemBlinks) blink.Kill();
    itemBlinks.clear();
    for (std::size_t i = 0; i < itemCoverPanels.size(); ++i) {
        Anchor(itemDescriptionPanels[i], DESCRIPTION_PARKED);
        Show(itemCoverPanels[i], false);
        Show(playAreaPanel[i], false);
        // The list of confirm controls can be shorter than that of the cover panels, because item
        // 4 has none, hence the check on the index.
        if (i < itemCoverButtons.size()) Show(itemCoverButtons[i], false);
    }
    for (const Ref<Button>& b : item4CoverButton)
        if (Button* button = b.Get()) button->interactable = false;
    // An item shop left open is closed as well: its panels are parked and the header and plus
    // button go back to how they are in play.
    if (Shown(itemShopPanel)) {
        for (const Ref<GameObject>& panel : itemShopPanels) ParkShopPanel(panel);
        Show(itemShopPanel, false);
        Show(catfishPlusButton, true);
        Show(mainHeaderPanel, false);
    }
    // A play that an item had frozen is the game's to end: its own steps freeze and clear the balls.
    itemPauseCheck = false;
}

// ---- the lock notice

void MainController::LockButtonEffect(int code) {
    // For example, code 0 gives index 1 and so the second term, and 100 gives index 4, the fifth.
    // An unknown code gives -1: the notice still appears, with the text it had before.
    const int index = code == -1 ? 0 : code == 0 ? 1 : code == 1 ? 2 : code == 2 ? 3 : code == 100 ? 4 : -1;
    if (Label* text = LockButtonEffectDescription_Text.Get(); text && index >= 0) {
        text->SetTerm(LOCK_TERMS[index]);
        text->RefreshTerm();
    }
    GameObject* panel = LockButtonEffectPanel.Get();
    if (!panel) return;
    panel->SetActive(true);
    TweenManager& tweens = TweenManager::Of(GetEngine());
    // Tweens of an earlier notice are ended first, so that its fade-out does not cut short the one
    // starting now.
    tweens.Kill(panel->Handle());
    if (GameObject* colour = LockButtonEffectColorPanel.Get()) tweens.Kill(colour->Handle());
    Graphic* colour = LockButtonEffectColorPanel_Image.Get();
    if (colour) colour->color.a = 0.0f;
    if (RectTransform* rect = LockButtonEffectPanel_Rect.Get()) {
        // Starts 30 below its anchor and glides to 30 above it over 2 s, while the colour panel
        // fades on its own.
        rect->SetAnchoredPosition({0, -30});
        ui::AnchorMove(*rect, {0, 30}, 2.0f).SetEase(Ease::OutExpo);
    }
    // Without the colour image there is no fade to hide the panel at its end, so it stays until
    // HideLockButtonEffect is called.
    if (!colour) return;
    // The callback runs later, when the image may be gone, so it holds a Ref and asks again where
    // a plain pointer could dangle.
    Ref<Graphic> fading(colour);
    // Fades in for 0.5 s, holds for 1.5 s and fades out for 0.5 s, so the panel is hidden about
    // 2.5 s after the refusal.
    ui::Fade(*colour, 1.0f, 0.5f).SetEase(Ease::OutExpo).OnComplete([this, fading] {
        if (Graphic* g = fading.Get())
            ui::Fade(*g, 0.0f, 0.5f).SetEase(Ease::OutExpo).SetDelay(1.5f).OnComplete([this] {
                HideLockButtonEffect();
            });
    });
}

// Ends the notice after its fade; it is registered by name too, so it can also be closed early.
void MainController::HideLockButtonEffect() {
    Show(LockButtonEffectPanel, false);
}

}  // namespace purrfall

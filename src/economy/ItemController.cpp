// The item bar: arming, cancelling and confirming the four items, the state check that greys the unusable
// buttons, putting everything back when a game starts or ends around an item, and the lock notice of a
// refused action. The items' effects are in ItemEffects.cpp.
#include "economy/ItemController.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "audio/SoundManager.h"
#include "economy/ResourceController.h"
#include "economy/ShopController.h"
#include "economy/ShopPanelController.h"
#include "engine/GameObject.h"
#include "game/BallController.h"
#include "game/BallSpawner.h"
#include "game/CloudSaveLink.h"
#include "game/GameData.h"
#include "game/MergeController.h"
#include "game/SceneHelpers.h"
#include "game/SceneRefs.h"
#include "services/StateSections.h"
#include "tween/Tween.h"
#include "ui/Button.h"
#include "ui/Graphic.h"
#include "ui/Label.h"
#include "ui/RectTransform.h"
#include "ui/UiTweens.h"

namespace purrfall {

namespace {
// A ball above this line hangs at the top waiting; below it, it is in the box.
constexpr float IN_BOX_Y = 650.0f;
// The resting place of the item descriptions, from which ArmItem drops them into view.
constexpr Vec2 DESCRIPTION_PARKED{0, 2000};
constexpr int ITEM4_LEVELS = 5;

SoundManager* Sound() {
    return SoundManager::instance;
}

// Ends a running move before placing the object; otherwise the tween would carry on and overwrite
// the position on the next frame.
void Anchor(const Ref<GameObject>& o, Vec2 at) {
    if (GameObject* g = o.Get())
        if (auto* rect = g->GetComponent<RectTransform>()) {
            TweenManager::Of(g->GetEngine()).Kill(g->Handle());
            rect->SetAnchoredPosition(at);
        }
}

// Builds the numbered scene and method names: "item", 3 and "CoverPanel" give "item3CoverPanel".
std::string Numbered(const std::string& before, int n, const std::string& after = "") {
    return before + std::to_string(n) + after;
}

// The lock notice's texts by code.
const char* LockTerm(int code) {
    switch (code) {
        case ItemController::LOCK_ONE_CAT:
            return "LockButtonEffect_Description1";
        case ItemController::LOCK_USED:
            return "LockButtonEffect_Description2";
        case 1:
            return "LockButtonEffect_Description3";
        case 2:
            return "LockButtonEffect_Description4";
        case ItemController::LOCK_NO_ADVERT:
            return "LockButtonEffect_Description5";
        default:
            return nullptr;
    }
}
}  // namespace

ItemController::ItemController(GameData& data)
    : wallet(data.wallet),
      play(data.play),
      balls(data.balls),
      rules(data.rules),
      preferences(data.preferences),
      ballPool(data.ballPool) {
    RegisterMethods();
}

void ItemController::RegisterMethods() {
    // Each name is bound together with its item number, so one handler serves all four buttons of
    // a kind.
    for (int item = 1; item <= ITEM_COUNT; ++item) {
        RegisterMethod(Numbered("Item", item, "Button"), &ItemController::ItemBarButton, item);
        RegisterMethod(Numbered("Item", item, "ButtonCancel"), &ItemController::ItemButtonCancel, item);
    }
    // Items 1 to 3 have a single confirm button and go through ConfirmItem, which passes 0 as the
    // unused size.
    for (int item = 1; item < ITEM_COUNT; ++item)
        RegisterMethod(Numbered("Item", item, "CoverButton"), &ItemController::ConfirmItem, item);
    // Item 4's cover control is the level the player chose.
    RegisterMethod("Item4CoverButton", &ItemController::ItemCoverButton, ITEM_COUNT);
    RegisterMethod("ItemStatusCheck", &ItemController::ItemStatusCheck);
    RegisterMethod("LockButtonEffect", &ItemController::LockButtonEffect);
    RegisterMethod("HideLockButtonEffect", &ItemController::HideLockButtonEffect);
}

void ItemController::Awake() {
    spawner = Object().GetComponent<BallSpawner>();
    merging = Object().GetComponent<MergeController>();
    cloud = Object().GetComponent<CloudSaveLink>();
    shop = Object().GetComponent<ShopController>();
    BindScene();
    PublishState();
}

void ItemController::BindScene() {
    SceneRefs scene(GetEngine(), *this);
    for (int n = 1; n <= ITEM_COUNT; ++n) {
        const std::size_t i = std::size_t(n - 1);
        itemCoverPanels[i] = scene.Object(Numbered("item", n, "CoverPanel"));
        itemDescriptionPanels[i] = scene.Object(Numbered("item", n, "DescriptionPanel"));
        playAreaPanel[i] = scene.Object(Numbered("playAreaPanel", n));
        // Item numbers start at 1 and array places at 0. The list of single confirm buttons can be
        // shorter than the others, since item 4 is confirmed by its level buttons, so each use
        // tests the index first.
        if (i < itemCoverButtons.size())
            itemCoverButtons[i] = scene.Object(Numbered("item", n, "CoverButton"));
    }
    // Emptied before filling, because the place in this list stands for the level and a second
    // binding would append five more.
    item4CoverButton.clear();
    for (int level = 1; level <= ITEM4_LEVELS; ++level)
        item4CoverButton.push_back(scene.Get<Button>(Numbered("item4CoverButton", level)));
    PURRFALL_BIND_OBJECT(LockButtonEffectPanel);
    PURRFALL_BIND_OBJECT(LockButtonEffectColorPanel);
    LockButtonEffectPanel_Rect = scene.Get<RectTransform>("LockButtonEffectPanel");
    LockButtonEffectColorPanel_Image = scene.Get<Graphic>("LockButtonEffectColorPanel");
    LockButtonEffectDescription_Text = scene.Get<Label>("LockButtonEffectDescription");
    PURRFALL_BIND_OBJECT(playHeaderPanel);
    PURRFALL_BIND_OBJECT(playCoverPanel);
    PURRFALL_BIND_OBJECT(startLine);
    PURRFALL_BIND_OBJECT(dangerousArea);
    PURRFALL_BIND_OBJECT(ceiling);
    pauseButton = scene.Get<Button>("pauseButton");
}

// What the driver shows of the items: the flags, the running effect, each button's look ("grey" while it
// wears the unusable colours) and the shop's open flag.
void ItemController::PublishState() {
    GetEngine().Service<StateSections>().Add(
        "items",
        [this] {
            nlohmann::json j;
            j["running"] = itemRunningNumber;
            j["holdsPlay"] = ItemHoldsPlay();
            j["shopOpenCheck"] = ShopPanelController::shopOpenCheck;
            j["lackCoinNumber"] = wallet.lackCoinNumber;
            j["item3Targets"] = item3TargetIndex;
            const ResourceController* counters = ResourceController::instance;
            for (int n = 1; n <= ITEM_COUNT; ++n) {
                const std::size_t i = std::size_t(n - 1);
                j[Numbered("item", n)] = {{"used", usedCheck[i]},
                                          {"cant", cantCheck[i]},
                                          {"grey", counters && counters->ItemButtonGrey(n)}};
            }
            return j;
        },
        Object().Handle());
}

// ---- the item state check

void ItemController::ItemStatusCheck() {
    ResourceController* counters = ResourceController::instance;
    if (!counters) return;
    // When items are barred for the whole play, the buttons go grey and the check ends here,
    // leaving the flags of the single items as they were.
    if (play.itemAllCantCheck) {
        for (int item = 1; item <= ITEM_COUNT; ++item) counters->ItemButtonOn(item, false);
        return;
    }
    // Starts with the buttons on and then takes away the unusable ones. The steps below depend on
    // this order.
    counters->ItemAllButtonON();
    // Items 1..3 need a second cat in the box; item 4 changes the waiting one.
    if (!ballPool.empty()) {
        const bool oneCat = ballPool.size() == 1;
        for (int item = 1; item < ITEM_COUNT; ++item) {
            // The result is kept as well as shown, because ItemButton refuses a tap by this flag
            // and not by the button's colour. With one ball in the pool it is set for items 1 to
            // 3, with two it is cleared.
            cantCheck[std::size_t(item - 1)] = oneCat;
            counters->ItemButtonOn(item, !oneCat);
        }
    }
    // Comes last, so a used item stays grey even when the step above has just switched it on
    // again.
    for (int item = 1; item <= ITEM_COUNT; ++item)
        if (usedCheck[std::size_t(item - 1)]) counters->ItemButtonOn(item, false);
}

// ---- arm, cancel, confirm

bool ItemController::ItemHoldsPlay() const {
    // Three things hold play: an effect that is running, the item shop on screen, or an item that
    // is armed, which is the same as its cover panel being shown.
    if (itemRunningNumber != 0 || (shop && shop->ItemShopShown())) return true;
    return std::any_of(itemCoverPanels.begin(), itemCoverPanels.end(),
                       [](const auto& p) { return Shown(p); });
}

void ItemController::ItemBarButton(int item) {
    ItemButton(item, false);
}

void ItemController::ConfirmItem(int item) {
    ItemCoverButton(item, 0);
}

// Works as a switch: a tap arms the item, a second tap cancels it, and a tap on another item moves
// the arming over. What cannot be armed is refused with a notice, sent to the shop or ignored.
void ItemController::ItemButton(int item, bool fromShop) {
    if (item < 1 || item > ITEM_COUNT) return;
    if (play.gameoverStartCheck || itemRunningNumber != 0 || !Shown(playHeaderPanel)) return;
    const std::size_t i = std::size_t(item - 1);
    const bool armed = Shown(itemCoverPanels[i]);
    // Another armed item gives way to this one.
    bool otherArmed = false;
    for (int other = 1; other <= ITEM_COUNT; ++other)
        if (other != item && Shown(itemCoverPanels[std::size_t(other - 1)])) {
            // Cancelling sets gameStartCheck back to true, as if play went on; it is cleared again
            // below before the new item is armed.
            ItemButtonCancel(other);
            otherArmed = true;
        }
    // The bar answers only while play runs (or hands it over from an armed item, or from the shop that
    // just sold this item): a tap during the countdown or a pause does nothing.
    if (!play.gameStartCheck && !armed && !otherArmed && !fromShop) return;
    // Play is held from here on. A way out that leaves no item armed and no shop open has to set
    // this to true again, or the game stays frozen; cancelling does that by itself.
    play.gameStartCheck = false;
    if (armed) {
        ItemButtonCancel(item);
        if (Sound()) Sound()->ButtonSound();
        return;
    }
    // A refusal hands play straight back.
    auto refuse = [&](int lockCode) {
        LockButtonEffect(lockCode);
        if (Sound()) Sound()->WarningSound();
        play.gameStartCheck = true;
    };
    // Tested before the stock, so an item already used in this game gives the notice and does not
    // lead to buying another.
    if (usedCheck[i]) return refuse(LOCK_USED);
    if (play.itemAllCantCheck) {
        play.gameStartCheck = true;
        return;
    }
    // With none in stock the shop opens and play stays held. After a sale the shop can come back
    // with fromShop set, which lets the tap through although gameStartCheck is still false.
    if (wallet.Item(item) <= 0) {
        if (shop) shop->OpenItemShop(item);
        return;
    }
    if (cantCheck[i]) return refuse(LOCK_ONE_CAT);
    // Arming needs a live waiting ball and both helpers; without them play goes on with no notice.
    if (!spawner || !merging || !GetEngine().IsAlive(balls.currentBall)) {
        play.gameStartCheck = true;
        return;
    }
    ArmItem(item);
}

// Sets up the stage where the player confirms or backs out; the effect starts only in
// ItemCoverButton. The tests in ItemButton must have passed already. What is changed here has to
// be undone in ItemButtonCancel too.
void ItemController::ArmItem(int item) {
    const std::size_t i = std::size_t(item - 1);
    const ObjectHandle waitingBall = balls.currentBall;
    Show(itemCoverPanels[i], true);
    if (i < itemCoverButtons.size()) Show(itemCoverButtons[i], true);
    Show(playAreaPanel[i], true);
    FreezeBalls(true);
    if (item == 2) {
        for (ObjectHandle h : ballPool) {
            const GameObject* ball = GetEngine().Get(h);
            // Skips balls that are gone and the waiting ball while it still hangs. A waiting ball
            // at height 700 does not blink, but at 600 it has dropped into the box and blinks like
            // the rest.
            if (!ball || (h == waitingBall && ball->Position().y >= IN_BOX_Y)) continue;
            StartBallBlink(h, 0.0f);
        }
    } else if (item == 4) {
        // Remembers the ball that waited at the time of arming, since currentBall may name another
        // one later.
        item4TargetBall = waitingBall;
        const GameObject* waiting = GetEngine().Get(waitingBall);
        const int level = waiting ? BallController::LevelOfTag(waiting->Tag()) : 0;
        // Levels count from 1 and buttons from 0, so a waiting ball of level 3 blocks button 2.
        // Without a ball the level is 0, which matches no button and leaves all of them open.
        for (std::size_t b = 0; b < item4CoverButton.size(); ++b)
            if (Button* button = item4CoverButton[b].Get()) button->interactable = int(b) != level - 1;
        StartBallBlink(waitingBall, 0.0f);
    }
    if (pauseButton) pauseButton->interactable = false;
    if (GameObject* panel = itemDescriptionPanels[i].Get())
        if (auto* rect = panel->GetComponent<RectTransform>()) {
            TweenManager::Of(GetEngine()).Kill(panel->Handle());
            // Starts from the parked place each time, so arming again right after a cancel plays
            // the full drop.
            rect->SetAnchoredPosition(DESCRIPTION_PARKED);
            ui::AnchorMove(*rect, {0, item == 4 ? 640.0f : 660.0f}, 0.5f).SetEase(Ease::OutBack);
        }
    if (Sound()) Sound()->PanelDropSound(0.0f);
}

// Takes back what ArmItem set up and lets play go on. It serves the second tap on an item as well
// as the change to another one.
void ItemController::ItemButtonCancel(int item) {
    if (item < 1 || item > ITEM_COUNT) return;
    const std::size_t i = std::size_t(item - 1);
    // A confirmed item is past cancelling: its effect hands play back itself.
    if (itemRunningNumber != 0 || !Shown(itemCoverPanels[i])) return;
    Anchor(itemDescriptionPanels[i], DESCRIPTION_PARKED);
    if (i < itemCoverButtons.size()) Show(itemCoverButtons[i], false);
    if (item == 4)
        for (const Ref<Button>& b : item4CoverButton)
            if (Button* button = b.Get()) button->interactable = false;
    if (item == 2)
        for (ObjectHandle h : ballPool) StopBallBlink(h);
    // Stops the blinking on both the present waiting ball and the remembered one, which need not
    // be the same by now.
    if (item == 4) {
        StopBallBlink(balls.currentBall);
        StopBallBlink(item4TargetBall);
    }
    FreezeBalls(false);
    Show(playAreaPanel[i], false);
    // This panel is also the sign that the item is armed, so hiding it is what ends the armed
    // state for the other methods.
    Show(itemCoverPanels[i], false);
    ReleasePauseButton();
    play.gameStartCheck = true;
}

// Confirms an armed item and starts its effect. For item 4, size is the place of the chosen level
// counted from 0, so 2 means level 3; the other items ignore it.
void ItemController::ItemCoverButton(int item, int size) {
    if (item < 1 || item > ITEM_COUNT) return;
    const std::size_t i = std::size_t(item - 1);
    if (itemRunningNumber != 0 || play.gameoverStartCheck || !Shown(itemCoverPanels[i])) return;
    if (item == 4) {
        // Only a level the buttons offer: 1..5 and not the waiting ball's own.
        if (size < 0 || size >= int(item4CoverButton.size()) || !spawner ||
            size >= int(spawner->ballPrefab.size()))
            return;
        const Button* chosen = item4CoverButton[std::size_t(size)].Get();
        if (!chosen || !chosen->interactable) return;
        // Locks the whole row once a level is chosen, so no other level can be pressed during the
        // effect.
        for (const Ref<Button>& b : item4CoverButton)
            if (Button* button = b.Get()) button->interactable = false;
    } else {
        Show(itemCoverButtons[i], false);
    }
    Show(playCoverPanel, true);
    if (item == 2) {
        // Item 2 runs without the start line and the danger area but with the ceiling.
        // InterruptItems puts these three back when the effect is cut short.
        Show(startLine, false);
        Show(dangerousArea, false);
        Show(ceiling, true);
    }
    // Set before the sequence starts, so that its first steps already see the item as running and
    // a second confirm or a cancel is turned away.
    itemRunningNumber = item;
    // The handle is kept because InterruptItems needs it to stop the effect halfway.
    itemSequence = StartSequence(ItemProcess(item, size));
    if (Sound()) Sound()->SurpriseSound();
}

void ItemController::ReleasePauseButton() {
    // Once the game over has begun the button stays locked, even if an item ends or is cancelled
    // afterwards.
    if (pauseButton && !play.gameoverStartCheck) pauseButton->interactable = true;
}

// ---- a game starting or ending around an item

void ItemController::NewGameItems() {
    if (shop) shop->ResetForNewGame();
    // Any effect is stopped before the flags are cleared, so it cannot mark an item as used in the
    // new game.
    InterruptItems();
    usedCheck.fill(false);
    cantCheck.fill(false);
    itemPauseCheck = false;
}

void ItemController::InterruptItems() {
    if (itemRunningNumber != 0) {
        StopSequence(itemSequence);
        // The sequence no longer runs and cannot tidy up after itself. The number is cleared at
        // once but kept in a local, because the clean-up depends on which item it was.
        const int running = std::exchange(itemRunningNumber, 0);
        if (running == 2) {
            GetEngine().SetTimeScale(rules.gameTimeScale);
            Show(startLine, true);
            Show(dangerousArea, true);
            Show(ceiling, false);
        }
        RestoreBallsAfterEffect();
        Show(playCoverPanel, false);
    }
    for (ObjectHandle h : ballPool) StopBallBlink(h);
    // Catches blinks whose ball is no longer in the pool, which the loop above cannot reach.
    for (auto& [ball, blink] : itemBlinks) blink.Kill();
    itemBlinks.clear();
    PutAwayItemPanels();
    if (shop) shop->InterruptItemShop();
    // A play that an item had frozen is the game's to end: its own steps freeze and clear the balls.
    itemPauseCheck = false;
}

// Balls the effect had shrunk or popped come back to their size; what it had popped away but not yet
// removed leaves the box now.
void ItemController::RestoreBallsAfterEffect() {
    Engine& engine = GetEngine();
    // Goes through a copy, because popped balls are erased from the pool inside the loop and that
    // would spoil the iteration.
    for (ObjectHandle h : std::vector<ObjectHandle>(ballPool)) {
        GameObject* ball = engine.Get(h);
        if (!ball) continue;
        // Ended first, since a tween still running would go on changing the scale after it is
        // reset.
        TweenManager::Of(engine).Kill(h);
        // A scale of exactly 0 marks a ball that was popped away. One caught at 40 goes back to
        // 100, its normal size, while one at 0 is erased and destroyed.
        if (ball->transform.localScale.x == 0.0f) {
            std::erase(ballPool, h);
            engine.Destroy(h);
            continue;
        }
        ball->transform.localScale = {100, 100, 1};
    }
}

// Only clears the screen of item panels and buttons. Freezing, blinking and gameStartCheck are
// left to the caller.
void ItemController::PutAwayItemPanels() {
    for (std::size_t i = 0; i < itemCoverPanels.size(); ++i) {
        Anchor(itemDescriptionPanels[i], DESCRIPTION_PARKED);
        Show(itemCoverPanels[i], false);
        Show(playAreaPanel[i], false);
        if (i < itemCoverButtons.size()) Show(itemCoverButtons[i], false);
    }
    for (const Ref<Button>& b : item4CoverButton)
        if (Button* button = b.Get()) button->interactable = false;
}

void ItemController::OnApplicationPause(bool paused) {
    // An item's effect plays to its end first; the pause follows its hand-back.
    if (!paused && appPausedCheck && itemRunningNumber != 0) itemPauseCheck = true;
    appPausedCheck = paused;
}

// ---- the lock notice

void ItemController::LockButtonEffect(int code) {
    // A code without a text leaves the label as it was, but the panel is still shown.
    if (Label* text = LockButtonEffectDescription_Text.Get())
        if (const char* term = LockTerm(code)) {
            text->SetTerm(term);
            text->RefreshTerm();
        }
    GameObject* panel = LockButtonEffectPanel.Get();
    if (!panel) return;
    panel->SetActive(true);
    TweenManager& tweens = TweenManager::Of(GetEngine());
    // A notice may come while the last one is still fading. Its tweens are ended first, or the old
    // fade-out would hide the new notice too early.
    tweens.Kill(panel->Handle());
    if (GameObject* colour = LockButtonEffectColorPanel.Get()) tweens.Kill(colour->Handle());
    Graphic* colour = LockButtonEffectColorPanel_Image.Get();
    if (colour) colour->color.a = 0.0f;
    if (RectTransform* rect = LockButtonEffectPanel_Rect.Get()) {
        // Put back to the start so that a repeated notice slides the whole way, from -30 up to 30.
        rect->SetAnchoredPosition({0, -30});
        ui::AnchorMove(*rect, {0, 30}, 2.0f).SetEase(Ease::OutExpo);
    }
    if (!colour) return;
    // The callback runs half a second later, when the graphic may be gone; the Ref can be tested
    // then, a plain pointer could not.
    Ref<Graphic> fading(colour);
    // Half a second of fading in, 1.5 seconds of waiting and half a second of fading out: the
    // panel is hidden about 2.5 seconds after the call.
    ui::Fade(*colour, 1.0f, 0.5f).SetEase(Ease::OutExpo).OnComplete([this, fading] {
        if (Graphic* g = fading.Get())
            ui::Fade(*g, 0.0f, 0.5f).SetEase(Ease::OutExpo).SetDelay(1.5f).OnComplete([this] {
                HideLockButtonEffect();
            });
    });
}

void ItemController::HideLockButtonEffect() {
    Show(LockButtonEffectPanel, false);
}

}  // namespace purrfall

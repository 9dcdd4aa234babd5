// The accessory side of the decoration panel: the shown cat, its four slots, try-ons, purchases, wearing
// and taking off, and the list's glide to a slot section.
#include "decoration/DecoPanelController.h"

#include <algorithm>
#include <cmath>

#include "DecoPanelTint.h"
#include "audio/SoundManager.h"
#include "decoration/DecorationWrite.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "fmt/format.h"
#include "game/GameControllerObject.h"
#include "game/GameData.h"
#include "game/ImageController.h"
#include "game/SceneHelpers.h"
#include "game/SceneRefs.h"
#include "input/Input.h"
#include "localization/Localization.h"
#include "shared/AnalyticsController.h"
#include "storage/IntGrid.h"
#include "tween/Tween.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/PictureCache.h"
#include "ui/RectTransform.h"
#include "ui/ScrollRect.h"

namespace purrfall {

namespace {
constexpr int CATS = Decorations::CAT_COUNT;
// Column 0 of each slot stands for wearing nothing, so the accessories run from 1 to the count
// minus 1.
constexpr int COLUMNS[4] = {Decorations::ACCESSORY_COUNTS[0], Decorations::ACCESSORY_COUNTS[1],
                            Decorations::ACCESSORY_COUNTS[2], Decorations::ACCESSORY_COUNTS[3]};
// The slot icon's scale while an accessory is worn.
constexpr float ICON_SCALE[4] = {0.75f, 1.0f, 2.0f, 1.0f};

void ScaleNow(GameObject* o, float scale) {
    if (o) o->transform.localScale = {scale, scale, 1};
}

void Tint(const Ref<GameObject>& o, Color color) {
    deco::Tint(o.Get(), color);
}

SoundManager* Sound() {
    return SoundManager::instance;
}

// Gives null both for an index outside the list and for an entry whose object is gone, so callers
// need one test.
template <class T>
T* At(std::vector<Ref<T>>& list, int i) {
    return i >= 0 && i < int(list.size()) ? list[std::size_t(i)].Get() : nullptr;
}
}  // namespace

// ---- life

// The shared data of the game's controller object (null in a scene without one).
GameData* DecoPanelController::Data() const {
    return GameControllerPart<GameData>(GetEngine());
}

// Without shared data the player counts as having no coins.
int DecoPanelController::Coins() const {
    const GameData* data = Data();
    return data ? data->wallet.coinNumber : 0;
}

void DecoPanelController::Start() {
    // Until this is set, OnEnable and OnDisable return at once, so nothing is drawn or stopped
    // before the first Start. With awakeFrame 10, a Start in frame 11 leaves the panel undrawn,
    // and one in frame 12 or later calls OnEnable itself.
    panelStartCheck = true;
    // The panel wakes with the screen, shown, and the footer hides it; a first Start after the frame of
    // the load means the panel was hidden before it ever ran, and this is the player opening it.
    if (GetEngine().GetTime().frameCount > awakeFrame + 1) OnEnable();
}

void DecoPanelController::OnEnable() {
    if (!panelStartCheck) return;
    panelBackgroundPickNumber = Data() ? Data()->decorations.backgroundPickNumber : 0;
    // A glide left over from the last opening would otherwise pull the list away from the top that
    // ResetDecoPanel sets.
    autoScrollCheck = false;
    ResetDecoPanel();
    ResetBackgroundPanel();
}

void DecoPanelController::OnDisable() {
    if (!panelStartCheck) return;
    StopItemTweens();
}

// The try-on pulse loops without end, so something has to kill it when the panel is hidden. Tweens
// are found by the button's handle.
void DecoPanelController::StopItemTweens() {
    TweenManager& tweens = TweenManager::Of(GetEngine());
    for (int s = 1; s <= SLOT_COUNT; ++s) {
        Slot slot = SlotOf(s);
        for (auto& button : *slot.button)
            if (button) tweens.Kill(button.Handle());
    }
    for (auto* list : {&backgroundColorItemButton, &backgroundItemButton})
        for (auto& button : *list)
            if (button) tweens.Kill(button.Handle());
}

// Bundles pointers to one slot's members so the four slots can share their code. The grid is null
// without shared data: callers that use it must check Data() first, while the others touch just
// the scene lists and the pick. Any number outside 1 to 3 gives slot 4, so the range has to be
// checked before. Slot 1 has a price of its own.
DecoPanelController::Slot DecoPanelController::SlotOf(int s) {
    GameData* c = Data();
    switch (s) {
        case 1:
            return {c ? &c->decorations.catAccData[0] : nullptr,
                    &acc1PickNumber,
                    ACC1_PRICE,
                    &catAcc1Button,
                    &catAcc1CheckImage,
                    &catAcc1Price,
                    &catAcc1Cancel,
                    &catAcc1Button_Rect,
                    &catAcc1Cancel_Rect};
        case 2:
            return {c ? &c->decorations.catAccData[1] : nullptr,
                    &acc2PickNumber,
                    ACC_PRICE,
                    &catAcc2Button,
                    &catAcc2CheckImage,
                    &catAcc2Price,
                    &catAcc2Cancel,
                    &catAcc2Button_Rect,
                    &catAcc2Cancel_Rect};
        case 3:
            return {c ? &c->decorations.catAccData[2] : nullptr,
                    &acc3PickNumber,
                    ACC_PRICE,
                    &catAcc3Button,
                    &catAcc3CheckImage,
                    &catAcc3Price,
                    &catAcc3Cancel,
                    &catAcc3Button_Rect,
                    &catAcc3Cancel_Rect};
        default:
            return {c ? &c->decorations.catAccData[3] : nullptr,
                    &acc4PickNumber,
                    ACC_PRICE,
                    &catAcc4Button,
                    &catAcc4CheckImage,
                    &catAcc4Price,
                    &catAcc4Cancel,
                    &catAcc4Button_Rect,
                    &catAcc4Cancel_Rect};
    }
}

// An unknown slot has 0 columns, so loops over it do nothing and index checks against it fail.
int DecoPanelController::Columns(int slot) const {
    return slot >= 1 && slot <= SLOT_COUNT ? COLUMNS[slot - 1] : 0;
}

ScrollRect* DecoPanelController::CatScroll() const {
    return decoCatScrollView ? decoCatScrollView->GetComponent<ScrollRect>() : nullptr;
}

// Coins through the wallet's counter on the controller object ("CoinManager"), so the header counter follows.
void DecoPanelController::AddCoins(int delta) {
    // The direct change is the fallback for when the controller call reports failure; doing both
    // would count the coins twice.
    if (!CallGameController(GetEngine(), "CoinManager", delta) && Data()) Data()->wallet.coinNumber += delta;
}

bool DecoPanelController::Save(const DecorationWrite& change) {
    // False without shared data as well, so a purchase stops there.
    return Data() && WriteDecoration(GetEngine(), change);
}

// ---- showing a cat

void DecoPanelController::ResetDecoPanel() {
    if (ScrollRect* scroll = CatScroll()) {
        scroll->StopMovement();
        // Every opening starts with the first slot section in view.
        scroll->SetVerticalNormalizedPosition(1.0f);
    }
    if (RectTransform* content = catContentPanel.Get()) {
        content->SetOffsetMin({0, 0});
        content->SetOffsetMax({0, 0});
    }
    // A cat is open when maxBallNumber has reached its index: with 3, cats 0 to 3 are open and cat
    // 4 onwards shows its lock.
    const int maxBall = Data() ? Data()->player.maxBallNumber : 0;
    TweenManager& tweens = TweenManager::Of(GetEngine());
    for (int i = 0; i < CATS; ++i) {
        if (GameObject* ball = catBallButton[std::size_t(i)].Get()) {
            // A tween still running would overwrite the zero scale set below.
            tweens.Kill(ball->Handle());
            ball->SetActive(true);
            ScaleNow(ball, 0.0f);
        }
        Show(catShowImage[std::size_t(i)], false);
        Show(catLockImage[std::size_t(i)], maxBall < i);
    }
    if (GameObject* first = catBallButton[0].Get())
        tweens.Scale(*first, {1, 1, 1}, 0.3f).SetEase(Ease::OutBack).SetDelay(0.15f);
    if (Sound()) Sound()->PopSound(0.15f);
    // Set before the redraw, because RefreshShownCat draws whatever cat this names.
    catPickNumber = 0;
    RefreshShownCat();
}

// Picks a cat, or redraws the present one. The accessory methods call it with the cat already
// shown to rebuild the panel after a change, which also ends try-ons; in that case the pop
// animation and sound are left out.
void DecoPanelController::CatBallButton(int n) {
    const int maxBall = Data() ? Data()->player.maxBallNumber : 0;
    // A locked cat leaves the present pick and any try-on untouched.
    if (n < 0 || n >= CATS || maxBall < n) {
        ShowLockNotice();
        if (Sound()) Sound()->WarningSound();
        return;
    }
    if (n != catPickNumber) {
        TweenManager& tweens = TweenManager::Of(GetEngine());
        for (int i = 0; i < CATS; ++i) {
            if (GameObject* ball = catBallButton[std::size_t(i)].Get()) {
                tweens.Kill(ball->Handle());
                ScaleNow(ball, 0.0f);
            }
            Show(catShowImage[std::size_t(i)], false);
        }
        if (GameObject* ball = catBallButton[std::size_t(n)].Get())
            tweens.Scale(*ball, {1, 1, 1}, 0.3f).SetEase(Ease::OutBack);
        if (Sound()) Sound()->PopSound(0.0f);
        catPickNumber = n;
    }
    RefreshShownCat();
}

// Rebuilds the whole view of the picked cat from the grids, where 0 is not owned, 1 owned and 2
// worn. It also recomputes each slot's pick and column 0, in memory only; nothing is saved here.
void DecoPanelController::RefreshShownCat() {
    GameData* game = Data();
    if (!game) return;
    const int cat = catPickNumber;
    for (int s = 1; s <= SLOT_COUNT; ++s) {
        Slot slot = SlotOf(s);
        // Assumes nothing is worn until the scan below finds a 2. A row of 1, 1, 2, 0 first
        // becomes 2, 1, 2, 0; column 2 then becomes the pick and column 0 drops to 0.
        slot.grid->Set(cat, 0, 2);
        *slot.pick = 0;
    }
    Show(catShowImage[std::size_t(cat)], true);
    for (int i = 0; i < CATS; ++i) Tint(catPickButton[std::size_t(i)], i == cat ? HIGHLIGHT : WHITE);
    if (Button* left = catLeftButton_Button.Get()) left->interactable = cat != 0;
    // The next cat may still be locked although the arrow works; CatBallButton then shows the lock
    // notice.
    if (Button* right = catRightButton_Button.Get()) right->interactable = cat != CATS - 1;
    // Terms count from 1 with two digits: cat 0 uses CatBall01_Name and cat 9 uses CatBall10_Name.
    if (Label* name = catNameText_Text.Get()) name->SetTerm(fmt::format("CatBall{:02d}_Name", cat + 1));

    TweenManager& tweens = TweenManager::Of(GetEngine());
    for (int s = 1; s <= SLOT_COUNT; ++s) {
        Slot slot = SlotOf(s);
        for (int i = 1; i < Columns(s); ++i) {
            const int value = slot.grid->At(cat, i);
            // An accessory that is not owned turns white again here, which ends its try-on:
            // AccButton reads the tint to tell a first tap from a second.
            Tint((*slot.button)[std::size_t(i)], value == 2 ? HIGHLIGHT : WHITE);
            Show((*slot.check)[std::size_t(i)], value != 0);
            Show((*slot.priceTag)[std::size_t(i)], value == 0);
            if (value == 2) {
                *slot.pick = i;
                slot.grid->Set(cat, 0, 0);
            }
            if (GameObject* button = (*slot.button)[std::size_t(i)].Get()) {
                // A pulse stopped halfway leaves the button enlarged, so the scale is put back
                // after the kill.
                tweens.Kill(button->Handle());
                ScaleNow(button, 1.0f);
            }
            Show((*slot.cancel)[std::size_t(i)], false);
        }
    }

    Show(nthcatText, false);
    const ImageController* art = ImageController::instance;
    Ref<Image>* icons[] = {&catAccImage1_Image, &catAccImage2_Image, &catAccImage3_Image,
                           &catAccImage4_Image};
    for (int s = 1; s <= SLOT_COUNT; ++s) {
        const int pick = *SlotOf(s).pick;
        DrawLayer(s, pick);
        Image* icon = icons[s - 1]->Get();
        if (!icon) continue;
        // Pick 0 is an empty slot, which gets the placeholder picture at plain scale.
        if (pick != 0 && art) {
            icon->picture = ImageController::Entry(art->catAccIcon[std::size_t(s - 1)], pick);
            ScaleNow(&icon->Object(), ICON_SCALE[s - 1]);
        } else {
            icon->picture = art ? art->nullImage : std::string();
            ScaleNow(&icon->Object(), 1.0f);
        }
        // The icon takes its picture's own size; the slot scales above make all four look alike.
        const Vec2 size =
            icon->picture.empty() ? Vec2{} : PictureCache::Of(GetEngine()).NaturalSize(icon->picture);
        // With no picture, or one without a width, the icon keeps the size it had.
        if (auto* rect = icon->Object().GetComponent<RectTransform>(); rect && size.x > 0)
            rect->sizeDelta = size;
    }
    Show(nthcatText, true);
    // The order text is built from catPickNumber, which may have changed since it was last made.
    if (Label* order = nthcatText_Text.Get()) order->localized.Invalidate();
}

// Draws accessory i on the shown cat without touching the grid or the pick, so the same code
// serves worn accessories, try-ons and their cancelling. With i at 0 the picture is empty and the
// layer is hidden.
void DecoPanelController::DrawLayer(int slot, int i) {
    const int cat = catPickNumber;
    const ImageController* art = ImageController::instance;
    auto draw = [&](std::vector<Ref<GameObject>>& layers, std::vector<Ref<Image>>& images,
                    const std::vector<std::string>* pictures) {
        const std::string picture = i != 0 && pictures ? ImageController::Entry(*pictures, i) : std::string();
        if (Image* image = At(images, cat)) image->picture = picture;
        // Accessory layers share the cat's frame, so they cover the preview exactly at any size.
        if (GameObject* layer = At(layers, cat)) layer->SetActive(!picture.empty());
    };
    switch (slot) {
        case 1:
            draw(catShowAccImage1, catShowAccImage1_Image, art ? &art->catAcc1Image : nullptr);
            break;
        case 2:
            draw(catShowAccImage2, catShowAccImage2_Image, art ? &art->catAcc2Image : nullptr);
            break;
        case 3:
            // Slot 3 has two layers, left and right, which must change together.
            draw(catShowAccImage3_Left, catShowAccImage3_Left_Image, art ? &art->catAcc3Image_Left : nullptr);
            draw(catShowAccImage3_Right, catShowAccImage3_Right_Image,
                 art ? &art->catAcc3Image_Right : nullptr);
            break;
        default:
            draw(catShowAccImage4, catShowAccImage4_Image, art ? &art->catAcc4Image : nullptr);
            break;
    }
}

void DecoPanelController::CatLeftButton() {
    if (ScrollRect* scroll = CatScroll()) scroll->StopMovement();
    if (RectTransform* content = catContentPanel.Get()) {
        content->SetOffsetMin({0, 0});
        content->SetOffsetMax({0, 0});
    }
    // At the first cat the list still returns to its start, but no pick is made and no sound is
    // played.
    if (catPickNumber > 0) CatBallButton(catPickNumber - 1);
}

void DecoPanelController::CatRightButton() {
    if (ScrollRect* scroll = CatScroll()) scroll->StopMovement();
    if (RectTransform* content = catContentPanel.Get()) {
        content->SetOffsetMin({0, 0});
        content->SetOffsetMax({0, 0});
    }
    if (catPickNumber < CATS - 1) CatBallButton(catPickNumber + 1);
}

// ---- the slots

void DecoPanelController::Acc1Button(int i) {
    AccButton(1, i);
}
void DecoPanelController::Acc2Button(int i) {
    AccButton(2, i);
}
void DecoPanelController::Acc3Button(int i) {
    AccButton(3, i);
}
void DecoPanelController::Acc4Button(int i) {
    AccButton(4, i);
}
void DecoPanelController::Acc1ApplyButton(int i) {
    ApplyButton(1, i);
}
void DecoPanelController::Acc2ApplyButton(int i) {
    ApplyButton(2, i);
}
void DecoPanelController::Acc3ApplyButton(int i) {
    ApplyButton(3, i);
}
void DecoPanelController::Acc4ApplyButton(int i) {
    ApplyButton(4, i);
}
void DecoPanelController::Acc1ApplyCancelButton() {
    ApplyCancel(1);
}
void DecoPanelController::Acc2ApplyCancelButton() {
    ApplyCancel(2);
}
void DecoPanelController::Acc3ApplyCancelButton() {
    ApplyCancel(3);
}
void DecoPanelController::Acc4ApplyCancelButton() {
    ApplyCancel(4);
}

// One tap on an accessory, decided by its grid value. Not owned: the first tap tries it on and the
// second buys it. Owned: it replaces what is worn. Worn: it is taken off. Column 0 is refused, as
// it is no accessory.
void DecoPanelController::AccButton(int s, int i) {
    if (!Data() || i < 1 || i >= Columns(s)) return;
    Slot slot = SlotOf(s);
    IntGrid& grid = *slot.grid;
    const int cat = catPickNumber;
    int& worn = *slot.pick;
    switch (grid.At(cat, i)) {
        case 0: {
            // White means not tried on yet. The redraw comes first because it clears other try-ons
            // and would also wipe this one if it ran after ApplyButton.
            if (deco::IsWhite((*slot.button)[std::size_t(i)].Get())) {
                CatBallButton(cat);
                ApplyButton(s, i);
                return;
            }
            // Having exactly the price is enough. When short, the try-on stays as it is.
            if (Coins() < slot.price) {
                ShowCaution(slot.price);
                return;
            }
            // The coins and the ownership go to the disk together; a refused write buys nothing.
            IntGrid bought = grid;
            // Works on a copy, so a failed save leaves memory as it was. With accessory 2 worn and
            // 3 bought, column 2 goes from 2 to 1 and column 3 from 0 to 2.
            bought.Set(cat, worn, 1);
            bought.Set(cat, i, 2);
            DecorationWrite change;
            // Has to be worked out before AddCoins changes the balance: 500 coins at a price of
            // 300 are stored as 200.
            change.coinNumber = Coins() - slot.price;
            change.catAccData[std::size_t(s - 1)] = bought;
            if (!Save(change)) return;
            AddCoins(-slot.price);
            // The grid is a reference into the shared data, so this makes the purchase visible to
            // the rest of the game.
            grid = bought;
            worn = i;
            if (AnalyticsController::instance) AnalyticsController::instance->DecoItemBuyCount(cat, s);
            CatBallButton(cat);
            return;
        }
        case 1:
            // The old accessory goes back to owned before the new one is marked, which keeps a
            // single 2 in the row.
            grid.Set(cat, worn, 1);
            grid.Set(cat, i, 2);
            worn = i;
            break;
        default:
            grid.Set(cat, i, 1);
            // Column 0 takes the 2, recording that the slot is empty.
            grid.Set(cat, 0, 2);
            worn = 0;
            break;
    }
    DecorationWrite change;
    change.catAccData[std::size_t(s - 1)] = grid;
    Save(change);
    // Redraws from the updated grid, which also ends any try-on in the other slots.
    CatBallButton(cat);
}

// Shows a try-on: nothing is bought, stored or marked as worn. The highlight set here is what
// makes AccButton treat the next tap as a purchase.
void DecoPanelController::ApplyButton(int s, int i) {
    if (i < 1 || i >= Columns(s)) return;
    Slot slot = SlotOf(s);
    DrawLayer(s, i);
    Tint((*slot.button)[std::size_t(i)], HIGHLIGHT);
    Pulse((*slot.button)[std::size_t(i)].Get());
    PopCancel((*slot.cancel)[std::size_t(i)].Get());
}

// Puts back the layer of the accessory really worn, or hides it when the pick is 0. Tints, pulses
// and cancel buttons are reset by RefreshShownCat, not here.
void DecoPanelController::ApplyCancel(int s) {
    DrawLayer(s, *SlotOf(s).pick);
}

void DecoPanelController::AccAllApplyCancelButton() {
    for (int s = 1; s <= SLOT_COUNT; ++s) ApplyCancel(s);
    // The layers are back already; this redraw resets the buttons.
    CatBallButton(catPickNumber);
}

void DecoPanelController::AccNullButton() {
    if (!Data()) return;
    const int cat = catPickNumber;
    // One change collects all four slots, so undressing the cat is a single save.
    DecorationWrite change;
    for (int s = 1; s <= SLOT_COUNT; ++s) {
        Slot slot = SlotOf(s);
        slot.grid->Set(cat, 0, 2);
        slot.grid->Set(cat, *slot.pick, 1);
        *slot.pick = 0;
        change.catAccData[std::size_t(s - 1)] = *slot.grid;
    }
    Save(change);
    CatBallButton(cat);
}

void DecoPanelController::Pulse(GameObject* button) {
    if (!button) return;
    TweenManager& tweens = TweenManager::Of(GetEngine());
    // Without this, repeated taps would stack endless tweens on the same button.
    tweens.Kill(button->Handle());
    tweens.Scale(*button, {1.1f, 1.1f, 1}, 0.5f)
        .SetEase(Ease::InOutQuad)
        .SetLoops(-1, LoopType::BackAndForth);
}

void DecoPanelController::PopCancel(GameObject* cancel) {
    if (!cancel) return;
    TweenManager& tweens = TweenManager::Of(GetEngine());
    tweens.Kill(cancel->Handle());
    cancel->SetActive(true);
    // Starts from nothing each time, so the pop plays in full even when the button was already
    // showing.
    ScaleNow(cancel, 0.0f);
    tweens.Scale(*cancel, {1, 1, 1}, 0.3f).SetEase(Ease::OutBack);
}

void DecoPanelController::ShowCaution(int price) {
    // The shortfall, not the price: 300 with 120 coins gives 180. It must be set before the label
    // is invalidated, since the label's text is made from it.
    lackCoinNumber = price - Coins();
    // The caution is shared with the item shop: both count the controller's missing coins.
    if (GameData* game = Data()) game->wallet.lackCoinNumber = lackCoinNumber;
    if (Label* text = outgameMinusCatFishText.Get()) text->localized.Invalidate();
    if (GameObject* panel = outgameCautionPanel.Get()) panel->SetActive(true);
    if (Sound()) Sound()->PopSound(0.0f);
}

void DecoPanelController::ShowLockNotice() {
    // The controller's lock notice when the game has one; otherwise the notice bar shows the term itself.
    GameData* game = Data();
    if (game && game->Object().CallMethod("LockButtonEffect", 1)) return;
    GameObject* panel = GetEngine().FindByName("LockButtonEffectPanel");
    if (!panel) return;
    if (GameObject* text = GetEngine().FindByName("LockButtonEffectText"))
        if (Label* label = text->GetComponent<Label>()) label->SetTerm("LockButtonEffect_Description3");
    panel->SetActive(true);
    // Restarts the two seconds on each notice: with taps at 0 and 1.5 seconds the panel hides at
    // 3.5, not at 2.
    CancelInvoke("HideLockNotice");
    Invoke("HideLockNotice", 2.0f);
}

void DecoPanelController::HideLockNotice() {
    if (GameObject* panel = GetEngine().FindByName("LockButtonEffectPanel")) panel->SetActive(false);
}

std::string DecoPanelController::CatOrderTextModule() const {
    // Shown counting from 1, so cat 0 reads "1".
    return std::to_string(catPickNumber + 1);
}

std::string DecoPanelController::CautionPanelMinusCatFishTextModule() const {
    const GameData* game = Data();
    // The shared number comes first because the item shop sets it too; the panel's own copy serves
    // when there is no shared data.
    return std::to_string(game ? game->wallet.lackCoinNumber : lackCoinNumber);
}

// ---- the glide to a slot section

void DecoPanelController::CatAccDirectGoButton(int k) {
    if (k < 1 || k > SLOT_COUNT) return;
    // Cleared first, so the early return below does not leave an older glide running.
    autoScrollCheck = false;
    float target = 1.0f;
    if (k > 1) {
        const RectTransform* anchor = decoCatAccPosition[std::size_t(k - 1)].Get();
        const auto* content =
            decoCatContentPanel ? decoCatContentPanel->GetComponent<RectTransform>() : nullptr;
        const float h = content ? content->Size().y : 0.0f;
        // Without a height there is nothing to divide by, and the list stays where it is.
        if (!anchor || h <= 0.0f) return;
        // Position 1 is the top of the list and 0 the bottom. An anchor at -520 in content 2000
        // high gives 1 - 400 / 2000 = 0.8; the added 120 aims a little above the anchor.
        target = 1.0f - std::abs((anchor->AnchoredPosition().y + 120.0f) / h);
    }
    scrollTargetPosition = target;
    autoScrollCheck = true;
}

void DecoPanelController::LateUpdate() {
    if (!autoScrollCheck) return;
    const Input& input = Input::Of(GetEngine());
    // A finger on the screen (or a turn of the wheel) takes the list from the glide where it is.
    if (input.PointerHeld() || input.WheelMoved()) {
        autoScrollCheck = false;
        return;
    }
    ScrollRect* scroll = CatScroll();
    // The null test has to come first: CatScroll gives null when decoCatScrollView is missing,
    // which the second test dereferences.
    if (!scroll || !decoCatScrollView->ActiveInHierarchy()) {
        autoScrollCheck = false;
        return;
    }
    float p = scroll->VerticalNormalizedPosition();
    // Covers a share of the remaining way each frame, so the glide slows towards its end. At 0.02
    // seconds the share is 0.1: from 1.0 towards 0.8 it goes to 0.98, then 0.962. The clamp keeps
    // a frame longer than 0.2 seconds from overshooting.
    p += (scrollTargetPosition - p) * Clamp01(GetEngine().GetTime().smoothDeltaTime * 5.0f);
    // Ends the list's own movement, which would work against the position set next.
    scroll->StopMovement();
    scroll->SetVerticalNormalizedPosition(p);
    // The share alone gets ever closer without arriving, so a small distance counts as there.
    if (std::abs(p - scrollTargetPosition) <= 0.005f) autoScrollCheck = false;
}

// ---- the two sides

void DecoPanelController::DecoTabButton(int side) {
    const bool cats = side == 0;
    // A tap on the side already open does nothing, not even a sound, and so keeps its try-ons.
    if (cats == (catSidePanel && catSidePanel->ActiveSelf())) return;
    Show(catSidePanel, cats);
    Show(backgroundSidePanel, !cats);
    Tint(catTabButton, cats ? HIGHLIGHT : WHITE);
    Tint(backgroundTabButton, cats ? WHITE : HIGHLIGHT);
    // Leaving a side ends what was tried on or marked there.
    if (cats)
        ResetBackgroundPanel();
    else
        AccAllApplyCancelButton();
    if (Sound()) Sound()->ButtonSound();
}

}  // namespace purrfall

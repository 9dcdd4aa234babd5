// The item shop: packs of 1, 5 or 10 of an item for coins, from an item's offer inside a game (opened by an
// item tapped at count 0) or from the shop out of a game; the caution naming the coins that are missing;
// the in-game shop that slides in over the play screen; and the opening of the shop's blocks.
//
// A purchase is one change of the save file: the coins and the item count are written together or not at
// all, and a purchase the storage refuses changes nothing, on disk or in the wallet.
#include "economy/ShopController.h"

#include <climits>

#include "audio/SoundManager.h"
#include "economy/AdRewardController.h"
#include "economy/ItemController.h"
#include "economy/ResourceController.h"
#include "economy/TimeController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/GameData.h"
#include "game/SceneHelpers.h"
#include "game/SceneRefs.h"
#include "shared/SaveDataStore.h"
#include "storage/SaveBatch.h"
#include "tween/Tween.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/RectTransform.h"
#include "ui/UiTweens.h"

namespace purrfall {

namespace {
// An offer waits small, hidden and out of the view; the back key tells the one on show by its place.
constexpr Vec3 SHOP_PANEL_PARKED{0.8f, 0.8f, 0.0f};
// Above the view; the opening methods bring a panel back to {0, 0}.
constexpr Vec2 SHOP_PANEL_AWAY{0, 2000};
constexpr Vec2 INGAME_SHOP_PARKED{0, 2000};

// Null while no sound manager exists, so callers test it before use.
SoundManager* Sound() {
    return SoundManager::instance;
}

// Builds the numbered scene and method names: "item", 2 and "ShopPanel" give "item2ShopPanel".
std::string Numbered(const std::string& before, int n, const std::string& after = "") {
    return before + std::to_string(n) + after;
}
}  // namespace

ShopController::ShopController(GameData& data) : wallet(data.wallet), play(data.play) {
    RegisterMethods();
}

void ShopController::RegisterMethods() {
    for (int item = 1; item <= ITEM_COUNT; ++item) {
        // The item number is fixed here; the pack size, or for BuyFinishButton whether something
        // was bought, comes from the caller.
        RegisterMethod(Numbered("Item", item, "BuyButton"), &ShopController::InGameItemBuy, item);
        RegisterMethod(Numbered("Item", item, "BuyFinishButton"), &ShopController::ItemBuyFinish, item);
        RegisterMethod(Numbered("OutGameItem", item, "Button"), &ShopController::OpenOutGameItemShop, item);
        RegisterMethod(Numbered("OutGameItem", item, "BuyButton"), &ShopController::OutGameItemBuy, item);
        // The confirmation's close out of a game is the shop's close.
        RegisterMethod(Numbered("OutGameItem", item, "BuyFinishButton"),
                       &ShopController::OutGameItemShopCloseButton);
    }
    RegisterMethod("ItemShopCloseButton", &ShopController::ItemShopCloseButton);
    RegisterMethod("OutGameItemShopCloseButton", &ShopController::OutGameItemShopCloseButton);
    RegisterMethod("InGameShopPanelButton", &ShopController::InGameShopPanelButton);
    RegisterMethod("InGameShopCloseButton", &ShopController::InGameShopCloseButton);
    RegisterMethod("InGameShopMoreButton", &ShopController::InGameShopMoreButton);
    RegisterMethod("InGameShopOpened", &ShopController::InGameShopOpened);
    RegisterMethod("HideInGameShopPanel", &ShopController::HideInGameShopPanel);
    RegisterMethod("ShopPanelButton", &ShopController::ShopPanelButton);
}

void ShopController::Awake() {
    // The item controller is looked up on this component's own object and may be missing; each use
    // tests for that.
    items = Object().GetComponent<ItemController>();
    BindScene();
}

void ShopController::BindScene() {
    SceneRefs scene(GetEngine(), *this);
    for (int n = 1; n <= ITEM_COUNT; ++n) {
        // Item n lives at place n - 1 in all six arrays, the same shift the opening, buying and
        // closing methods make.
        const std::size_t i = std::size_t(n - 1);
        itemShopPanels[i] = scene.Object(Numbered("item", n, "ShopPanel"));
        itemShopCloseButtons[i] = scene.Object(Numbered("item", n, "ShopCloseButton"));
        itemShopPurchasePanels[i] = scene.Object(Numbered("purchaseSuccessPanel", n));
        outGameItemShopPanels[i] = scene.Object(Numbered("outGameItem", n, "ShopPanel"));
        outGameItemShopCloseButtons[i] = scene.Object(Numbered("outGameItem", n, "ShopCloseButton"));
        outGameItemShopPurchasePanels[i] = scene.Object(Numbered("outGameItem", n, "ShopPurchasePanel"));
    }
    PURRFALL_BIND_OBJECT(itemShopPanel);
    PURRFALL_BIND_OBJECT(outGameItemShopPanel);
    // The scene spells this name with a capital G, unlike the member, so it is written out.
    ingameCautionPanel = scene.Object("inGameCautionPanel");
    PURRFALL_BIND_OBJECT(outGameCautionPanel);
    outgameMinusCatFishText = scene.Get<Label>("outgameMinusCatFishText");
    ingameShopPanel = scene.Object("inGameShopPanel");
    PURRFALL_BIND_OBJECT(shopPanel);
    ingameShopPanel_Rect = scene.Get<RectTransform>("ingameShopInnerPanel");
    // These two lists are shown in turn: the shop opens with the second one visible, and
    // InGameShopMoreButton swaps them.
    foldItemPanels = {scene.Object("ingameShopItemPanel")};
    hideItemPanels = {scene.Object("ingameShopMorePanel")};
    PURRFALL_BIND_OBJECT(catfishPlusButton);
    PURRFALL_BIND_OBJECT(mainHeaderPanel);
    PURRFALL_BIND_OBJECT(playAgainPanel);
    pauseButton = scene.Get<Button>("pauseButton");
}

// Rows are items, columns the packs of 1, 5 and 10: item 2 in a pack of 5 costs 1200. An unknown
// item or pack size gives 0, which ItemBuy takes as "no such pack". The range check uses
// ITEM_COUNT while the table has four rows, so a further item needs its own row.
int ShopController::ItemPrice(int item, int quantity) {
    static constexpr int PRICES[4][3] = {
        {200, 800, 1500}, {300, 1200, 2250}, {200, 800, 1500}, {100, 400, 750}};
    if (item < 1 || item > ITEM_COUNT) return 0;
    const int pack = quantity == 1 ? 0 : quantity == 5 ? 1 : quantity == 10 ? 2 : -1;
    return pack < 0 ? 0 : PRICES[item - 1][pack];
}

// ---- the offers of one item

void ShopController::ParkShopPanel(const Ref<GameObject>& panel) {
    if (GameObject* p = panel.Get()) {
        // An opening animation may still be running; it has to stop first, or it would go on
        // scaling the panel after it was parked.
        TweenManager::Of(GetEngine()).Kill(p->Handle());
        // The small scale is the starting point of the next opening, which grows the panel from
        // 0.8 to 1.
        p->transform.localScale = SHOP_PANEL_PARKED;
        if (auto* rect = p->GetComponent<RectTransform>()) rect->SetAnchoredPosition(SHOP_PANEL_AWAY);
        p->SetActive(false);
    }
}

// The item must lie in 1 to ITEM_COUNT, as it picks the panels directly. Balls and the pause
// button are held here and released by CloseItemShopPanel or ItemShopCloseButton; gameStartCheck
// is not touched here, though closing can set it.
void ShopController::OpenItemShop(int item) {
    const std::size_t i = std::size_t(item - 1);
    Show(itemShopPanel, true);
    if (GameObject* panel = itemShopPanels[i].Get()) {
        panel->SetActive(true);
        if (auto* rect = panel->GetComponent<RectTransform>()) rect->SetAnchoredPosition({0, 0});
        TweenManager::Of(GetEngine()).Scale(*panel, {1, 1, 1}, 0.35f).SetEase(Ease::OutBack);
    }
    Show(itemShopCloseButtons[i], true);
    // A confirmation left from an earlier purchase has to go, since ItemBuy refuses while it is
    // shown.
    Show(itemShopPurchasePanels[i], false);
    if (Sound()) Sound()->PopSound(0.0f);
    Show(catfishPlusButton, false);
    Show(mainHeaderPanel, true);
    FreezeBalls(true);
    if (pauseButton) pauseButton->interactable = false;
}

// The same opening as in a game, with its own panels, but nothing to freeze and no header or pause
// button to switch. The item must again lie in 1 to ITEM_COUNT.
void ShopController::OpenOutGameItemShop(int item) {
    const std::size_t i = std::size_t(item - 1);
    Show(outGameItemShopPanel, true);
    if (GameObject* panel = outGameItemShopPanels[i].Get()) {
        panel->SetActive(true);
        if (auto* rect = panel->GetComponent<RectTransform>()) rect->SetAnchoredPosition({0, 0});
        TweenManager::Of(GetEngine()).Scale(*panel, {1, 1, 1}, 0.35f).SetEase(Ease::OutBack);
    }
    Show(outGameItemShopCloseButtons[i], true);
    Show(outGameItemShopPurchasePanels[i], false);
    if (Sound()) Sound()->PopSound(0.0f);
}

void ShopController::FreezeBalls(bool frozen) {
    if (items) items->FreezeBalls(frozen);
}

bool ShopController::ItemShopShown() const {
    return Shown(itemShopPanel);
}

// Takes the offers away without resuming play: unlike the closing methods it leaves the balls, the
// pause button and gameStartCheck as they are. With no offer open it does nothing, so the header
// is not switched needlessly.
void ShopController::InterruptItemShop() {
    if (!Shown(itemShopPanel)) return;
    for (const Ref<GameObject>& panel : itemShopPanels) ParkShopPanel(panel);
    Show(itemShopPanel, false);
    Show(catfishPlusButton, true);
    Show(mainHeaderPanel, false);
}

void ShopController::ResetForNewGame() {
    // A hold left from the last game would make the next closing of the in-game shop resume play
    // that this shop had not stopped.
    ingameShopHoldCheck = false;
}

void ShopController::InGameItemBuy(int item, int quantity) {
    ItemBuy(item, quantity, true);
}
void ShopController::OutGameItemBuy(int item, int quantity) {
    ItemBuy(item, quantity, false);
}

// Runs in a fixed order: price, state of the offer, coins, room in the count, save, wallet,
// display. Each test returns before anything has been charged.
void ShopController::ItemBuy(int item, int quantity, bool inGame) {
    const int price = ItemPrice(item, quantity);
    if (price <= 0) {
        Log::Error("No pack of " + std::to_string(quantity) + " of item " + std::to_string(item));
        return;
    }
    // A price above 0 has already proved that the item number is in range, so it can be used as an
    // index.
    const std::size_t i = std::size_t(item - 1);
    const Ref<GameObject>& offer = inGame ? itemShopPanels[i] : outGameItemShopPanels[i];
    const Ref<GameObject>& confirmation =
        inGame ? itemShopPurchasePanels[i] : outGameItemShopPurchasePanels[i];
    // One purchase per opening of the offer: a second tap lands on the confirmation.
    if (!Shown(offer) || Shown(confirmation)) return;
    if (wallet.coinNumber < price) {
        // Set before the caution is shown, because its text is made from this number: a price of
        // 800 with 650 coins leaves 150 missing.
        wallet.lackCoinNumber = price - wallet.coinNumber;
        ShowCaution(inGame);
        return;
    }
    int& count = wallet.Item(item);
    // A count that would pass INT_MAX is refused here; further on, the sum would overflow, and
    // clamping it would charge for items not received.
    if (count > INT_MAX - quantity) return;
    // The save comes first and gets the new totals. If it fails, the method returns with the
    // wallet and the panels unchanged.
    if (!WritePurchase("Item" + std::to_string(item) + "Number", wallet.coinNumber - price, count + quantity))
        return;
    // The resource controller changes the wallet and its labels together; without one the same
    // amounts are applied directly. Doing both would count the purchase twice.
    if (ResourceController* resources = ResourceController::instance) {
        resources->CoinManager(-price);
        resources->ItemManager(item, quantity);
    } else {
        wallet.coinNumber -= price;
        count += quantity;
    }
    Log::Info("Item bought: " + std::to_string(item) + " x" + std::to_string(quantity));
    if (Sound()) Sound()->SurpriseSound();
    // From here the offer is left through the confirmation; the next opening shows the close
    // button again.
    Show(inGame ? itemShopCloseButtons[i] : outGameItemShopCloseButtons[i], false);
    Show(confirmation, true);
    if (items) items->ItemStatusCheck();
}

// Both numbers are new totals, not differences. They go into one batch so that neither can be
// saved without the other, and the result tells whether the write succeeded.
bool ShopController::WritePurchase(const std::string& itemKey, int coins, int items) {
    SaveBatch batch;
    batch.WriteInt("CoinNumber", coins).WriteInt(itemKey, items);
    return SaveDataStore::Of(GetEngine()).WriteBatch(batch);
}

void ShopController::ShowCaution(bool inGame) {
    // Only the caution out of a game has a text to renew here; it is invalidated before its panel
    // appears.
    if (Label* text = outgameMinusCatFishText.Get(); text && !inGame) text->localized.Invalidate();
    Show(inGame ? ingameCautionPanel : outGameCautionPanel, true);
    if (Sound()) Sound()->WarningSound();
}

std::string ShopController::CautionPanelMinusCatFishTextModule() const {
    // The amount set by the last purchase that failed for lack of coins; it is not worked out
    // again when the wallet changes.
    return std::to_string(wallet.lackCoinNumber);
}

// ---- closing the offers in a game

void ShopController::ItemBuyFinish(int item, bool purchased) {
    // Closing parks the panel, so a second tap finds it hidden and does nothing. Without a
    // purchase, or without an item controller, play is resumed here; after a purchase that is left
    // to ItemButton.
    if (!Shown(itemShopPanels[std::size_t(item - 1)])) return;
    CloseItemShopPanel(item);
    // Bought: the item's button again, which now arms it (or answers with its refusal).
    if (purchased && items)
        items->ItemButton(item, true);
    else
        play.gameStartCheck = true;
}

// Undoes what OpenItemShop switched. It leaves gameStartCheck to ItemBuyFinish, which decides how
// play goes on.
void ShopController::CloseItemShopPanel(int item) {
    Show(catfishPlusButton, true);
    Show(mainHeaderPanel, false);
    ParkShopPanel(itemShopPanels[std::size_t(item - 1)]);
    Show(itemShopPanel, false);
    FreezeBalls(false);
    // Once the game is ending, the pause button stays off even though the offer is gone.
    if (pauseButton && !play.gameoverStartCheck) pauseButton->interactable = true;
    if (Sound()) Sound()->PopSound(0.0f);
}

// Needs no item number, as it parks every offer, open or not. It also sets gameStartCheck itself,
// where CloseItemShopPanel leaves that to its caller.
void ShopController::ItemShopCloseButton() {
    for (const Ref<GameObject>& panel : itemShopPanels) ParkShopPanel(panel);
    Show(itemShopPanel, false);
    FreezeBalls(false);
    if (pauseButton && !play.gameoverStartCheck) pauseButton->interactable = true;
    play.gameStartCheck = true;
}

// ---- closing the offers out of a game

void ShopController::OutGameItemShopCloseButton() {
    if (Sound()) Sound()->PopSound(0.0f);
    // The close is not told which item was open, so all the panels are parked; for those already
    // parked this changes nothing.
    for (const Ref<GameObject>& panel : outGameItemShopPanels) ParkShopPanel(panel);
    Show(outGameItemShopPanel, false);
}

// ---- the in-game shop

void ShopController::DockAdCoinBlock(const char* contentName, float scale) {
    // Both shops share a single advert block, so whichever shop opens takes it into its own
    // content and sets its size, 0.9 in a game and 1 outside. If the block or the content is
    // missing, it stays where it is.
    Engine& engine = GetEngine();
    GameObject* block = engine.FindByName("adCoinBlock");
    GameObject* content = engine.FindByName(contentName);
    if (!block || !content) return;
    if (block->Parent() != content) block->SetParent(content, false);
    if (auto* rect = block->GetComponent<RectTransform>()) rect->SetAnchoredPosition({0, 0});
    block->transform.localScale = {scale, scale, 1};
}

void ShopController::InGameShopPanelButton() {
    // The special offers of the short view: the coin advert, with today's count.
    DockAdCoinBlock("ingameSpecialItemContent", 0.9f);
    if (auto* rewards = Object().GetComponent<AdRewardController>()) rewards->ADCoinDailyRefresh();
    if (play.gameStartCheck && !play.gameoverStartCheck && !ingameShopHoldCheck) {
        // Opened from running play: the cats and the clocks wait behind the shop, as under an item's offer.
        ingameShopHoldCheck = true;
        play.gameStartCheck = false;
        FreezeBalls(true);
        if (pauseButton) pauseButton->interactable = false;
    }
    Show(ingameShopPanel, true);
    Show(ingameCautionPanel, false);
    // Each opening starts with the short view, whatever was shown when the shop was last closed.
    for (const Ref<GameObject>& o : foldItemPanels) Show(o, false);
    for (const Ref<GameObject>& o : hideItemPanels) Show(o, true);
    if (RectTransform* rect = ingameShopPanel_Rect.Get()) {
        // Stops a closing slide still under way, whose end would otherwise hide the panel that is
        // being opened.
        TweenManager::Of(GetEngine()).Kill(rect->Object().Handle());
        ui::AnchorMove(*rect, {0, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([this] { InGameShopOpened(); });
    }
    if (Sound()) Sound()->PanelDropSound(0.0f);
}

// Runs when the slide in has ended. With the play-again panel up, the header and the plus button
// are left to that panel.
void ShopController::InGameShopOpened() {
    if (Shown(playAgainPanel)) return;
    Show(catfishPlusButton, false);
    Show(mainHeaderPanel, true);
}

void ShopController::InGameShopMoreButton() {
    for (const Ref<GameObject>& o : foldItemPanels) Show(o, true);
    for (const Ref<GameObject>& o : hideItemPanels) Show(o, false);
}

void ShopController::InGameShopCloseButton() {
    // With an item's offer still open beneath, the header stays as the offer needs it, and closing
    // the offer is left to deal with it.
    if (!Shown(itemShopPanel)) {
        if (Shown(playAgainPanel)) {
            Object().CallMethod("OpenPlayAgainPanel");
        } else {
            Show(catfishPlusButton, true);
            Show(mainHeaderPanel, false);
        }
    }
    if (ingameShopHoldCheck) {
        // Cleared even when play is not resumed below, because the hold then belongs to the offer
        // or to the end of the game.
        ingameShopHoldCheck = false;
        // Play goes on unless something else holds it now (an item's offer resumes it itself).
        if (!play.gameoverStartCheck && !Shown(itemShopPanel)) {
            FreezeBalls(false);
            if (pauseButton) pauseButton->interactable = true;
            play.gameStartCheck = true;
        }
    }
    if (RectTransform* rect = ingameShopPanel_Rect.Get()) {
        // Stops an opening slide still running, so that its end cannot switch the header after the
        // shop was closed.
        TweenManager::Of(GetEngine()).Kill(rect->Object().Handle());
        // The panel is hidden only when the slide out has ended; hiding it at once would cut the
        // movement off.
        ui::AnchorMove(*rect, INGAME_SHOP_PARKED, 0.35f).SetEase(Ease::InBack).OnComplete([this] {
            HideInGameShopPanel();
        });
    }
    if (Sound()) Sound()->PanelDropSound(0.0f);
}

void ShopController::HideInGameShopPanel() {
    Show(ingameShopPanel, false);
}

// ---- the shop out of a game

void ShopController::ShopPanelButton() {
    // The connection for the coin advert, and its daily count (this also runs at local midnight).
    if (TimeController::instance) TimeController::instance->ConnectionManuallyCheck();
    // The block is docked and its count refreshed before the panel is looked up, so the daily
    // reset works even when the shop panel is missing.
    DockAdCoinBlock("specialItemContent", 1.0f);
    if (auto* rewards = Object().GetComponent<AdRewardController>()) rewards->ADCoinDailyRefresh();
    GameObject* panel = shopPanel.Get();
    if (!panel) return;
    // The shop's blocks come in one after another from the top.
    GameObject* content = panel->FindDescendant("shopContentPanel");
    if (!content) return;
    TweenManager& tweens = TweenManager::Of(GetEngine());
    // Counts only the active blocks, so hidden ones leave no gap in the rhythm: the third visible
    // block starts after 0.30 s and its sound follows at 0.35 s.
    int k = 0;
    for (ObjectHandle h : content->Children()) {
        GameObject* block = GetEngine().Get(h);
        if (!block || !block->ActiveSelf()) continue;
        // A second opening during the animation starts each block afresh instead of leaving two
        // animations on one scale.
        tweens.Kill(h);
        block->transform.localScale = {0.8f, 0.8f, 1};
        tweens.Scale(*block, {1, 1, 1}, 0.5f).SetEase(Ease::OutBack).SetDelay(0.15f * float(k));
        if (Sound()) Sound()->PopSound(0.15f * float(k) + 0.05f);
        ++k;
    }
}

}  // namespace purrfall

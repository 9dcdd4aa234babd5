// The item shop, a component of the game's controller object: packs of 1, 5 or 10 of an item for coins,
// from an item's offer inside a game (opened by an item tapped at count 0) or from the shop out of a game;
// the caution naming the coins that are missing; the in-game shop that slides in over the play screen;
// and the opening of the shop's blocks.
//
// Its buttons answer the scene's names: "Item1BuyButton" .. "Item4BuyButton" (the pack),
// "Item1BuyFinishButton"
// .. (bought or not), "ItemShopCloseButton", "OutGameItem1Button" .., "OutGameItem1BuyButton" ..,
// "OutGameItem1BuyFinishButton" .., "OutGameItemShopCloseButton", "InGameShopPanelButton",
// "InGameShopCloseButton", "InGameShopMoreButton", "InGameShopOpened", "HideInGameShopPanel",
// "ShopPanelButton".
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/GameState.h"

namespace purrfall {

class Button;
class GameData;
class ItemController;
class Label;
class RectTransform;

class ShopController : public Component {
public:
    static constexpr int ITEM_COUNT = Wallet::ITEM_COUNT;

    explicit ShopController(GameData& data);

    // The shops: in a game (itemShopPanel, item1ShopPanel ..) and out of it (outGameItemShopPanel, ..), by
    // item index. In a game the shop, the caution and the confirmations are the objects "inGameShopPanel",
    // "inGameCautionPanel" and "purchaseSuccessPanel1" .. "purchaseSuccessPanel4", as the back key knows
    // them.
    Ref<GameObject> itemShopPanel, outGameItemShopPanel, ingameCautionPanel, outGameCautionPanel;
    std::array<Ref<GameObject>, ITEM_COUNT> itemShopPanels, itemShopCloseButtons, itemShopPurchasePanels;
    std::array<Ref<GameObject>, ITEM_COUNT> outGameItemShopPanels, outGameItemShopCloseButtons,
        outGameItemShopPurchasePanels;
    Ref<GameObject> ingameShopPanel, shopPanel;
    // The caution's text out of a game (the decoration panel shows the same caution).
    Ref<Label> outgameMinusCatFishText;
    Ref<RectTransform> ingameShopPanel_Rect;
    std::vector<Ref<GameObject>> foldItemPanels, hideItemPanels;
    // The play screen's parts an offer hides or locks.
    Ref<GameObject> catfishPlusButton, mainHeaderPanel, playAgainPanel;
    Ref<Button> pauseButton;
    // The in-game shop was opened from running play (its "+"): play waits behind it until it closes.
    bool ingameShopHoldCheck = false;

    // ---- the item offers
    void OpenItemShop(int item);
    void OpenOutGameItemShop(int item);
    // A pack of quantity of the item, in a game or out of it.
    void InGameItemBuy(int item, int quantity);
    void OutGameItemBuy(int item, int quantity);
    // The offer in a game closes; bought, the item's button is pressed again.
    void ItemBuyFinish(int item, bool purchased);
    void ItemShopCloseButton();
    void OutGameItemShopCloseButton();
    bool ItemShopShown() const;
    // A game ends or starts while an item's offer is open: it goes, and the header with it.
    void InterruptItemShop();
    void ResetForNewGame();

    // ---- the in-game shop and the shop out of a game
    void InGameShopPanelButton();
    void InGameShopCloseButton();
    void InGameShopMoreButton();
    void InGameShopOpened();
    void HideInGameShopPanel();
    void ShopPanelButton();
    // The coin advert block is one object shared by the two shops: it moves into the shop that opens.
    void DockAdCoinBlock(const char* contentName, float scale);

    // The caution labels' completion of "{[Minus_CatFish]}": the coins the last refused purchase lacked.
    std::string CautionPanelMinusCatFishTextModule() const;
    // The price of a pack of an item (1..4) of 1, 5 or 10; 0 for anything else.
    static int ItemPrice(int item, int quantity);

protected:
    void Awake() override;

private:
    void RegisterMethods();
    void BindScene();
    void ItemBuy(int item, int quantity, bool inGame);
    void CloseItemShopPanel(int item);
    void ParkShopPanel(const Ref<GameObject>& panel);
    void ShowCaution(bool inGame);
    void FreezeBalls(bool frozen);
    // Writes the coins and one item's count as one change of the save file: both or neither. False when
    // the storage was full (the notice shows).
    bool WritePurchase(const std::string& itemKey, int coins, int items);

    Wallet& wallet;
    PlayState& play;
    ItemController* items = nullptr;
};

}  // namespace purrfall

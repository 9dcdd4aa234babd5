// The wallet's counters: the one way the coins and the four item counts of the wallet (GameData, on the
// game's controller object) change, each change together with its display (the header coin label counts to
// the new value; every label of an item shows its count, "99+" from 100, and "+" on the button badge at 0).
// It also keeps the item buttons' colour sets and the grey set of an unusable item. The counters never
// save: the caller writes the changed key right after.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "game/GameState.h"
#include "game/ResourcesLink.h"
#include "tween/Tween.h"
#include "ui/Button.h"

namespace purrfall {

class GameData;
class Label;

class ResourceController : public Component, public SingleInstance<ResourceController>, public ResourcesLink {
public:
    static constexpr int ITEM_COUNT = Wallet::ITEM_COUNT;

    // What the scene gives: the preview pictures by level index, and for each item (index item - 1) the
    // names of every label that shows its count (the first is the badge on the item button).
    struct Setup {
        std::vector<std::string> catBallImage_Default;
        std::array<std::vector<std::string>, ITEM_COUNT> itemLabels;
        std::array<std::string, ITEM_COUNT> itemButtons{"item1Button", "item2Button", "item3Button",
                                                        "item4Button"};
    };

    explicit ResourceController(Setup setup);

    std::vector<std::string> catBallImage_Default;
    Ref<GameObject> coinText;
    Ref<Label> coinText_Text;
    // By item index (item - 1): the button of the item bar, its own colours and its count labels.
    std::array<Ref<Button>, ITEM_COUNT> itemButtons;
    std::array<ColorBlock, ITEM_COUNT> itemButtonColors;
    std::array<std::vector<Ref<Label>>, ITEM_COUNT> itemButtonTexts;
    ColorBlock offButtonColors;

    void CoinManager(int delta);
    // The count of item 1..4 changes by delta ("Item1Manager" .. "Item4Manager" are the scene's names).
    void ItemManager(int item, int delta);
    // The button of item 1..4 in its own colours, or in the grey of an item that cannot be used now.
    void ItemButtonOn(int item, bool on);
    void ItemAllButtonON();
    // Whether the button of item 1..4 wears the grey now.
    bool ItemButtonGrey(int item) const;

    // What the core asks of the counters (game/ResourcesLink.h).
    void AddCoins(int delta) override { CoinManager(delta); }
    void ItemButtonsOn() override { ItemAllButtonON(); }
    std::string BallPreviewPicture(int levelIndex) const override;

    // The text an item label shows for a count: the badge (first label) and every other label.
    // The wallet's arithmetic: count + delta held to 0..INT_MAX, so a balance never wraps or goes below 0.
    static int WalletAdd(int count, int delta);
    static std::string ItemBadgeText(int count);
    static std::string ItemLabelText(int count);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void UpdateCoinText(float value);

    Setup setup;
    // The wallet these counters change: the game's controller object's shared data.
    Ref<GameData> data;
    Tween coinCount;
};

}  // namespace purrfall

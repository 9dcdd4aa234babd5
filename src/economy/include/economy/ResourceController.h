// The wallet's counters: the one way the coins and the four item counts on the controller change, each
// change together with its display (the header coin label counts to the new value; every label of an
// item shows its count, "99+" from 100, and "+" on the button badge at 0). It also keeps the item
// buttons' colour sets and the grey set of an unusable item. The counters never save: the caller writes
// the changed key right after.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "tween/Tween.h"
#include "ui/Button.h"

namespace purrfall {

class Label;

class ResourceController : public Component, public SingleInstance<ResourceController> {
public:
    // What the scene gives: the preview pictures by level index, and for each item the names of every
    // label that shows its count (the first is the badge on the item button).
    struct Setup {
        std::vector<std::string> catBallImage_Default;
        std::array<std::vector<std::string>, 4> itemLabels;
        std::array<std::string, 4> itemButtons{"item1Button", "item2Button", "item3Button", "item4Button"};
    };

    explicit ResourceController(Setup setup);

    std::vector<std::string> catBallImage_Default;
    Ref<GameObject> coinText;
    Ref<Label> coinText_Text;
    ColorBlock item1ButtonColors, item2ButtonColors, item3ButtonColors, item4ButtonColors;
    ColorBlock offButtonColors;
    Ref<Button> item1Button, item2Button, item3Button, item4Button;
    std::vector<Ref<Label>> item1Button_Text, item2Button_Text, item3Button_Text, item4Button_Text;

    void CoinManager(int delta);
    // The count of item 1..4 changes by delta (Item1Manager .. Item4Manager are the scene's names for it).
    void ItemManager(int item, int delta);
    void Item1Manager(int delta);
    void Item2Manager(int delta);
    void Item3Manager(int delta);
    void Item4Manager(int delta);
    void Item1ButtonON();
    void Item2ButtonON();
    void Item3ButtonON();
    void Item1ButtonOFF();
    void Item2ButtonOFF();
    void Item3ButtonOFF();
    void Item4ButtonOFF();
    void ItemAllButtonON();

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
    void ApplyItemDelta(int& count, std::vector<Ref<Label>>& labels, int delta);
    void UpdateCoinText(float value);

    Setup setup;
    Tween coinCount;
};

}  // namespace purrfall

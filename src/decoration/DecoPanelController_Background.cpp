// The background side of the decoration panel: the no-background entry, the eleven colours (and the ten
// pictures, which stay in the data but are not offered), marking, buying, choosing and unchoosing.
#include <string>

#include "DecoPanelTint.h"
#include "decoration/DecoPanelController.h"
#include "decoration/DecorationWrite.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "game/GameControllerObject.h"
#include "game/GameData.h"
#include "game/SceneRefs.h"
#include "shared/AnalyticsController.h"
#include "tween/Tween.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"

namespace purrfall {

namespace {
using deco::IsWhite;
using deco::Tint;

// A null object is skipped, so a widget the scene lookup did not find can be passed straight in.
void Show(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

// The entry a background code names: colour (picture = false) or picture and its index; none otherwise.
struct Entry {
    // Stays false for 0, the code for no background, and for a code outside both ranges; test it
    // before using index.
    bool valid = false;
    bool picture = false;
    int index = 0;
};
// Colours sit at 100 plus their index and pictures at 200 plus theirs, so 103 gives colour 3 and
// 204 gives picture 4. Both upper bounds are the entry counts, so a valid index is below its
// count. BACKGROUND_COLOR_COUNT has to stay at 100 or less, or the two ranges would overlap and a
// picture code would be read as a colour.
Entry EntryOf(int code) {
    if (code >= 100 && code < 100 + Decorations::BACKGROUND_COLOR_COUNT) return {true, false, code - 100};
    if (code >= 200 && code < 200 + Decorations::BACKGROUND_COUNT) return {true, true, code - 200};
    return {};
}
}  // namespace

// Fills the parallel lists that marking, resetting and tapping index by entry number. The lists
// are appended to, not cleared, so a second call would double them; Awake runs it once.
void DecoPanelController::BindBackgroundSide() {
    SceneRefs scene(GetEngine(), *this);
    backgroundNullButton = scene.Object("backgroundNullButton");
    backgroundNullCheckImage = scene.Object("backgroundNullCheckImage");
    backgroundNullPrice = scene.Object("backgroundNullPrice");
    struct Side {
        const char* name;
        int count;
        std::vector<Ref<GameObject>>* item;
        std::vector<Ref<GameObject>>* button;
        std::vector<Ref<GameObject>>* check;
        std::vector<Ref<GameObject>>* price;
        std::vector<Ref<GameObject>>* cancel;
        std::vector<Ref<RectTransform>>* buttonRect;
        std::vector<Ref<RectTransform>>* cancelRect;
    };
    const Side sides[] = {
        {"BackgroundColorImage", Decorations::BACKGROUND_COLOR_COUNT, &backgroundColorItem,
         &backgroundColorItemButton, &backgroundColorCheckImage, &backgroundColorPrice,
         &backgroundColorCancel, &backgroundColorItemButton_Rect, &backgroundColorCancel_Rect},
        {"BackgroundImage", Decorations::BACKGROUND_COUNT, &backgroundItem, &backgroundItemButton,
         &backgroundCheckImage, &backgroundPrice, &backgroundCancel, &backgroundItemButton_Rect,
         &backgroundCancel_Rect},
    };
    for (const Side& side : sides) {
        // Each pass pushes exactly one element on all seven lists, a null reference where a widget
        // is absent. That keeps position i the same entry everywhere: BackgroundColorImage3 fills
        // index 3 of every colour list even if its CancelButton is missing.
        for (int i = 0; i < side.count; ++i) {
            Ref<GameObject> item = scene.Object(side.name + std::to_string(i));
            side.item->push_back(item);
            side.button->push_back(Ref<GameObject>(item ? item->FindChild("ItemButton") : nullptr));
            side.check->push_back(Ref<GameObject>(item ? item->FindChild("ItemButton/CheckImage") : nullptr));
            side.price->push_back(Ref<GameObject>(item ? item->FindChild("ItemButton/PricePanel") : nullptr));
            side.cancel->push_back(Ref<GameObject>(item ? item->FindChild("CancelButton") : nullptr));
            side.buttonRect->push_back(scene.Child<RectTransform>(item.Get(), "ItemButton"));
            side.cancelRect->push_back(scene.Child<RectTransform>(item.Get(), "CancelButton"));
        }
    }
    // The list offers the colours; the pictures stay in the data (a loaded save may hold one).
    for (auto& item : backgroundItem)
        if (item) item->SetActive(false);
}

// Paints an entry from its stored value: 0 is not owned and shows the price, 1 is owned and shows
// the check, 2 is owned and chosen and also gets the highlight.
void DecoPanelController::MarkBackgroundEntry(GameObject* button, GameObject* check, GameObject* price,
                                              int value) {
    Tint(button, value == 2 ? HIGHLIGHT : WHITE);
    Show(check, value != 0);
    Show(price, value == 0);
}

// Repaints both sides from the live data and drops the mark of a pending purchase. An unowned
// entry marked by a first tap turns white again, so its next tap counts as a first one.
void DecoPanelController::ResetBackgroundPanel() {
    GameData* game = Data();
    if (!game) return;
    Tint(backgroundNullButton.Get(), panelBackgroundPickNumber == 0 ? HIGHLIGHT : WHITE);
    Show(backgroundNullCheckImage.Get(), true);
    Show(backgroundNullPrice.Get(), false);
    TweenManager& tweens = TweenManager::Of(GetEngine());
    struct Side {
        const std::vector<int>& data;
        int base;
        std::vector<Ref<GameObject>>& button;
        std::vector<Ref<GameObject>>& check;
        std::vector<Ref<GameObject>>& price;
        std::vector<Ref<GameObject>>& cancel;
    };
    const Side sides[] = {
        {game->decorations.backgroundColorData, 100, backgroundColorItemButton, backgroundColorCheckImage,
         backgroundColorPrice, backgroundColorCancel},
        {game->decorations.backgroundData, 200, backgroundItemButton, backgroundCheckImage, backgroundPrice,
         backgroundCancel},
    };
    for (const Side& side : sides) {
        // Stops at the shorter of the two lists, as the data may hold fewer entries than there are
        // buttons.
        for (std::size_t i = 0; i < side.button.size() && i < side.data.size(); ++i) {
            const int value = side.data[i];
            MarkBackgroundEntry(side.button[i].Get(), side.check[i].Get(), side.price[i].Get(), value);
            // Rebuilds the pick from the data: colour 3 at value 2 gives 103. If no entry holds 2,
            // the pick keeps its value.
            if (value == 2) panelBackgroundPickNumber = side.base + int(i);
        }
        // Goes over all buttons, including those without data. The tween is killed before the
        // scale is set back, since one still running could write the scale again.
        for (std::size_t i = 0; i < side.button.size(); ++i) {
            if (GameObject* button = side.button[i].Get()) {
                tweens.Kill(button->Handle());
                button->transform.localScale = {1, 1, 1};
            }
            Show(side.cancel[i].Get(), false);
        }
    }
}

void DecoPanelController::BackgroundColorButton(int i) {
    BackgroundTap(false, i);
}

void DecoPanelController::BackgroundButton(int i) {
    BackgroundTap(true, i);
}

// Handles a tap by the entry's stored value. An unowned entry needs two taps, the first to mark
// and the second to buy; an owned one is chosen at once; the chosen one is unchosen, leaving no
// background.
void DecoPanelController::BackgroundTap(bool picture, int i) {
    GameData* game = Data();
    if (!game) return;
    std::vector<int>& data =
        picture ? game->decorations.backgroundData : game->decorations.backgroundColorData;
    if (i < 0 || i >= int(data.size())) return;
    const int price = picture ? BACKGROUND_PRICE : BACKGROUND_COLOR_PRICE;
    const int code = (picture ? 200 : 100) + i;
    std::vector<Ref<GameObject>>& buttons = picture ? backgroundItemButton : backgroundColorItemButton;
    std::vector<Ref<GameObject>>& cancels = picture ? backgroundCancel : backgroundColorCancel;
    GameObject* button = i < int(buttons.size()) ? buttons[std::size_t(i)].Get() : nullptr;

    // The change, worked out on copies: a purchase reaches the disk whole or not at all.
    std::vector<int> colours = game->decorations.backgroundColorData;
    std::vector<int> pictures = game->decorations.backgroundData;
    // Points at the copy holding the tapped entry, while data still refers to the live list, so
    // the switch reads the value from before the tap.
    std::vector<int>& entries = picture ? pictures : colours;
    int pick = panelBackgroundPickNumber;
    // Puts the old choice back to owned. It reads pick by reference, so it must run before pick
    // takes the new code; afterwards it would unchoose the entry just chosen.
    auto unchooseOld = [&] {
        const Entry old = EntryOf(pick);
        if (old.valid) (old.picture ? pictures : colours)[std::size_t(old.index)] = 1;
    };
    DecorationWrite change;
    bool purchase = false;
    switch (data[std::size_t(i)]) {
        case 0:
            // The button's tint is the memory of the first tap. A missing button, or one without
            // an image, always tests white and so never gets as far as buying.
            if (IsWhite(button)) {
                // The first tap only marks the entry for purchase.
                ResetBackgroundPanel();
                // Comes after the reset, which would paint this unowned entry white again and lose
                // the mark.
                Tint(button, HIGHLIGHT);
                Pulse(button);
                PopCancel(i < int(cancels.size()) ? cancels[std::size_t(i)].Get() : nullptr);
                return;
            }
            // Having exactly the price is enough and leaves 0 coins.
            if (game->wallet.coinNumber < price) {
                ShowCaution(price);
                return;
            }
            purchase = true;
            change.coinNumber = game->wallet.coinNumber - price;
            unchooseOld();
            entries[std::size_t(i)] = 2;
            pick = code;
            break;
        case 1:
            unchooseOld();
            entries[std::size_t(i)] = 2;
            pick = code;
            break;
        // Reached by the chosen entry, value 2: it stays owned at 1, and pick 0 means no
        // background.
        default:
            entries[std::size_t(i)] = 1;
            pick = 0;
            break;
    }
    change.backgroundPickNumber = pick;
    change.backgroundColorData = colours;
    change.backgroundData = pictures;
    if (purchase) {
        // Saved before anything live changes: on failure the coins, the lists and the pick are as
        // they were, and the entry is still marked, so another tap tries again.
        if (!Save(change)) return;
        AddCoins(-price);
    }
    game->decorations.backgroundColorData = colours;
    game->decorations.backgroundData = pictures;
    panelBackgroundPickNumber = pick;
    game->decorations.backgroundPickNumber = pick;
    if (purchase && AnalyticsController::instance)
        AnalyticsController::instance->DecoBackgroundBuyCount(code);
    // A change of choice costs nothing, so it is applied in memory first and kept there whatever
    // Save returns.
    if (!purchase) Save(change);
    ResetBackgroundPanel();
}

// Returns to no background by editing the live lists directly. With pick 103, colour 3 goes from 2
// to 1, so it stays owned. With pick 0 no entry changes, but the state is still saved and
// repainted.
void DecoPanelController::BackgroundNullButton() {
    GameData* game = Data();
    if (!game) return;
    const Entry old = EntryOf(panelBackgroundPickNumber);
    if (old.valid) {
        std::vector<int>& data =
            old.picture ? game->decorations.backgroundData : game->decorations.backgroundColorData;
        // The code is checked against the entry count only, so a shorter data list needs this test
        // as well.
        if (old.index < int(data.size())) data[std::size_t(old.index)] = 1;
    }
    // Must be 0 before the reset below, which highlights the no-background button on that value.
    panelBackgroundPickNumber = 0;
    game->decorations.backgroundPickNumber = 0;
    DecorationWrite change;
    change.backgroundPickNumber = 0;
    change.backgroundColorData = game->decorations.backgroundColorData;
    change.backgroundData = game->decorations.backgroundData;
    Save(change);
    ResetBackgroundPanel();
}

}  // namespace purrfall

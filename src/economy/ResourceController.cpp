/*
 * Changes the coin and item counts in the shared wallet and keeps the labels that show them in
 * step. A change arrives as a signed delta, goes through WalletAdd and is stored at once; coins
 * are then seen counting for half a second, items change their text directly. Awake finds the game
 * data, labels and buttons, and Start, which needs them, saves the button colours and writes the
 * first texts. Those saved colours let an item's button be greyed and restored. Item numbers start
 * at 1, array places at 0.
 */
#include "economy/ResourceController.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/GameObject.h"
#include "game/GameControllerObject.h"
#include "game/GameData.h"
#include "game/SceneRefs.h"
#include "ui/Label.h"

namespace purrfall {

namespace {
const Color OFF_GREY{0.5f, 0.5f, 0.5f, 1.0f};

void Recolour(const Ref<Button>& button, const ColorBlock& colours) {
    if (Button* b = button.Get()) b->colors = colours;
}
}  // namespace

ResourceController::ResourceController(Setup s) : setup(std::move(s)) {
    RegisterMethod("CoinManager", &ResourceController::CoinManager);
    // Each ItemNManager name carries its item number, so a caller by name passes the delta alone.
    for (int item = 1; item <= ITEM_COUNT; ++item)
        RegisterMethod("Item" + std::to_string(item) + "Manager", &ResourceController::ItemManager, item);
    RegisterMethod("ItemAllButtonON", &ResourceController::ItemAllButtonON);
}

void ResourceController::Awake() {
    if (!ClaimInstance(*this)) return;
    if (GameObject* game = GameControllerObject(GetEngine()))
        data = Ref<GameData>(game->GetComponent<GameData>());
    catBallImage_Default = setup.catBallImage_Default;
    SceneRefs scene(GetEngine(), *this);
    coinText = scene.Object("headerCoinText");
    coinText_Text = scene.Get<Label>("headerCoinText");
    Engine& engine = GetEngine();
    // The item bar arrives with the play screen; until a scene has it the counters still count.
    for (std::size_t i = 0; i < ITEM_COUNT; ++i) {
        // A button that is not found leaves an empty Ref in its place, so the array still lines up
        // with the item numbers.
        GameObject* o = engine.FindByName(setup.itemButtons[i]);
        itemButtons[i] = Ref<Button>(o ? o->GetComponent<Button>() : nullptr);
        for (const std::string& name : setup.itemLabels[i])
            itemButtonTexts[i].push_back(scene.Get<Label>(name));
    }
}

void ResourceController::OnDestroy() {
    ReleaseInstance(*this);
}

void ResourceController::Start() {
    // These are the colours ItemButtonOn puts back, so they have to be read before the first
    // button is greyed.
    for (std::size_t i = 0; i < ITEM_COUNT; ++i)
        if (Button* b = itemButtons[i].Get()) itemButtonColors[i] = b->colors;
    // A delta of 0 changes no count within range but writes the stored values into the labels.
    CoinManager(0);
    for (int item = 1; item <= ITEM_COUNT; ++item) ItemManager(item, 0);
    // The grey set is a copy of item 1's colours with four states replaced; whatever else the
    // block holds stays as item 1 has it.
    offButtonColors = itemButtonColors[0];
    offButtonColors.normalColor = offButtonColors.highlightedColor = offButtonColors.pressedColor =
        offButtonColors.selectedColor = OFF_GREY;
}

void ResourceController::UpdateCoinText(float value) {
    if (Label* label = coinText_Text.Get())
        label->text = std::to_string(static_cast<long long>(std::trunc(value)));
}

void ResourceController::CoinManager(int delta) {
    GameData* shared = data.Get();
    if (!shared) return;
    int& coins = shared->wallet.coinNumber;
    // A count already running stops where it is; the new one counts from the stored value.
    coinCount.Kill();
    // The end of the count is the clamped result, not coins + delta: with 30 coins and a delta of
    // -50 it runs from 30 to 0.
    const int after = WalletAdd(coins, delta);
    const float from = float(coins);
    const float to = float(after);
    coinCount = TweenManager::Of(GetEngine())
                    .Value(
                        from, to, 0.5f, [this](float v) { UpdateCoinText(v); }, coinText.Handle())
                    .SetEase(Ease::OutQuad);
    // Stored without waiting for the count, which works on its own copies of both ends. A second
    // change during the animation therefore starts from the true total.
    coins = after;
}

// The sum is made in 64 bits, so it cannot overflow before the clamp: INT_MAX plus 1 stays
// INT_MAX, and 3 minus 5 gives 0.
int ResourceController::WalletAdd(int count, int delta) {
    const long long sum = static_cast<long long>(count) + delta;
    return static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX));
}

std::string ResourceController::ItemBadgeText(int count) {
    return count == 0 ? "+" : ItemLabelText(count);
}

std::string ResourceController::ItemLabelText(int count) {
    // 99 is shown as it is, 100 and above as "99+"; the stored count is not limited by this.
    return count >= 100 ? "99+" : std::to_string(count);
}

void ResourceController::ItemManager(int item, int delta) {
    GameData* shared = data.Get();
    if (item < 1 || item > ITEM_COUNT || !shared) return;
    int& count = shared->wallet.Item(item);
    count = WalletAdd(count, delta);
    const std::vector<Ref<Label>>& labels = itemButtonTexts[std::size_t(item - 1)];
    // The first label named for an item is the badge on its button, which shows "+" at 0; the
    // others show the plain number.
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (Label* label = labels[i].Get())
            label->text = i == 0 ? ItemBadgeText(count) : ItemLabelText(count);
}

void ResourceController::ItemButtonOn(int item, bool on) {
    if (item < 1 || item > ITEM_COUNT) return;
    const std::size_t i = std::size_t(item - 1);
    Recolour(itemButtons[i], on ? itemButtonColors[i] : offButtonColors);
}

bool ResourceController::ItemButtonGrey(int item) const {
    if (item < 1 || item > ITEM_COUNT) return false;
    const Button* b = itemButtons[std::size_t(item - 1)].Get();
    // Only the normal colour is compared, so a button whose own normal colour equalled the grey
    // would count as grey too.
    return b && b->colors.normalColor == offButtonColors.normalColor;
}

std::string ResourceController::BallPreviewPicture(int levelIndex) const {
    // A level without a picture gives an empty string instead of reading past the list.
    if (levelIndex < 0 || levelIndex >= int(catBallImage_Default.size())) return {};
    return catBallImage_Default[std::size_t(levelIndex)];
}

void ResourceController::ItemAllButtonON() {
    for (int item = 1; item <= ITEM_COUNT; ++item) ItemButtonOn(item, true);
}

}  // namespace purrfall

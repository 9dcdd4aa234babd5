#include "economy/ResourceController.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/GameObject.h"
#include "game/MainController.h"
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
    RegisterMethod("Item1Manager", &ResourceController::Item1Manager);
    RegisterMethod("Item2Manager", &ResourceController::Item2Manager);
    RegisterMethod("Item3Manager", &ResourceController::Item3Manager);
    RegisterMethod("Item4Manager", &ResourceController::Item4Manager);
    RegisterMethod("ItemAllButtonON", &ResourceController::ItemAllButtonON);
}

void ResourceController::Awake() {
    if (!ClaimInstance(*this)) return;
    catBallImage_Default = setup.catBallImage_Default;
    SceneRefs scene(GetEngine(), *this);
    coinText = scene.Object("headerCoinText");
    coinText_Text = scene.Get<Label>("headerCoinText");
    Engine& engine = GetEngine();
    // The item bar arrives with the play screen; until a scene has it the counters still count.
    auto button = [&](const std::string& name) {
        GameObject* o = engine.FindByName(name);
        return Ref<Button>(o ? o->GetComponent<Button>() : nullptr);
    };
    item1Button = button(setup.itemButtons[0]);
    item2Button = button(setup.itemButtons[1]);
    item3Button = button(setup.itemButtons[2]);
    item4Button = button(setup.itemButtons[3]);
    std::vector<Ref<Label>>* labels[] = {&item1Button_Text, &item2Button_Text, &item3Button_Text,
                                         &item4Button_Text};
    for (int i = 0; i < 4; ++i)
        for (const std::string& name : setup.itemLabels[std::size_t(i)])
            labels[i]->push_back(scene.Get<Label>(name));
}

void ResourceController::OnDestroy() {
    ReleaseInstance(*this);
}

void ResourceController::Start() {
    ColorBlock* colours[] = {&item1ButtonColors, &item2ButtonColors, &item3ButtonColors, &item4ButtonColors};
    const Ref<Button>* buttons[] = {&item1Button, &item2Button, &item3Button, &item4Button};
    for (int i = 0; i < 4; ++i)
        if (Button* b = buttons[i]->Get()) *colours[i] = b->colors;
    CoinManager(0);
    Item1Manager(0);
    Item2Manager(0);
    Item3Manager(0);
    Item4Manager(0);
    offButtonColors = item1ButtonColors;
    offButtonColors.normalColor = offButtonColors.highlightedColor = offButtonColors.pressedColor =
        offButtonColors.selectedColor = OFF_GREY;
}

void ResourceController::UpdateCoinText(float value) {
    if (Label* label = coinText_Text.Get())
        label->text = std::to_string(static_cast<long long>(std::trunc(value)));
}

void ResourceController::CoinManager(int delta) {
    MainController* controller = MainController::instance;
    if (!controller) return;
    // A count already running stops where it is; the new one counts from the stored value.
    coinCount.Kill();
    const int after = WalletAdd(controller->wallet.coinNumber, delta);
    const float from = float(controller->wallet.coinNumber);
    const float to = float(after);
    coinCount = TweenManager::Of(GetEngine())
                    .Value(
                        from, to, 0.5f, [this](float v) { UpdateCoinText(v); }, coinText.Handle())
                    .SetEase(Ease::OutQuad);
    controller->wallet.coinNumber = after;
}

int ResourceController::WalletAdd(int count, int delta) {
    const long long sum = static_cast<long long>(count) + delta;
    return static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX));
}

std::string ResourceController::ItemBadgeText(int count) {
    return count == 0 ? "+" : ItemLabelText(count);
}

std::string ResourceController::ItemLabelText(int count) {
    return count >= 100 ? "99+" : std::to_string(count);
}

void ResourceController::ApplyItemDelta(int& count, std::vector<Ref<Label>>& labels, int delta) {
    count = WalletAdd(count, delta);
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (Label* label = labels[i].Get())
            label->text = i == 0 ? ItemBadgeText(count) : ItemLabelText(count);
}

void ResourceController::ItemManager(int item, int delta) {
    static const std::array<std::vector<Ref<Label>> ResourceController::*, 4> labels{
        &ResourceController::item1Button_Text, &ResourceController::item2Button_Text,
        &ResourceController::item3Button_Text, &ResourceController::item4Button_Text};
    if (item < 1 || item > Wallet::ITEM_COUNT) return;
    if (auto* c = MainController::instance)
        ApplyItemDelta(c->wallet.Item(item), this->*labels[std::size_t(item - 1)], delta);
}
void ResourceController::Item1Manager(int delta) {
    ItemManager(1, delta);
}
void ResourceController::Item2Manager(int delta) {
    ItemManager(2, delta);
}
void ResourceController::Item3Manager(int delta) {
    ItemManager(3, delta);
}
void ResourceController::Item4Manager(int delta) {
    ItemManager(4, delta);
}

void ResourceController::Item1ButtonON() {
    Recolour(item1Button, item1ButtonColors);
}
void ResourceController::Item2ButtonON() {
    Recolour(item2Button, item2ButtonColors);
}
void ResourceController::Item3ButtonON() {
    Recolour(item3Button, item3ButtonColors);
}
void ResourceController::Item1ButtonOFF() {
    Recolour(item1Button, offButtonColors);
}
void ResourceController::Item2ButtonOFF() {
    Recolour(item2Button, offButtonColors);
}
void ResourceController::Item3ButtonOFF() {
    Recolour(item3Button, offButtonColors);
}
void ResourceController::Item4ButtonOFF() {
    Recolour(item4Button, offButtonColors);
}

void ResourceController::ItemAllButtonON() {
    Item1ButtonON();
    Item2ButtonON();
    Item3ButtonON();
    Recolour(item4Button, item4ButtonColors);
}

}  // namespace purrfall

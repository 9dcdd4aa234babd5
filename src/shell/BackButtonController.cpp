#include "shell/BackButtonController.h"

#include <string>

#include "audio/SoundManager.h"
#include "engine/GameObject.h"
#include "game/MainController.h"
#include "input/Input.h"
#include "ui/RectTransform.h"

namespace purrfall {

void BackButtonController::Update() {
    if (Input::Of(GetEngine()).KeyDown(Key::Back)) Back();
}

bool BackButtonController::Shown(const char* name) const {
    const GameObject* o = GetEngine().FindByName(name);
    return o && o->ActiveInHierarchy();
}

void BackButtonController::Hide(const char* name) const {
    if (GameObject* o = GetEngine().FindByName(name)) o->SetActive(false);
}

// The page on show (scaled above one half) turns to the next; the last one starts the game.
void BackButtonController::TurnTutorialPage(MainController& game) const {
    auto shown = [this](int page) {
        const GameObject* p = GetEngine().FindByName("tutorialPanel" + std::to_string(page));
        return p && p->transform.localScale.x > 0.5f;
    };
    for (int page = 1; page <= 4; ++page)
        if (shown(page)) return game.ShowTutorialMiddle(page);
    if (shown(5)) game.ShowTutorialComplete();
}

// An armed item is cancelled; otherwise a running game pauses.
void BackButtonController::ItemRow(MainController& game) const {
    if (Shown("item1CoverPanel"))
        game.Item1ButtonCancel();
    else if (Shown("item2CoverPanel"))
        game.Item2ButtonCancel();
    else if (Shown("item3CoverPanel"))
        game.Item3ButtonCancel();
    else if (Shown("item4CoverPanel"))
        game.Item4ButtonCancel();
    else
        game.PauseGame();
}

// The item offer in place (the hidden ones wait far above) closes, with whether its purchase is confirmed.
void BackButtonController::ItemShopRow(MainController& game) const {
    auto inPlace = [this](const char* name) {
        const GameObject* offer = GetEngine().FindByName(name);
        const RectTransform* rect = offer ? offer->GetComponent<RectTransform>() : nullptr;
        return rect && rect->AnchoredPosition().y < 1.0f;
    };
    if (inPlace("item1ShopPanel"))
        game.Item1BuyFinishButton(Shown("purchaseSuccessPanel1"));
    else if (inPlace("item2ShopPanel"))
        game.Item2BuyFinishButton(Shown("purchaseSuccessPanel2"));
    else if (inPlace("item3ShopPanel"))
        game.Item3BuyFinishButton(Shown("purchaseSuccessPanel3"));
    else if (inPlace("item4ShopPanel"))
        game.Item4BuyFinishButton(Shown("purchaseSuccessPanel4"));
}

void BackButtonController::Back() {
    MainController* game = MainController::instance;
    // The first row that holds wins.
    if (Shown("exitPanel")) {
        Hide("exitPanel");
    } else if (Shown("diskFullPanel")) {
        Hide("diskFullPanel");
    } else if (Shown("outGameCautionPanel")) {
        Hide("outGameCautionPanel");
    } else if (Shown("settingPanel") || Shown("startPanel") || Shown("shopPanel")) {
        if (Shown("settingPanel"))
            Hide("settingPanel");
        else if (GameObject* exit = GetEngine().FindByName("exitPanel"))
            exit->SetActive(true);
    } else if (Shown("gameoverPanel")) {
        if (game) game->ReturnToStartPanel();
    } else if (Shown("pausePanel")) {
        if (game) game->ResumeGame();
    } else if (Shown("tutorialPanel")) {
        if (game) TurnTutorialPage(*game);
    } else if (Shown("ballDiscoverPanel")) {
        if (game) game->DiscoverNewBallComplete();
    } else if (Shown("inGameShopPanel")) {
        if (game) game->InGameShopCloseButton();
    } else if (Shown("inGameCautionPanel")) {
        Hide("ingameCautionPanel");
    } else if (game && !Shown("itemShopPanel")) {
        ItemRow(*game);
    } else if (game) {
        ItemShopRow(*game);
    }
    if (SoundManager::instance) SoundManager::instance->ButtonSound();
}

}  // namespace purrfall

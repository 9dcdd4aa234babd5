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
    void (MainController::*cancel[])() = {
        &MainController::Item1ButtonCancel, &MainController::Item2ButtonCancel,
        &MainController::Item3ButtonCancel, &MainController::Item4ButtonCancel};
    for (int item = 1; item <= 4; ++item)
        if (Shown(("item" + std::to_string(item) + "CoverPanel").c_str())) return (game.*cancel[item - 1])();
    game.PauseGame();
}

// The item offer in place (the hidden ones wait far above) closes, with whether its purchase is confirmed.
void BackButtonController::ItemShopRow(MainController& game) const {
    void (MainController::*finish[])(bool) = {
        &MainController::Item1BuyFinishButton, &MainController::Item2BuyFinishButton,
        &MainController::Item3BuyFinishButton, &MainController::Item4BuyFinishButton};
    for (int item = 1; item <= 4; ++item) {
        const GameObject* offer = GetEngine().FindByName("item" + std::to_string(item) + "ShopPanel");
        const RectTransform* rect = offer ? offer->GetComponent<RectTransform>() : nullptr;
        if (rect && rect->AnchoredPosition().y < 1.0f)
            return (game.*finish[item - 1])(Shown(("purchaseSuccessPanel" + std::to_string(item)).c_str()));
    }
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

#include "shell/BackButtonController.h"

#include <string>

#include "audio/SoundManager.h"
#include "engine/GameObject.h"
#include "game/MainController.h"
#include "input/Input.h"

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

void BackButtonController::Back() {
    MainController* game = MainController::instance;
    // The first row that holds wins.
    if (Shown("exitPanel")) {
        Hide("exitPanel");
    } else if (Shown("diskFullPanel")) {
        Hide("diskFullPanel");
    } else if (Shown("settingPanel") || Shown("startPanel")) {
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
    } else if (game && game->gameStartCheck) {
        game->PauseGame();
    }
    if (SoundManager::instance) SoundManager::instance->ButtonSound();
}

}  // namespace purrfall

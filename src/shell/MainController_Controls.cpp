// Seeing the cats: the level marks and reduced motion, two settings of the settings store.
// Playing without a pointer: the keys and a controller's buttons belong to the game while a game runs with
// nothing open over it (they aim and drop), and to the menus otherwise (they move the focus ring).
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "game/BallController.h"
#include "game/MainController.h"
#include "game/SceneRefs.h"
#include "input/Input.h"
#include "persistence/SaveDataStore.h"
#include "services/StateSections.h"
#include "ui/Camera.h"
#include "ui/FocusNavigator.h"
#include "ui/MotionPreference.h"

namespace purrfall {

namespace {
void ShowMark(const Ref<GameObject>& mark, bool off) {
    if (GameObject* o = mark.Get()) o->SetActive(off);
}
}  // namespace

void MainController::BindControls() {
    SceneRefs scene(GetEngine());
    PURRFALL_BIND_OBJECT(showLevelsButtonXImage);
    PURRFALL_BIND_OBJECT(reduceMotionButtonXImage);
    RegisterMethod("ShowLevelsButton", &MainController::ShowLevelsButton);
    RegisterMethod("ReduceMotionButton", &MainController::ReduceMotionButton);
    const SettingsStore& settings = SaveDataStore::Of(GetEngine()).Settings();
    preferences.showLevelsCheck = settings.GetInt("ShowLevels", 0) == 1;
    preferences.reduceMotionCheck = settings.GetInt("ReduceMotion", 0) == 1;
    MotionPreference::SetReduced(preferences.reduceMotionCheck);
    ShowMark(showLevelsButtonXImage, !preferences.showLevelsCheck);
    ShowMark(reduceMotionButtonXImage, !preferences.reduceMotionCheck);

    FocusNavigator::Of(GetEngine()).SetGameHasKeys([this] { return GameHasKeys(); });
    GetEngine().Service<StateSections>().Add(
        "focus",
        [this] {
            const FocusNavigator& navigator = FocusNavigator::Of(GetEngine());
            const GameObject* focused = navigator.Focused();
            return nlohmann::json{{"object", focused ? nlohmann::json(focused->Name()) : nlohmann::json()},
                                  {"active", navigator.Active()},
                                  {"gameHasKeys", GameHasKeys()},
                                  {"controller", Input::Of(GetEngine()).HasController()}};
        },
        Handle());
}

bool MainController::GameHasKeys() const {
    if (!play.gameStartCheck || play.gameoverStartCheck || GetEngine().GetTime().timeScale <= 0.0f) return false;
    // Every panel that opens over play covers the middle of the box (the new-cat panel leaves the game
    // running underneath, so the flags alone do not tell).
    const Camera* camera = mainCamera.Get();
    return !camera || !Input::Of(GetEngine()).IsOverUI(camera->WorldToScreen({0.0f, 0.0f, 0.0f}));
}

void MainController::ShowLevelsButton() {
    preferences.showLevelsCheck = !preferences.showLevelsCheck;
    ShowMark(showLevelsButtonXImage, !preferences.showLevelsCheck);
    for (ObjectHandle h : ballPool)
        if (BallController* ball = BallOf(h)) ball->ShowLevelMark(preferences.showLevelsCheck);
    SettingsStore& settings = SaveDataStore::Of(GetEngine()).Settings();
    settings.SetInt("ShowLevels", preferences.showLevelsCheck ? 1 : 0);
    settings.Flush();
}

void MainController::ReduceMotionButton() {
    preferences.reduceMotionCheck = !preferences.reduceMotionCheck;
    MotionPreference::SetReduced(preferences.reduceMotionCheck);
    ShowMark(reduceMotionButtonXImage, !preferences.reduceMotionCheck);
    SettingsStore& settings = SaveDataStore::Of(GetEngine()).Settings();
    settings.SetInt("ReduceMotion", preferences.reduceMotionCheck ? 1 : 0);
    settings.Flush();
}

}  // namespace purrfall

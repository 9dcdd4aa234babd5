// The settings and the frame around the game, as a component of the game's controller object: the settings
// panel's opening pop, the language choice (at start-up and on the language panel), quitting, the vibration
// switch and the haptics check, the level marks and reduced motion, and playing without a pointer (the keys
// and a controller's buttons belong to the game while a game runs with nothing open over it, to the menus
// otherwise).
#include "shell/SettingsController.h"

#include <nlohmann/json.hpp>

#include "audio/SoundManager.h"
#include "economy/TimeController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/BallController.h"
#include "game/SceneRefs.h"
#include "input/Input.h"
#include "localization/Language.h"
#include "localization/Localization.h"
#include "services/Haptics.h"
#include "services/QuitRequest.h"
#include "services/StateSections.h"
#include "shared/SaveDataStore.h"
#include "storage/SettingsStore.h"
#include "tween/Tween.h"
#include "ui/Camera.h"
#include "ui/FocusNavigator.h"
#include "ui/Label.h"
#include "ui/MotionPreference.h"

namespace purrfall {

namespace {
void ShowMark(const Ref<GameObject>& mark, bool off) {
    if (GameObject* o = mark.Get()) o->SetActive(off);
}
}  // namespace

SettingsController::SettingsController(PlayerPreferences& preferences, const PlayState& play,
                                       const std::vector<ObjectHandle>& ballPool)
    : preferences(preferences), play(play), ballPool(ballPool) {
    RegisterMethod("SettingPanelButton", &SettingsController::SettingPanelButton);
    RegisterMethod("LanguageChangeButton", &SettingsController::LanguageChangeButton);
    RegisterMethod("QuitButton", &SettingsController::QuitButton);
    RegisterMethod("VibarationButton", &SettingsController::VibarationButton);
    RegisterMethod("ShowLevelsButton", &SettingsController::ShowLevelsButton);
    RegisterMethod("ReduceMotionButton", &SettingsController::ReduceMotionButton);
}

SettingsStore& SettingsController::Settings() {
    return SaveDataStore::Of(GetEngine()).Settings();
}

void SettingsController::Awake() {
    SceneRefs scene(GetEngine(), *this);
    PURRFALL_BIND_OBJECT(settingInnerPanel);
    // The switches that later screens add; found when the scene has them.
    Engine& engine = GetEngine();
    auto optional = [&](const char* name) { return Ref<GameObject>(engine.FindByName(name)); };
    vibrationButtonXImage = optional("vibrationButtonXImage");
    PvibraionButtonXImage = optional("PvibraionButtonXImage");
    vibrationButton = optional("vibrationButton");
    PvibrationButton = optional("PvibrationButton");
    ChooseLanguage();
    BindControls();
}

void SettingsController::ChooseLanguage() {
    SettingsStore& settings = Settings();
    auto& localization = GetEngine().Service<Localization>();
    if (settings.HasKey("language")) {
        const std::string stored = settings.GetString("language", "en");
        // A stored code we do not know selects English but stays what it is.
        localization.SetLanguage(LanguageFromCode(stored).value_or(Language::English));
    } else {
        const Language device = localization.DeviceLanguage();
        localization.SetLanguage(device);
        settings.SetString("language", std::string(LanguageCode(device)));
        settings.Flush();
    }
    preferences.languageCode = settings.GetString("language", "en");
}

void SettingsController::SettingPanelButton() {
    if (GameObject* inner = settingInnerPanel.Get()) {
        inner->transform.localScale = {0.8f, 0.8f, 1.0f};
        TweenManager::Of(GetEngine()).Scale(*inner, {1, 1, 1}, 0.5f).SetEase(Ease::OutBack);
    }
    if (SoundManager::instance) SoundManager::instance->PopSound(0.05f);
    ShowLanguageMarks();
    // The cloud save and the adverts read the connection: look again.
    if (TimeController::instance) TimeController::instance->ConnectionManuallyCheck();
}

void SettingsController::LanguageChangeButton(const std::string& code) {
    SettingsStore& settings = Settings();
    if (const auto language = LanguageFromCode(code)) {
        settings.SetString("language", code);
        settings.Flush();
        GetEngine().Service<Localization>().SetLanguage(*language);
    }
    preferences.languageCode = settings.GetString("language", "en");
    ShowLanguageMarks();
}

void SettingsController::ShowLanguageMarks() {
    Engine& engine = GetEngine();
    const Language current = engine.Service<Localization>().CurrentLanguage();
    for (Language language : ALL_LANGUAGES)
        if (GameObject* mark = engine.FindByName("languageMark_" + std::string(LanguageCode(language))))
            mark->SetActive(language == current);
    // The settings panel's language button reads the language on show in its own name.
    if (GameObject* o = engine.FindByName("settingLanguageValueText"))
        if (Label* label = o->GetComponent<Label>())
            label->SetTerm("Language_" + std::string(LanguageName(current)));
}

void SettingsController::QuitButton() {
    Log::Info("Quit");
    QuitRequest::Of(GetEngine()).Request();
}

void SettingsController::CheckHaptics() {
    Haptics& haptics = Haptics::Of(GetEngine());
    if (haptics.IsSupported()) return;
    // A button goes with its frame (the holder that lines the switches up), so the row closes up.
    for (GameObject* button : {vibrationButton.Get(), PvibrationButton.Get()}) {
        if (!button) continue;
        button->SetActive(false);
        if (GameObject* holder = button->Parent(); holder && holder->Name() == button->Name() + "Holder")
            holder->SetActive(false);
    }
    haptics.SetEnabled(false);
}

void SettingsController::ApplyVibrationStatus() {
    const bool on = preferences.vibrationStatus == 1;
    for (GameObject* mark : {vibrationButtonXImage.Get(), PvibraionButtonXImage.Get()})
        if (mark) mark->SetActive(!on);
    // Haptics stay off on a device that has none, whatever the switch says.
    Haptics& haptics = Haptics::Of(GetEngine());
    haptics.SetEnabled(on && haptics.IsSupported());
}

void SettingsController::VibarationButton() {
    Haptics& haptics = Haptics::Of(GetEngine());
    preferences.vibrationStatus = preferences.vibrationStatus == 1 ? 0 : 1;
    ApplyVibrationStatus();
    // Switching on says so with one success signal; switching off is silent.
    if (preferences.vibrationStatus == 1) haptics.Play(HapticType::Success);
    SaveDataStore::Of(GetEngine()).WriteInt("VibrationSetting", preferences.vibrationStatus);
}

void SettingsController::BindControls() {
    SceneRefs scene(GetEngine(), *this);
    PURRFALL_BIND_OBJECT(showLevelsButtonXImage);
    PURRFALL_BIND_OBJECT(reduceMotionButtonXImage);
    if (GameObject* camera = GetEngine().FindByName("Main Camera"))
        mainCamera = Ref<Camera>(camera->GetComponent<Camera>());
    const SettingsStore& settings = SaveDataStore::Of(GetEngine()).Settings();
    preferences.showLevelsCheck = settings.GetInt("ShowLevels", 0) == 1;
    preferences.reduceMotionCheck = settings.GetInt("ReduceMotion", 0) == 1;
    MotionPreference::SetReduced(preferences.reduceMotionCheck);
    ShowMark(showLevelsButtonXImage, !preferences.showLevelsCheck);
    ShowMark(reduceMotionButtonXImage, !preferences.reduceMotionCheck);

    FocusNavigator::Of(GetEngine()).SetGameHasKeys([this] {
        if (!play.gameStartCheck || play.gameoverStartCheck || GetEngine().GetTime().timeScale <= 0.0f)
            return false;
        // Every panel that opens over play covers the middle of the box (the new-cat panel leaves the game
        // running underneath, so the flags alone do not tell): it has the keys then, for its buttons.
        const Camera* camera = mainCamera.Get();
        return !camera || !Input::Of(GetEngine()).IsOverUI(camera->WorldToScreen({0.0f, 0.0f, 0.0f}));
    });
    GetEngine().Service<StateSections>().Add(
        "focus",
        [this] {
            const FocusNavigator& navigator = FocusNavigator::Of(GetEngine());
            const GameObject* focused = navigator.Focused();
            return nlohmann::json{{"object", focused ? nlohmann::json(focused->Name()) : nlohmann::json()},
                                  {"active", navigator.Active()},
                                  {"gameHasKeys", navigator.GameHasKeys()},
                                  {"controller", Input::Of(GetEngine()).HasController()}};
        },
        Handle());
}

void SettingsController::ShowLevelsButton() {
    preferences.showLevelsCheck = !preferences.showLevelsCheck;
    ShowMark(showLevelsButtonXImage, !preferences.showLevelsCheck);
    for (ObjectHandle h : ballPool)
        if (GameObject* o = GetEngine().Get(h))
            if (BallController* ball = o->GetComponent<BallController>())
                ball->ShowLevelMark(preferences.showLevelsCheck);
    SettingsStore& settings = SaveDataStore::Of(GetEngine()).Settings();
    settings.SetInt("ShowLevels", preferences.showLevelsCheck ? 1 : 0);
    settings.Flush();
}

void SettingsController::ReduceMotionButton() {
    preferences.reduceMotionCheck = !preferences.reduceMotionCheck;
    MotionPreference::SetReduced(preferences.reduceMotionCheck);
    ShowMark(reduceMotionButtonXImage, !preferences.reduceMotionCheck);
    SettingsStore& settings = SaveDataStore::Of(GetEngine()).Settings();
    settings.SetInt("ReduceMotion", preferences.reduceMotionCheck ? 1 : 0);
    settings.Flush();
}

}  // namespace purrfall

// The settings panel's own operations: its opening pop, the language choice and quitting the app.
#include "game/MainController.h"

#include "audio/SoundManager.h"
#include "economy/TimeController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "localization/Language.h"
#include "localization/Localization.h"
#include "services/QuitRequest.h"
#include "storage/SettingsStore.h"
#include "tween/Tween.h"
#include "ui/Label.h"

namespace purrfall {

// The strings are the call names; the back key, for one, reaches the quit step through
// "QuitButton".
void MainController::RegisterShellMethods() {
    RegisterMethod("SettingPanelButton", &MainController::SettingPanelButton);
    RegisterMethod("LanguageChangeButton", &MainController::LanguageChangeButton);
    RegisterMethod("QuitButton", &MainController::QuitButton);
    RegisterMethod("VibarationButton", &MainController::VibarationButton);
}

void MainController::SettingPanelButton() {
    if (GameObject* inner = settingInnerPanel.Get()) {
        // The scale is set back to 0.8 before each tween, so every opening pops from the same
        // size. OutBack carries the panel slightly past full size before it settles at 1.
        inner->transform.localScale = {0.8f, 0.8f, 1.0f};
        TweenManager::Of(GetEngine()).Scale(*inner, {1, 1, 1}, 0.5f).SetEase(Ease::OutBack);
    }
    if (SoundManager::instance) SoundManager::instance->PopSound(0.05f);
    ShowLanguageMarks();
    // The cloud save and the adverts read the connection: look again.
    if (TimeController::instance) TimeController::instance->ConnectionManuallyCheck();
}

void MainController::LanguageChangeButton(const std::string& code) {
    SettingsStore& settings = Settings();
    // A code that matches no language changes neither the store nor the current language.
    if (const auto language = LanguageFromCode(code)) {
        settings.SetString("language", code);
        settings.Flush();
        GetEngine().Service<Localization>().SetLanguage(*language);
    }
    // The code is read back from the store rather than copied from the argument, so after an
    // unknown code it still holds the last stored choice, or "en" if there is none.
    preferences.languageCode = settings.GetString("language", "en");
    ShowLanguageMarks();
}

// Shows the mark of the current language and hides the others. It asks the localization service,
// not the settings, so a language change must reach the service before this is called. Marks
// absent from the scene are skipped.
void MainController::ShowLanguageMarks() {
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

void MainController::QuitButton() {
    Log::Info("Quit");
    // This only files the request; the back key's state section reads the same request to report
    // whether quitting was asked for.
    QuitRequest::Of(GetEngine()).Request();
}

}  // namespace purrfall

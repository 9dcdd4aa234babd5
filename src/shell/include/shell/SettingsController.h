// The settings and the frame around the game, as a component of the game's controller object: the settings
// panel, the language choice, quitting, the vibration switch, the level marks and reduced motion, and the
// keyboard and controller focus. It answers the scene's buttons of those names (SettingPanelButton,
// LanguageChangeButton, QuitButton, VibarationButton, ShowLevelsButton, ReduceMotionButton).
//
// It owns the player's choices on the panel (PlayerPreferences, lent by the object's GameData): the language
// in the settings store under "language", the vibration in the save file under "VibrationSetting", the
// level marks and reduced motion in the settings store under "ShowLevels" and "ReduceMotion". It wakes
// before the controller core: the language is chosen before any text is shown.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Ref.h"
#include "game/ConcernLinks.h"
#include "game/GameState.h"

namespace purrfall {

class Camera;
class GameObject;
class SettingsStore;

class SettingsController : public Component, public SettingsLink {
public:
    SettingsController(PlayerPreferences& preferences, const PlayState& play,
                       const std::vector<ObjectHandle>& ballPool);

    Ref<GameObject> settingInnerPanel;
    Ref<GameObject> vibrationButton, PvibrationButton, vibrationButtonXImage, PvibraionButtonXImage;
    Ref<GameObject> showLevelsButtonXImage, reduceMotionButtonXImage;
    // The box's middle, where a panel over play shows it has the keys.
    Ref<Camera> mainCamera;

    // Opens the settings panel with its pop (the footer's settings button).
    void SettingPanelButton();
    // One of "en", "ko", "ja", "zh-tw", "zh-sc", "es", "pt" becomes the language (stored under "language");
    // any other code changes nothing.
    void LanguageChangeButton(const std::string& code);
    // Ends the app; the quit notification then backs the save up.
    void QuitButton();
    // The vibration buttons of the settings and pause panels: haptics on (with one success signal) or off.
    void VibarationButton();
    void ShowLevelsButton();
    void ReduceMotionButton();

    // At start-up, before the save is read: without haptics the vibration buttons go and haptics are off.
    void CheckHaptics() override;
    // Haptics follow vibrationStatus; the "off" marks of both buttons show when it is 0 (after the load).
    void ApplyVibrationStatus() override;

protected:
    void Awake() override;

private:
    SettingsStore& Settings();
    // The stored language, or the device's on a first run (then stored).
    void ChooseLanguage();
    // The mark beside the language on show in the language panel.
    void ShowLanguageMarks();
    void BindControls();

    PlayerPreferences& preferences;
    const PlayState& play;
    const std::vector<ObjectHandle>& ballPool;
};

}  // namespace purrfall

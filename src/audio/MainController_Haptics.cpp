// The vibration switch and the haptics check at start-up.
#include "game/MainController.h"

#include "engine/GameObject.h"
#include "services/Haptics.h"

namespace purrfall {

void MainController::CheckHaptics() {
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

void MainController::ApplyVibrationStatus() {
    const bool on = preferences.vibrationStatus == 1;
    for (GameObject* mark : {vibrationButtonXImage.Get(), PvibraionButtonXImage.Get()})
        if (mark) mark->SetActive(!on);
    // Haptics stay off on a device that has none, whatever the switch says.
    Haptics& haptics = Haptics::Of(GetEngine());
    haptics.SetEnabled(on && haptics.IsSupported());
}

void MainController::VibarationButton() {
    Haptics& haptics = Haptics::Of(GetEngine());
    preferences.vibrationStatus = preferences.vibrationStatus == 1 ? 0 : 1;
    ApplyVibrationStatus();
    // Switching on says so with one success signal; switching off is silent.
    if (preferences.vibrationStatus == 1) haptics.Play(HapticType::Success);
    SaveInt("VibrationSetting", preferences.vibrationStatus);
}

}  // namespace purrfall

/*
 * Shows and hides the object it sits on, each with its own sound if a sound manager exists,
 * through methods registered by name.
 */
#include "shell/PanelSwitchController.h"

#include "audio/SoundManager.h"
#include "engine/GameObject.h"

namespace purrfall {

PanelSwitchController::PanelSwitchController() {
    RegisterMethod("Show", &PanelSwitchController::Show);
    RegisterMethod("Hide", &PanelSwitchController::Hide);
    RegisterMethod("Toggle", &PanelSwitchController::Toggle);
}

void PanelSwitchController::Show() {
    Object().SetActive(true);
    if (SoundManager::instance) SoundManager::instance->PopSound(0.05f);
}

void PanelSwitchController::Hide() {
    Object().SetActive(false);
    if (SoundManager::instance) SoundManager::instance->ButtonSound();
}

void PanelSwitchController::Toggle() {
    // Goes through Show and Hide, so a toggle sounds the same as the direct calls.
    if (Object().ActiveSelf())
        Hide();
    else
        Show();
}

}  // namespace purrfall

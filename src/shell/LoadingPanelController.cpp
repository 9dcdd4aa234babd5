/*
 * Keeps a translated loading message on a label and animates a tail of dots behind it while the
 * panel is enabled. Enabling starts the timed sequence, and disabling only raises a flag that the
 * sequence reads after its next wait.
 */
#include "shell/LoadingPanelController.h"

#include "engine/GameObject.h"
#include "localization/Localization.h"
#include "ui/Label.h"

namespace purrfall {

const char* LoadingPanelController::Dots(int step) {
    // The dots grow to five and shrink again over eight steps. Adding 8 before the second
    // remainder keeps a negative step in range: -1 gives 7, which is "..".
    static const char* const DOTS[] = {".", "..", "...", "....", ".....", "....", "...", ".."};
    return DOTS[((step % 8) + 8) % 8];
}

void LoadingPanelController::Awake() {
    GameObject* text = GetEngine().FindByName("loadingText");
    loadingText = text ? text->GetComponent<Label>() : nullptr;
}

void LoadingPanelController::Start() {
    if (Label* label = loadingText.Get()) label->text = Description();
}

std::string LoadingPanelController::Description() const {
    return GetEngine().Service<Localization>().Translate("A_LoadingPanel_Description");
}

void LoadingPanelController::OnEnable() {
    if (Label* label = loadingText.Get()) label->text = Description();
    loadingStopCheck = false;
    // A panel shown again at once starts one fresh run of dots, never two side by side.
    StopSequence(dots);
    dots = StartSequence(DotsSequence());
}

void LoadingPanelController::OnDisable() {
    loadingStopCheck = true;
}

Sequence LoadingPanelController::DotsSequence() {
    for (int step = 0;; ++step) {
        co_await WaitPool::Seconds(STEP_SECONDS);
        if (loadingStopCheck) {
            loadingStopCheck = false;
            co_return;
        }
        // The message is translated anew at each step, so a language change shows at the next
        // tick.
        if (Label* label = loadingText.Get()) label->text = Description() + Dots(step);
    }
}

}  // namespace purrfall

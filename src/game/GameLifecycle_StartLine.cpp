// The start line and the danger zone as the game shows them: the line fades in and out and blinks while
// settled cats are in the zone, and the pause button and guide line follow the game.
#include <fmt/format.h>
#include <utility>
#include "LifecycleMoves.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/BallController.h"
#include "game/BallSpawner.h"
#include "game/ConcernLinks.h"
#include "game/DangerousAreaController.h"
#include "game/GameLifecycle.h"
#include "game/SceneHelpers.h"
#include "game/StartLineController.h"
#include "localization/Localization.h"
#include "physics/Rigidbody2D.h"
#include "services/Haptics.h"
#include "tween/Tween.h"
#include "ui/Animator.h"
#include "ui/Button.h"
#include "ui/Graphic.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/MotionPreference.h"
#include "ui/ParticleSystem.h"
#include "ui/RectTransform.h"
#include "ui/SpriteRenderer.h"
#include "ui/UiTweens.h"

namespace purrfall {

// ---- the start line

void GameLifecycle::FadeStartLine(float alpha, float duration, float delay) {
    GameObject* line = startLine.Get();
    if (!line) return;
    TweenManager::Of(GetEngine()).Kill(line->Handle());
    if (auto* sprite = line->GetComponent<SpriteRenderer>())
        ui::Fade(*sprite, alpha, duration).SetEase(Ease::InOutQuad).SetDelay(delay);
}

void GameLifecycle::StopStartLine() {
    if (GameObject* line = startLine.Get()) TweenManager::Of(GetEngine()).Kill(line->Handle());
}

void GameLifecycle::StartLineBlink() {
    if (GameObject* line = startLine.Get())
        if (auto* sprite = line->GetComponent<SpriteRenderer>())
            ui::Fade(*sprite, 1.0f, 0.75f).SetEase(Ease::InOutQuad).SetBackAndForth(2);
}

void GameLifecycle::StartLineBlinkLong() {
    if (GameObject* line = startLine.Get())
        if (auto* sprite = line->GetComponent<SpriteRenderer>())
            ui::Fade(*sprite, 1.0f, 0.75f).SetEase(Ease::InOutQuad).SetBackAndForth(5);
}

void GameLifecycle::DetectDangerousArea(int) {
    // The start line shows while cats are in danger: pulsing, or held still with reduced motion.
    if (play.dangerousBallNumber == 0)
        if (GameObject* line = startLine.Get())
            if (auto* sprite = line->GetComponent<SpriteRenderer>()) {
                if (MotionPreference::Reduced())
                    ui::Fade(*sprite, 1.0f, 0.3f);
                else
                    ui::Fade(*sprite, 1.0f, 0.75f).SetEase(Ease::InOutQuad).SetBackAndForth(-1);
            }
    ++play.dangerousBallNumber;
}

void GameLifecycle::ExitDangerousArea(int) {
    if (play.dangerousBallNumber == 1 && startLine) {
        StopStartLine();
        if (auto* sprite = startLine->GetComponent<SpriteRenderer>()) ui::Fade(*sprite, 0.0f, 0.1f);
    }
    --play.dangerousBallNumber;
}

void GameLifecycle::HideGuideLine() {
    spawner->DetachGuideLine();
}

// The pause button stands in its own holder above the play header.
void GameLifecycle::ShowPauseButton(bool shown) {
    if (Button* pause = pauseButton.Get())
        if (GameObject* holder = pause->Object().Parent()) holder->SetActive(shown);
}

}  // namespace purrfall

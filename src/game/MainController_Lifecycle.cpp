// The life of a game around the start panel: the title cats' entrance and the end of a game.
#include "game/MainController.h"

#include "audio/SoundManager.h"
#include "engine/Log.h"
#include "tween/Tween.h"

namespace purrfall {

namespace {
void PopCat(MainController& controller, GameObject* cat, GameObject* effect, float catScale, float effectScale) {
    TweenManager& tweens = TweenManager::Of(controller.GetEngine());
    if (cat) {
        cat->transform.localScale = {0, 0, 1};
        tweens.Scale(*cat, {catScale, catScale, 1}, 0.3f).SetEase(Ease::OutBack).SetDelay(0.1f);
    }
    if (effect) {
        effect->transform.localScale = {0, 0, 1};
        effect->SetActive(true);
        tweens.Scale(*effect, {effectScale, effectScale, 1}, 0.15f).SetEase(Ease::OutBack);
    }
    controller.After(0.1f, [] {
        if (SoundManager::instance) SoundManager::instance->BoomSound();
    });
}
}  // namespace

void MainController::StartCatEffect1() {
    PopCat(*this, startTitleCatImage1.Get(), startTitleCatEffect1.Get(), 1.0f, 4.0f);
}
void MainController::StartCatEffect2() {
    PopCat(*this, startTitleCatImage2.Get(), startTitleCatEffect2.Get(), 1.0f, 5.0f);
}
void MainController::StartCatEffect3() {
    PopCat(*this, startTitleCatImage3.Get(), startTitleCatEffect3.Get(), 1.2f, 3.5f);
}

// The clocks of the per-frame loop end a game here. The full game-over sequence (play-again offer, tally,
// result panels) builds on this state.
void MainController::GameOver(ObjectHandle collider, int cause) {
    if (gameoverStartCheck) return;
    gameoverStartCheck = true;
    gameStartCheck = false;
    gameoverCause = cause;
    gameoverCollider = GetEngine().IsAlive(collider) ? collider : ObjectHandle{};
    Log::Info("Game over, cause " + std::to_string(cause));
}

void MainController::PlayAgainCloseButton() {
    playAgainCheck = false;
    playAgainCloseCheck = true;
}

}  // namespace purrfall

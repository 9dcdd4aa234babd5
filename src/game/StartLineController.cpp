/*
 * Ends the game when something stays in the line's trigger for STAY_SECONDS. Stay callbacks set a
 * flag, and Update consumes it each frame, adding to the timer or resetting it. Once the time is
 * reached, RaiseGameOver tells the lifecycle and blinks the balls that the enter and exit
 * callbacks have kept listed.
 */
#include "game/StartLineController.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "game/GameControllerObject.h"
#include "game/GameLifecycle.h"
#include "physics/Collider2D.h"
#include "tween/Tween.h"
#include "ui/MotionPreference.h"
#include "ui/SpriteRenderer.h"
#include "ui/UiTweens.h"

namespace purrfall {

void BlinkObject(GameObject& object, float alpha, float duration, int roundTrips) {
    // Reduced motion blinks softer and slower, the same number of times.
    if (auto* sprite = object.GetComponent<SpriteRenderer>())
        ui::Fade(*sprite, MotionPreference::BlinkFloor(alpha), MotionPreference::BlinkDuration(duration))
            .SetEase(Ease::InOutQuad)
            .SetBackAndForth(roundTrips);
    // Recurses so that sprites on children blink too, even below an object that has no sprite
    // itself.
    for (ObjectHandle h : object.Children())
        if (GameObject* child = object.GetEngine().Get(h)) BlinkObject(*child, alpha, duration, roundTrips);
}

StartLineController::StartLineController() = default;

void StartLineController::OnEnable() {
    lineBalls.clear();
    stayCollider = {};
    gameoverCheck = false;
    stayCheck = false;
    stayTime = 0.0f;
}

void StartLineController::OnTriggerEnter(Collider2D& other) {
    lineBalls.push_back(other.Object().Handle());
}

// Removes one entry per exit, matching the one added per enter, so an object that entered twice
// stays listed until its second exit.
void StartLineController::OnTriggerExit(Collider2D& other) {
    auto it = std::find(lineBalls.begin(), lineBalls.end(), other.Object().Handle());
    if (it != lineBalls.end()) lineBalls.erase(it);
}

void StartLineController::OnTriggerStay(Collider2D& other) {
    stayCollider = other.Object().Handle();
    stayCheck = true;
}

void StartLineController::Update() {
    if (stayCheck) {
        // Unscaled time, so slowing the game's clock does not stretch the limit.
        stayTime += GetEngine().GetTime().unscaledDeltaTime;
        if (stayTime >= STAY_SECONDS) RaiseGameOver();
    } else {
        stayTime = 0.0f;
    }
    stayCheck = false;
}

void StartLineController::RaiseGameOver() {
    // Update calls this every frame past the limit; the flag lets only the first through until
    // OnEnable clears it.
    if (gameoverCheck) return;
    gameoverCheck = true;
    GameLifecycle* lifecycle = GameControllerPart<GameLifecycle>(GetEngine());
    if (!lifecycle) return;
    lifecycle->GameOver(stayCollider,
                        IsTimedMode(lifecycle->Mode()) ? GameOverCause::Overflow : GameOverCause::Ended);
    // Handles are resolved here, so a ball already gone is skipped.
    for (ObjectHandle h : lineBalls)
        if (GameObject* ball = GetEngine().Get(h)) BlinkObject(*ball, 0.1f, 0.25f, 5);
}

}  // namespace purrfall

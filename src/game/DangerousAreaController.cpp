/*
 * Lists the objects inside a trigger zone during play and reports each entry and exit to the
 * GameLifecycle. For a play-again it blinks the listed balls and then starts PlayAgainProcess3,
 * which reads the same deadBallPool to remove them.
 */
#include "game/DangerousAreaController.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "game/GameControllerObject.h"
#include "game/GameLifecycle.h"
#include "game/StartLineController.h"
#include "physics/Collider2D.h"

namespace purrfall {

DangerousAreaController::DangerousAreaController() {
    RegisterMethod("PlayAgainEffect", &DangerousAreaController::PlayAgainEffect);
    RegisterMethod("StartPlayAgainProcess", &DangerousAreaController::StartPlayAgainProcess);
}

void DangerousAreaController::OnEnable() {
    deadBallPool.clear();
}

void DangerousAreaController::OnTriggerEnter(Collider2D& other) {
    GameLifecycle* lifecycle = GameControllerPart<GameLifecycle>(GetEngine());
    // While Playing() is false, neither entries nor exits touch the list, so it stays as the end
    // of the game left it.
    if (!lifecycle || !lifecycle->Playing()) return;
    deadBallPool.push_back(other.Object().Handle());
    lifecycle->DetectDangerousArea(1);
}

void DangerousAreaController::OnTriggerExit(Collider2D& other) {
    GameLifecycle* lifecycle = GameControllerPart<GameLifecycle>(GetEngine());
    if (!lifecycle || !lifecycle->Playing()) return;
    auto it = std::find(deadBallPool.begin(), deadBallPool.end(), other.Object().Handle());
    if (it != deadBallPool.end()) deadBallPool.erase(it);
    lifecycle->ExitDangerousArea(1);
}

void DangerousAreaController::PlayAgainEffect() {
    // An object that entered twice is listed twice. Keeping the first of each turns A, B, A into
    // A, B, so no ball gets two blinks.
    std::vector<ObjectHandle> distinct;
    for (ObjectHandle h : deadBallPool)
        if (std::find(distinct.begin(), distinct.end(), h) == distinct.end()) distinct.push_back(h);
    deadBallPool = distinct;
    for (ObjectHandle h : deadBallPool)
        if (GameObject* ball = GetEngine().Get(h)) BlinkObject(*ball, 0.1f, 0.25f, 3);
    // With no ball to blink there is nothing to wait for, so the process starts at once.
    if (deadBallPool.empty())
        StartPlayAgainProcess();
    else
        Invoke("StartPlayAgainProcess", 3.0f);
}

void DangerousAreaController::StartPlayAgainProcess() {
    if (GameLifecycle* lifecycle = GameControllerPart<GameLifecycle>(GetEngine()))
        StartSequence(lifecycle->PlayAgainProcess3());
}

}  // namespace purrfall

#include "game/DangerousAreaController.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "game/MainController.h"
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
    MainController* controller = MainController::instance;
    if (!controller || !controller->play.gameStartCheck) return;
    deadBallPool.push_back(other.Object().Handle());
    controller->DetectDangerousArea(1);
}

void DangerousAreaController::OnTriggerExit(Collider2D& other) {
    MainController* controller = MainController::instance;
    if (!controller || !controller->play.gameStartCheck) return;
    auto it = std::find(deadBallPool.begin(), deadBallPool.end(), other.Object().Handle());
    if (it != deadBallPool.end()) deadBallPool.erase(it);
    controller->ExitDangerousArea(1);
}

void DangerousAreaController::PlayAgainEffect() {
    std::vector<ObjectHandle> distinct;
    for (ObjectHandle h : deadBallPool)
        if (std::find(distinct.begin(), distinct.end(), h) == distinct.end()) distinct.push_back(h);
    deadBallPool = distinct;
    for (ObjectHandle h : deadBallPool)
        if (GameObject* ball = GetEngine().Get(h)) BlinkObject(*ball, 0.1f, 0.25f, 3);
    if (deadBallPool.empty())
        StartPlayAgainProcess();
    else
        Invoke("StartPlayAgainProcess", 3.0f);
}

void DangerousAreaController::StartPlayAgainProcess() {
    if (MainController* controller = MainController::instance) StartSequence(controller->PlayAgainProcess3());
}

}  // namespace purrfall

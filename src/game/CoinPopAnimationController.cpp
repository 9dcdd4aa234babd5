/*
 * Puts a finished pop away through a method registered by name: its tweens end, it is parked at y
 * 4000 and its picture turns opaque white.
 */
#include "game/CoinPopAnimationController.h"

#include "engine/GameObject.h"
#include "tween/Tween.h"
#include "ui/Graphic.h"
#include "ui/RectTransform.h"

namespace purrfall {

CoinPopAnimationController::CoinPopAnimationController() {
    RegisterMethod("MoveOrigin", &CoinPopAnimationController::MoveOrigin);
}

void CoinPopAnimationController::MoveOrigin() {
    GameObject& pop = Object();
    // A tween left running could overwrite the values set below.
    TweenManager::Of(GetEngine()).Kill(pop.Handle());
    if (auto* rect = pop.GetComponent<RectTransform>())
        rect->SetAnchoredPosition({0, 4000});
    else
        pop.SetPosition({0, 4000, 0});
    if (auto* picture = pop.GetComponent<Graphic>()) picture->color = {1, 1, 1, 1};
}

}  // namespace purrfall

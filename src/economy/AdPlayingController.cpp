/*
 * Keeps an advert's close control and two callback texts hidden until three seconds after this
 * object is enabled. Awake looks the three up and hides them, and OnEnable schedules
 * ShowCloseButton by its registered name. OnDisable hides them again, so the next showing starts
 * its wait afresh.
 */
#include "economy/AdPlayingController.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace purrfall {

namespace {
constexpr float CLOSE_DELAY_SECONDS = 3.0f;
}

AdPlayingController::AdPlayingController() {
    RegisterMethod("ShowCloseButton", &AdPlayingController::ShowCloseButton);
}

void AdPlayingController::Awake() {
    // The close control is drawn over the advert itself, outside the overlay, so nothing covers it.
    closeButton = Ref<GameObject>(GetEngine().FindByName("adPlayingCloseButton"));
    closeCallbackText = Ref<GameObject>(Object().FindChild("closeCallbackText"));
    rewardCallbackText = Ref<GameObject>(Object().FindChild("rewardCallbackText"));
    ShowControls(false);
}

void AdPlayingController::OnEnable() {
    Invoke("ShowCloseButton", CLOSE_DELAY_SECONDS);
}

void AdPlayingController::OnDisable() {
    // Drops a call still pending when the object is disabled before the delay is up.
    CancelInvoke("ShowCloseButton");
    ShowControls(false);
}

void AdPlayingController::ShowCloseButton() {
    ShowControls(true);
}

void AdPlayingController::ShowControls(bool shown) {
    for (const Ref<GameObject>& o : {closeButton, closeCallbackText, rewardCallbackText})
        if (GameObject* g = o.Get()) g->SetActive(shown);
}

}  // namespace purrfall

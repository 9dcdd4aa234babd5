/*
 * Leads the player through the four pages of the rating prompt, which lie under one common panel.
 * OK moves from page 1 to 2 and from 2 to 3, while Cancel on any of these three leads to page 4.
 * OK on page 3 or 4 closes the prompt and calls the game controller by method name, for the store
 * page or the bug-report mail.
 */
#include "shell/RatingController.h"

#include "engine/GameObject.h"
#include "game/GameControllerObject.h"
#include "game/SceneRefs.h"

namespace purrfall {

RatingController::RatingController() {
    RegisterMethod("PanelSetup", &RatingController::PanelSetup);
    RegisterMethod("Panel1OkButton", &RatingController::Panel1OkButton);
    RegisterMethod("Panel1CancelButton", &RatingController::Panel1CancelButton);
    RegisterMethod("Panel2OkButton", &RatingController::Panel2OkButton);
    RegisterMethod("Panel2CancelButton", &RatingController::Panel2CancelButton);
    RegisterMethod("Panel3OkButton", &RatingController::Panel3OkButton);
    RegisterMethod("Panel3CancelButton", &RatingController::Panel3CancelButton);
    RegisterMethod("Panel4OkButton", &RatingController::Panel4OkButton);
    RegisterMethod("Panel4CancelButton", &RatingController::Panel4CancelButton);
}

void RatingController::Awake() {
    SceneRefs scene(GetEngine(), *this);
    ratingPanel = scene.Object("ratingPanel");
    panel1 = scene.Object("ratingPanel1");
    panel2 = scene.Object("ratingPanel2");
    panel3 = scene.Object("ratingPanel3");
    panel4 = scene.Object("ratingPanel4");
}

// Each side is checked by itself, so a missing page does not stop the other from switching.
void RatingController::Turn(Ref<GameObject>& from, Ref<GameObject>& to) {
    if (GameObject* o = from.Get()) o->SetActive(false);
    if (GameObject* o = to.Get()) o->SetActive(true);
}

void RatingController::Close(Ref<GameObject>& page) {
    if (GameObject* o = page.Get()) o->SetActive(false);
    if (GameObject* o = ratingPanel.Get()) o->SetActive(false);
}

// Needed before each opening: Turn and Close leave page 1 hidden after a finished round, and the
// panel would otherwise come up without a page.
void RatingController::PanelSetup() {
    if (GameObject* o = panel1.Get()) o->SetActive(true);
    for (Ref<GameObject>* page : {&panel2, &panel3, &panel4})
        if (GameObject* o = page->Get()) o->SetActive(false);
}

void RatingController::Panel1OkButton() {
    Turn(panel1, panel2);
}
void RatingController::Panel1CancelButton() {
    Turn(panel1, panel4);
}
void RatingController::Panel2OkButton() {
    Turn(panel2, panel3);
}
void RatingController::Panel2CancelButton() {
    Turn(panel2, panel4);
}
void RatingController::Panel3CancelButton() {
    Turn(panel3, panel4);
}

// The prompt is already closed when the store page is asked for, so it is gone when the player
// returns.
void RatingController::Panel3OkButton() {
    Close(panel3);
    CallGameController(GetEngine(), "RatingOkButton");
}

void RatingController::Panel4OkButton() {
    Close(panel4);
    CallGameController(GetEngine(), "BugReportButton");
}

void RatingController::Panel4CancelButton() {
    Close(panel4);
}

}  // namespace purrfall

/*
 * Ties the decoration lists' scrolling to the decoration panel and puts list contents back in
 * place. Two listeners find their panel object by name in Awake and hook the ScrollRect on their
 * own object; when a drag begins, each forwards to one clearing method of the panel. The third
 * component resolves its target rects in Awake and offers its methods by registered name.
 */
#include "decoration/ScrollListeners.h"

#include "decoration/DecoPanelController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "game/SceneRefs.h"
#include "ui/RectTransform.h"
#include "ui/ScrollRect.h"

namespace purrfall {

namespace {
DecoPanelController* PanelOn(const Ref<GameObject>& o) {
    return o ? o->GetComponent<DecoPanelController>() : nullptr;
}

// Null is accepted, so callers can pass a failed lookup straight in.
void ToRest(RectTransform* rect) {
    if (!rect) return;
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
}
}  // namespace

CatAccScrollRect::CatAccScrollRect(std::string name) : panelName(std::move(name)) {}

void CatAccScrollRect::Awake() {
    decoPanel = SceneRefs(GetEngine(), *this).Object(panelName);
    // Without a ScrollRect on this object no listener is added. The panel component is looked up
    // anew at each drag, and a drag without one does nothing here.
    if (auto* scroll = Object().GetComponent<ScrollRect>())
        scroll->AddBeginDragListener([this] {
            if (DecoPanelController* panel = PanelOn(decoPanel)) panel->AccAllApplyCancelButton();
        });
}

BackgroundScrollRect::BackgroundScrollRect(std::string name) : panelName(std::move(name)) {}

void BackgroundScrollRect::Awake() {
    decoPanel = SceneRefs(GetEngine(), *this).Object(panelName);
    if (auto* scroll = Object().GetComponent<ScrollRect>())
        scroll->AddBeginDragListener([this] {
            if (DecoPanelController* panel = PanelOn(decoPanel)) panel->ResetBackgroundPanel();
        });
}

ListPositionResetController::ListPositionResetController(std::vector<std::string> names)
    : targetNames(std::move(names)) {
    RegisterMethod("ResetPanel", &ListPositionResetController::ResetPanel);
    RegisterMethod("ClickButton", &ListPositionResetController::ClickButton);
    RegisterMethod("StopScroll", &ListPositionResetController::StopScroll);
}

void ListPositionResetController::Awake() {
    SceneRefs scene(GetEngine(), *this);
    for (const std::string& name : targetNames) targetPanel.push_back(scene.Get<RectTransform>(name));
}

void ListPositionResetController::ResetPanel() {
    for (auto& rect : targetPanel) ToRest(rect.Get());
}

// The name is searched at each call and need not be in targetNames; an unknown name does nothing.
void ListPositionResetController::ClickButton(const std::string& rectName) {
    if (GameObject* o = GetEngine().FindByName(rectName)) ToRest(o->GetComponent<RectTransform>());
}

void ListPositionResetController::StopScroll(const std::string& scrollViewName) {
    if (GameObject* o = GetEngine().FindByName(scrollViewName))
        if (auto* scroll = o->GetComponent<ScrollRect>()) scroll->StopMovement();
}

}  // namespace purrfall

/*
 * Switches between footer panels by index, showing one panel with its matching text and hiding the
 * rest. Panels and texts are paired only by position, so both name lists must keep the same order.
 */
#include "shell/MainFooterButtonController.h"

#include "engine/GameObject.h"
#include "game/SceneRefs.h"

namespace purrfall {

MainFooterButtonController::MainFooterButtonController(std::vector<std::string> panels,
                                                       std::vector<std::string> texts)
    : panelNames(std::move(panels)), textNames(std::move(texts)) {
    RegisterMethod("ChangePanel", &MainFooterButtonController::ChangePanel);
}

void MainFooterButtonController::Awake() {
    SceneRefs scene(GetEngine(), *this);
    for (const std::string& name : panelNames) mainPanel.push_back(scene.Object(name));
    for (const std::string& name : textNames) mainText.push_back(scene.Object(name));
}

void MainFooterButtonController::Start() {
    // Index 2, the third entry, is the opening panel. This relies on Awake having filled both
    // lists.
    ChangePanel(2);
}

// An index outside a list matches nothing and hides every entry in it.
void MainFooterButtonController::ChangePanel(int index) {
    currentPanelIndex = index;
    for (std::size_t i = 0; i < mainPanel.size(); ++i)
        if (GameObject* panel = mainPanel[i].Get()) panel->SetActive(int(i) == index);
    for (std::size_t i = 0; i < mainText.size(); ++i)
        if (GameObject* text = mainText[i].Get()) text->SetActive(int(i) == index);
}

}  // namespace purrfall

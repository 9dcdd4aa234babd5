// The footer of the start screen: it switches between the five main panels (shop, dress-up, play,
// profile, settings, in the scene's order) and shows the caption of the one on show. The footer buttons
// call ChangePanel with their panel's index; at start the play panel (index 2) is on show.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace purrfall {

class MainFooterButtonController : public Component {
public:
    // The names of the main panels and of their footer captions, same order (scene data).
    MainFooterButtonController(std::vector<std::string> panelNames, std::vector<std::string> textNames);

    std::vector<Ref<GameObject>> mainPanel;
    std::vector<Ref<GameObject>> mainText;
    int currentPanelIndex = 2;

    // Shows panel index and its caption and hides the others; an index outside the panels hides them all.
    void ChangePanel(int index);

protected:
    void Awake() override;
    void Start() override;

private:
    std::vector<std::string> panelNames, textNames;
};

}  // namespace purrfall

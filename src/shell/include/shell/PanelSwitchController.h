// Lets scene buttons show and hide a panel by name: a button's call "Show" or "Hide" on the panel's own
// object (the settings panel from the footer, a notice's OK button).
#pragma once

#include "engine/Component.h"

namespace purrfall {

class PanelSwitchController : public Component {
public:
    PanelSwitchController();

    void Show();
    void Hide();
    void Toggle();
};

}  // namespace purrfall

// The device back key (Escape, the Android back key): each press closes the topmost thing that is open,
// in a fixed order of panels, and plays the button cue. During play with nothing open it pauses the game;
// on the pause panel it resumes; on the result panel it returns to the start panel.
#pragma once

#include "engine/Component.h"

namespace purrfall {

class MainController;

class BackButtonController : public Component {
protected:
    void Update() override;

private:
    void Back();
    bool Shown(const char* name) const;
    void Hide(const char* name) const;
    void TurnTutorialPage(MainController& game) const;
    void ItemRow(MainController& game) const;
    void ItemShopRow(MainController& game) const;
};

}  // namespace purrfall

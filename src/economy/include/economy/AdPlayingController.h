// The overlay shown while an advert is being shown (adPlayingPanel). Its close control and its two
// diagnostic labels appear only 3 s after the overlay is shown, so a player is never stuck behind an advert
// whose close never arrives; the control treats the advert as closed
// (AdController::ADPlayingPanelCloseButton). The control (adPlayingCloseButton) is drawn over the advert's
// own showcase, not inside the overlay, so nothing lies over it.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace purrfall {

class AdPlayingController : public Component {
public:
    AdPlayingController();

    Ref<GameObject> closeButton, closeCallbackText, rewardCallbackText;

    void ShowCloseButton();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowControls(bool shown);
};

}  // namespace purrfall

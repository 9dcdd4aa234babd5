// A shortcut into the profile (the best-result labels of the start panel): it opens the profile through
// the footer if needed and glides the profile's list to the block of its mode, which pops. A touch on the
// screen stops the glide where it is.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace purrfall {

class Button;
class RectTransform;
class ScrollRect;

class ProfileDirectGoButton : public Component {
public:
    // "normal", "speed", "min" or "score".
    explicit ProfileDirectGoButton(std::string profileItemName);

    std::string profileItemName;
    Ref<Button> profileButton;
    Ref<GameObject> profilePanel;
    Ref<ScrollRect> profileScrollView;
    Ref<RectTransform> profileContentPanel;
    Ref<RectTransform> normalPosition, speedPosition, minPosition, scorePosition;
    float scrollTargetPosition = 1.0f;
    bool normalGoCheck = false, speedGoCheck = false, minGoCheck = false, scoreGoCheck = false;

    void ClickDirectGoButton();
    bool Gliding() const { return normalGoCheck || speedGoCheck || minGoCheck || scoreGoCheck; }

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    Sequence GoProcess();
    void StopGlide();
    float smoothDeltaTime = 1.0f / 60.0f;
};

}  // namespace purrfall

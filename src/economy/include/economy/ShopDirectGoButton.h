// A shortcut into the shop's list (the "+" beside the coins, say): a click opens the shop when it is
// hidden and glides its scroll list to a section - the special offers at the top ("specialItem") or the
// backgrounds ("background"). A finger on the screen stops the glide where it is.
//
// The scene gives the objects by name: shopButton (the control that opens the shop), shopPanel,
// shopScrollView (a ScrollRect), shopContentPanel, backgroundPosition and specialItemPosition.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace purrfall {

class Button;
class RectTransform;
class ScrollRect;

class ShopDirectGoButton : public Component {
public:
    struct Names {
        std::string shopButton, shopPanel, shopScrollView, shopContentPanel, backgroundPosition,
            specialItemPosition;
    };
    ShopDirectGoButton(std::string shopItemName, Names names);

    std::string shopItemName;
    Ref<Button> shopButton;
    Ref<GameObject> shopPanel;
    Ref<ScrollRect> shopScrollView;
    Ref<RectTransform> shopContentPanel;
    Ref<RectTransform> backgroundPosition;
    Ref<RectTransform> specialItemPosition;
    float scrollTargetPosition = 1.0f;
    bool specialGoCheck = false;
    bool backgroundGoCheck = false;

    void ClickDirectGoButton();

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    Names names;
};

}  // namespace purrfall

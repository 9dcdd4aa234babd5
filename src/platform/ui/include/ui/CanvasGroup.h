// Settings that apply to a whole panel and everything below it: alpha multiplies the opacity of every
// element inside; a group that is not interactable makes its buttons not clickable; one that does not
// block raycasts lets the pointer through all of it.
#pragma once

#include "engine/Component.h"

namespace purrfall {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // The product of every group alpha from the object up to its canvas.
    static float GroupAlpha(const GameObject& object);
    static bool GroupInteractable(const GameObject& object);
    static bool GroupBlocksRaycasts(const GameObject& object);
};

}  // namespace purrfall

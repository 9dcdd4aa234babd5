/*
 * Combines the settings of the enabled CanvasGroups on an object and its ancestors, up to the
 * root. Opacities multiply, so 0.5 inside 0.5 gives 0.25, while a single group that refuses
 * interaction or raycasts decides for everything below it.
 */
#include "ui/CanvasGroup.h"

#include "engine/GameObject.h"

namespace purrfall {

float CanvasGroup::GroupAlpha(const GameObject& object) {
    float alpha = 1.0f;
    for (const GameObject* o = &object; o; o = o->Parent())
        for (auto* g : o->GetComponents<CanvasGroup>()) alpha *= g->Enabled() ? g->alpha : 1.0f;
    return alpha;
}

bool CanvasGroup::GroupInteractable(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent())
        for (auto* g : o->GetComponents<CanvasGroup>())
            if (g->Enabled() && !g->interactable) return false;
    return true;
}

bool CanvasGroup::GroupBlocksRaycasts(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent())
        for (auto* g : o->GetComponents<CanvasGroup>())
            if (g->Enabled() && !g->blocksRaycasts) return false;
    return true;
}

}  // namespace purrfall

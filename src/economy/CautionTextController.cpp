/*
 * Feeds the "Minus_CatFish" token of a caution label with the amount the shop reports, or "0" when
 * the game object or its shop cannot be found.
 */
#include "economy/CautionTextController.h"

#include "economy/ShopController.h"
#include "engine/GameObject.h"
#include "game/GameControllerObject.h"
#include "ui/Label.h"

namespace purrfall {

void CautionTextController::Awake() {
    if (Label* label = Object().GetComponent<Label>())
        label->localized.SetTokenHook("Minus_CatFish", [&engine = GetEngine()] {
            const GameObject* game = GameControllerObject(engine);
            const ShopController* shop = game ? game->GetComponent<ShopController>() : nullptr;
            return shop ? shop->CautionPanelMinusCatFishTextModule() : std::string("0");
        });
}

void CautionTextController::OnEnable() {
    if (Label* label = Object().GetComponent<Label>()) {
        // The shop's amount can change while the label is hidden, so the text is made stale first
        // and then built again with the present value.
        label->localized.Invalidate();
        label->RefreshTerm();
    }
}

}  // namespace purrfall

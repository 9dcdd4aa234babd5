#include "economy/CautionTextController.h"

#include "engine/GameObject.h"
#include "game/MainController.h"
#include "ui/Label.h"

namespace purrfall {

void CautionTextController::Awake() {
    if (Label* label = Object().GetComponent<Label>())
        label->localized.SetTokenHook("Minus_CatFish", [] {
            const MainController* game = MainController::instance;
            return game ? game->CautionPanelMinusCatFishTextModule() : std::string("0");
        });
}

void CautionTextController::OnEnable() {
    if (Label* label = Object().GetComponent<Label>()) {
        label->localized.Invalidate();
        label->RefreshTerm();
    }
}

}  // namespace purrfall

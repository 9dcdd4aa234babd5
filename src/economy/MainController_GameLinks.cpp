// The core's questions to the items, the adverts and the wallet's counters, answered for the parts of them
// still on the controller class.
#include "economy/AdController.h"
#include "economy/ResourceController.h"
#include "game/MainController.h"

namespace purrfall {

void MainController::NewGameItems() {
    ingameShopHoldCheck = false;
    ResetItems();
}

bool MainController::AdShowing() const {
    return AdController::instance && AdController::instance->AdShowing();
}

bool MainController::CanShowAd() const {
    return AdController::instance && AdController::instance->CanShowAd();
}

void MainController::AddCoins(int delta) {
    if (ResourceController::instance) ResourceController::instance->CoinManager(delta);
}

void MainController::ItemButtonsOn() {
    if (ResourceController::instance) ResourceController::instance->ItemAllButtonON();
}

std::string MainController::BallPreviewPicture(int levelIndex) const {
    const ResourceController* resources = ResourceController::instance;
    if (!resources || levelIndex < 0 || levelIndex >= int(resources->catBallImage_Default.size())) return {};
    return resources->catBallImage_Default[std::size_t(levelIndex)];
}

}  // namespace purrfall

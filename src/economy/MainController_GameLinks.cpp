// The core's questions to the wallet's counters, answered on the controller class.
#include "economy/ResourceController.h"
#include "game/MainController.h"

namespace purrfall {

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

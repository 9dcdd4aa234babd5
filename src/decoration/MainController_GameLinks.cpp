// The core's question to the decoration, answered while the decoration's game start is on the controller
// class.
#include "game/MainController.h"

namespace purrfall {

void MainController::DressForGame() {
    RebuildWornAccessories();
    PaintBackground();
}

}  // namespace purrfall

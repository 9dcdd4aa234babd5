// The core's question to the cloud save, answered while the cloud save is on the controller class.
#include "game/MainController.h"

namespace purrfall {

void MainController::SaveAfterGame() {
    if (cloudSaveCheck) ClickSaveData();
}

}  // namespace purrfall

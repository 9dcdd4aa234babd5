#include "economy/ShopPanelController.h"

namespace purrfall {

void ShopPanelController::OnEnable() {
    shopOpenCheck = true;
}

void ShopPanelController::OnDisable() {
    shopOpenCheck = false;
}

}  // namespace purrfall

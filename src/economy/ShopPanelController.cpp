/*
 * Passes the shop panel's being enabled or disabled on to TimeController, whose countdown text is
 * refreshed only while its flag is set.
 */
#include "economy/ShopPanelController.h"

#include "economy/TimeController.h"

namespace purrfall {

void ShopPanelController::OnEnable() {
    shopOpenCheck = true;
    if (TimeController::instance) TimeController::instance->shopOpenCheck = true;
}

void ShopPanelController::OnDisable() {
    shopOpenCheck = false;
    if (TimeController::instance) TimeController::instance->shopOpenCheck = false;
}

}  // namespace purrfall

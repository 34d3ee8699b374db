/*
 * Passes wait-circle requests on to the app manager, and does nothing while there is no active
 * one.
 */
#include "game/ui/loading.h"

#include "game/ui/app_manager.h"
#include "game/ui/wait_overlay.h"

namespace grelo::CommonFunc {

void loadScreenIndicator(bool isActive) {
    if (AppManager::isActiveObject()) appManager().waitOverlay.isLoading = isActive;
}

void destroyLoadingView() {
    if (AppManager::isActiveObject()) appManager().loadAndServerObjActive(false);
}

} // namespace grelo::CommonFunc

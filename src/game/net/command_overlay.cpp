#include "game/net/command_overlay.h"

#include "engine/scene/world.h"
#include "game/ui/app_manager.h"

namespace grelo {

void CommandOverlay::raise(Claim claim) {
    AppManager& app = appManager();
    if (!scene_) handOver();
    scene_ = world().scene();
    ownsCircle_ |= claim == Claim::Whole || !app.isActiveLoadAndServerObj();
    ownsMask_ |= claim == Claim::Whole || !app.isActiveLoadMask();
    app.loadAndServerObjActive(true);
}

void CommandOverlay::lower() {
    if (scene_ && !world().loadingScene()) {
        if (ownsCircle_) appManager().loadAndServerObjActive(false);
        if (ownsMask_) appManager().loadMaskActive(false);
    }
    handOver();
}

void CommandOverlay::handOver() {
    ownsCircle_ = false;
    ownsMask_ = false;
}

} // namespace grelo

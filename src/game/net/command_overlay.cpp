#include "game/net/command_overlay.h"

#include <algorithm>

#include "engine/scene/world.h"
#include "game/ui/app_manager.h"

namespace grelo {

void CommandOverlay::raise(bool parallel) {
    AppManager& app = appManager();
    if (!scene_) handOver();
    scene_ = world().scene();
    ownsCircle_ |= !parallel || !app.isActiveLoadAndServerObj();
    ownsMask_ |= !parallel || !app.isActiveLoadMask();
    if (parallel) {
        ++parallelCommands_;
        app.parallelRequestMaskActive(true);
    }
    app.loadAndServerObjActive(true);
}

void CommandOverlay::parallelEnded() {
    parallelCommands_ = std::max(parallelCommands_ - 1, 0);
    if (parallelCommands_ == 0) appManager().parallelRequestMaskActive(false);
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

void CommandOverlay::drop() {
    handOver();
    parallelCommands_ = 0;
    appManager().loadAndServerObjActive(false);
    appManager().loadMaskActive(false);
    appManager().parallelRequestMaskActive(false);
}

} // namespace grelo

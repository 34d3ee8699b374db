#include "app/root_wiring.h"

#include "app/scene_table.h"
#include "engine/scene/world.h"
#include "game/net/external_resouce_manager.h"
#include "game/ui/app_manager.h"

namespace grelo {
namespace {

void buildOverlays() {
    AppManager& root = appManager();
    root.extResManager = root.node().spawn<ExternalResouceManager>("ExtarnalResouceManager");
}

} // namespace

void wireRoot() {
    world().buildScene = buildScene;
    appManager().wiring.buildOverlays = buildOverlays;
}

void startGame() {
    wireRoot();
    world().loadScene("Start");
}

} // namespace grelo

#include "app/root_wiring.h"

#include "app/scene_table.h"
#include "engine/scene/world.h"
#include "game/ui/app_manager.h"

namespace grelo {

void wireRoot() {
    world().buildScene = buildScene;
    appManager();
}

void startGame() {
    wireRoot();
    world().loadScene("Start");
}

} // namespace grelo

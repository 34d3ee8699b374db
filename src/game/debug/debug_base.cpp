/*
 * Builds the debug scene's menu and replay page and switches between them: the menu asks for a
 * replay through `replayGacha`, and the page's callback brings the menu back.
 */
#include "game/debug/debug_base.h"

#include "engine/scene/world.h"
#include "game/core/layers.h"
#include "game/core/text.h"
#include "game/debug/debug_gach_show.h"
#include "game/debug/debug_main.h"
#include "game/ui/app_manager.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {

void DebugBase::onStart() {
    appManager().changeSceneFarmBGIsActive(world().sceneName());
    playBGM("marriage");
    node().layer = LayerName::GUI;
    const View GUI = View(node()).group("GUI");
    debugMain = GUI.add<DebugMain>("DebugMain", DebugMain::Host{.replayGacha = bind(&DebugBase::replayGacha)});
    debugGachShow = GUI.add<DebugGachShow>("DebugGachShow", bind([this] { debugMain->setActive(true); }));
    CommonFunc::destroyLoadingView();
}

void DebugBase::onStep() {
    // The exchange lets only the first step open the menu, so later steps do not reopen it during
    // a replay.
    if (std::exchange(opened_, true)) return;
    debugMain->setActive(true);
}

void DebugBase::replayGacha(int showId, int rare) {
    debugGachShow->setInfo(showId, rare);
    debugMain->setActive(false);
    // A failed start never runs the page's callback, so the menu must be restored here.
    if (!debugGachShow->startShow()) {
        debugMain->setActive(true);
        showMessage(T::_("DebugGachShow#1"));
    }
}

} // namespace grelo

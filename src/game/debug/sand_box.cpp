/*
 * Turns the scene into a plain stage when its root starts: it reports the scene's name to the app
 * manager, switches off the loading displays, and then draws a background, a title, an explanation
 * and a button back to the title scene.
 */
#include "game/debug/sand_box.h"

#include "engine/scene/world.h"
#include "game/core/layers.h"
#include "game/core/text.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/kit/view.h"
#include "game/ui/loading.h"

namespace grelo {

void SandBox::onStart() {
    appManager().changeSceneFarmBGIsActive(world().sceneName());
    appManager().loadAndServerObjActive(false);
    appManager().loadMaskActive(false);
    CommonFunc::destroyLoadingView();
    node().layer = LayerName::GUI;
    const View GUI = View(node()).group("GUI");
    GUI.frame("background", "window_024");
    GUI.text("title", "SandBox", 48).bold().at(0.5f, 0.955f);
    GUI.text("explain", T::_("SandBox#1"), 44).colored(Palette::faint).at(0.5f, 0.5f);
    GUI.button("GoTitle", "button_011", goTo("Title")).silent().at(0.985f, 0.975f, Anchor::UpperRight);
}

} // namespace grelo

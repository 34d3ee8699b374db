/*
 * Readies a scene that consists of one titled list: it sets the background and music, activates
 * the global menu, clears the loading view and mask, then builds the panel. The scroller comes
 * back empty, for the derived scene to fill. GUI and title are set here, so a derived scene can
 * use them only after this call.
 */
#include "game/menu/list_scene.h"

#include "engine/scene/world.h"
#include "game/core/layers.h"
#include "game/menu/short_menu_main.h"
#include "game/ui/app_manager.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/loading.h"
#include "game/ui/sound_player.h"

namespace grelo {

Scroller& ListScene::openScene(std::string_view titlePicture, ListWindow window, float markSlack, float tapReach) {
    // Behind every pop-up of the layer.
    constexpr float depth = 10;
    appManager().changeSceneFarmBGIsActive(world().sceneName());
    playBGM("marriage");
    ShortMenuMain::Instantiate().setActive(true);
    CommonFunc::destroyLoadingView();
    appManager().loadMaskActive(false);

    node().layer = LayerName::GUI;
    GUI = View(node()).group("GUI");
    GUI.node().position.z = depth;
    GUI.frame("background", window.backdrop);
    title = GUI.picture("title", titlePicture).at(0.5f, 0.9458f);
    // The window is given in fractions: on a rectangle 1000 wide, the default width of 0.71309
    // makes a list about 713 wide.
    const Rect area = GUI.part(window.centre, window.size);
    return GUI.add<Scroller>("List", ScrollerStyle{.area = area,
                                                   .background = "parts_056",
                                                   .markSlack = markSlack,
                                                   .tapReach = tapReach,
                                                   .barOnCorners = true});
}

} // namespace grelo

#include "app/closed_scene.h"

#include "game/core/layers.h"
#include "game/core/text.h"
#include "game/ui/app_manager.h"
#include "game/ui/kit/view.h"
#include "game/ui/loading.h"
#include "game/ui/scene_switch.h"

namespace grelo {

void ClosedScene::onStart() {
    node().layer = LayerName::GUI;
    const View screen(node());
    screen.frame("backdrop", "Image/Tutorial/TRANSITION/trans_006");
    const View window = screen.group("ClosedScene", screen.part({0.5f, 0.5f}, {0.46f, 0.48f}));
    window.frame("frame", "window_008");
    window.text("explain", T::_("ClosedScene#1"), 56).at(0.5f, 0.64f);
    window.button("farmBtn", "button_back_to_farm", [] { CommonFunc::changeScene("MainFarm"); })
        .at(0.5f, 0.26f)
        .sound("back");

    appManager().Init();
    appManager().changeSceneFarmBGIsActive("");
    appManager().loadMaskActive(false);
    CommonFunc::destroyLoadingView();
}

} // namespace grelo

/*
 * Fills a scene with a backdrop and one window, whose single button leads to the player's own
 * farm. The constructor does it all in one pass: the window is built first, then the menu is set
 * and the loading view, load mask and tips are cleared away.
 */
#include "game/couple/marriage_error_base.h"

#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/menu/short_menu_main.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/kit/view.h"
#include "game/ui/loading.h"

namespace grelo {
namespace {

void buildScreen(const View& screen) {
    screen.frame("background", "window_019");
    const View window = screen.within(screen.part({0.5f, 0.5f}, {0.65535f, 0.70291f}));
    window.frame("parentPopBG", "window_008");
    // The scene name is read once, while the window is built, so it must be in the game data
    // before this component is made.
    window.text("consentText", T::_("MarriageErrorMain#212", AppFunc::getGameData().m_errorSceneName), 56)
        .at(0.5f, 0.8f, Anchor::UpperCenter)
        .wrapped(0.88f * window.width());
    window.button("farmBtn", "button_096", [] { goToOwnFarm(FarmType::Single); }).at(0.5f, 0.2f).sound("tap");
}

} // namespace

MarriageErrorBase::MarriageErrorBase() {
    appManager().changeSceneFarmBGIsActive("MarriageError");
    buildScreen(View(node().addChild("MarriageErrorMain")));

    ShortMenuMain& shortMenu = ShortMenuMain::Instantiate();
    shortMenu.setActive(true);
    shortMenu.shortMenuActive(false);
    CommonFunc::destroyLoadingView();
    appManager().loadMaskActive(false);
    appManager().clearTips();
}

} // namespace grelo

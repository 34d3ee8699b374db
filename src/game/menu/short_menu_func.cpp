#include "game/menu/short_menu_func.h"

#include "engine/scene/world.h"
#include "game/data/app_game_data.h"
#include "game/menu/short_menu_main.h"
#include "game/ui/scene_switch.h"

namespace grelo::ShortMenuFunc {

ShortMenuMain* find() {
    Node* node = world().find("ShortMenuMain");
    return node ? node->get<ShortMenuMain>() : nullptr;
}

void setShortMenuActive(bool active, Target target) {
    ShortMenuMain* menu = find();
    if (!menu) return;
    if (target == Target::WholeView) {
        menu->shortMenuViewActive(active);
    } else {
        menu->shortMenuActive(active);
    }
}

void setBanner(int id, bool showMenu) {
    if (ShortMenuMain* menu = find()) menu->setBanner(id, showMenu);
}

NoticeDetail* getNoticeDetail() {
    ShortMenuMain* menu = find();
    return menu ? menu->noticeDetail() : nullptr;
}

void setReturnTimeActive(bool active) {
    if (ShortMenuMain* menu = find()) menu->setReturnTimeActive(active);
}

void goToGoldShop() {
    AppGameData& game = AppFunc::getGameData();
    game.m_shopKind = ShopKind::Gold;
    game.m_shopTabKind = ShopTabKind::New;
    CommonFunc::changeScene("Shop");
}

} // namespace grelo::ShortMenuFunc

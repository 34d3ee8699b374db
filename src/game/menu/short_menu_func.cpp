/*
 * Looks the menu up by node name on every call and passes the request on, so no pointer has to be
 * kept across a scene change. When the lookup fails, the setters drop the request and the getter
 * returns null, which its callers must check.
 */
#include "game/menu/short_menu_func.h"

#include "engine/scene/world.h"
#include "game/menu/short_menu_main.h"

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

} // namespace grelo::ShortMenuFunc

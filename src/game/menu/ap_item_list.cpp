/*
 * Asks the server for the player's support items, lists the held ones that recover AP, and passes
 * the tapped one's id and count to the detail pop-up. The reply is first written to the shared
 * user data; the list then works from its own filtered copy of that data. Leaving the list ends
 * the whole recovery, so the menu is told as well.
 */
#include "game/menu/ap_item_list.h"

#include "engine/base/fault.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/menu/ap_item_detail.h"
#include "game/menu/short_menu_main.h"
#include "game/net/command.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

/// The bit of "user.get_item" that asks for the support items.
constexpr int supportItems = 8;

// The record looked up must carry the item's own id, so a look-up that yields some other record
// does not count as a match. An item with a count of 0 is left out even if its record fits.
bool recoversApNow(const UserItem& item) {
    const AppGameData& game = AppFunc::getGameData();
    const AppItem& master = game.getItemData(item.itemId);
    return item.num > 0 && master.id == item.itemId && master.category == ItemCategoryEnum::ApRecover &&
           game.checkAppItemInterval(item.itemId);
}

} // namespace

ShortMenuApRecItemList::ShortMenuApRecItemList(ShortMenuMain& menu)
    : PickList({.layer = LayerName::ShortMenu, .depth = 5}), parentBase_(menu) {}

void ShortMenuApRecItemList::getServerItem() {
    command("user.get_item", {{"id", supportItems}})
        .otherwise(T::_("ShortMenuApRecItemList#935"), goTo("Title"))
        .send(bind(&ShortMenuApRecItemList::getRequestAvatarItem));
}

void ShortMenuApRecItemList::getRequestAvatarItem(const Json& reply) {
    AppUserData& userData = AppFunc::getUserData();
    // Either part may be absent from the reply, and the user data it would have replaced then
    // stays as it is. Both are stored before the list is set, because collect reads the items from
    // there.
    if (reply["user"]) setUserWarehouse(userData.m_user, reply["user"]);
    if (reply["support_item"]) userData.setItem(reply["support_item"], true);
    open();
    setList();
}

std::size_t ShortMenuApRecItemList::collect() {
    // The copy below appends, so without this a second opening would list the same items twice.
    itemList_.clear();
    std::ranges::copy_if(AppFunc::getUserData().m_item, std::back_inserter(itemList_), recoversApNow);
    return itemList_.size();
}

void ShortMenuApRecItemList::fillCell(GUI3DTextureBase& cell, std::size_t index) {
    const UserItem& item = at(itemList_, index);
    cell.pressable().onTap(bind(&ShortMenuApRecItemList::OnListTap, item.itemId, item.num)).sound("tap");
    const View card = cell.inside();
    card.frame("plate", "parts_182", card.part({0.5f, 0.59f}, {0.64f, 0.6f}));
    card.item("picture", ItemKind::Item, item.itemId, TextureSizeKind::M).sized(104, 104).at(0.5f, 0.59f);
    card.text("name", AppFunc::getGameData().getItemData(item.itemId).name, 44).bold().fitted(160).at(0.5f, 0.18f);
    auto& badge = card.picture("badge", "ap_item_count").at(0.76f, 0.35f);
    card.text("num", std::to_string(item.num), 42).fitted(badge.width() * 0.8f).on(badge);
}

std::string ShortMenuApRecItemList::emptyText() const {
    return T::_("ShortMenuApRecItemList#503");
}

void ShortMenuApRecItemList::OnListTap(int itemId, int held) {
    parentBase_.shortMenuApRecItemDetail->openFor(itemId, held);
}

void ShortMenuApRecItemList::OnEnd() {
    playSE("back");
    close();
}

// The back sound is left to OnEnd, so that a recovery ended from elsewhere does not play it.
void ShortMenuApRecItemList::close() {
    Hide();
    parentBase_.apRecoverBtnActive(false);
}

} // namespace grelo

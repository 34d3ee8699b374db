/*
 * Shows one item of a friend's warehouse in a pop-up. The setters only store what to show and
 * InitView lays the window out from those fields, so a setter has to run before the pop-up is
 * opened. A picture-book avatar item gets its own layout, with a source part instead of the value
 * line. Either way out sets shortMenuActiveFlag_, which menuReturns reports, before it calls Hide.
 */
#include "game/friends/warehouse/friend_warehouse_confirm.h"

#include <algorithm>

#include "game/data/app_func.h"
#include "game/home/items/item_card.h"
#include "game/ui/app_manager.h"

namespace grelo {
namespace {

constexpr ItemCardWords words{
    .crop = "FriendWarehouseConfirm#571",
    .object = "FriendWarehouseConfirm#600",
    .avatar = "FriendWarehouseConfirm#608",
    .item = "FriendWarehouseConfirm#623",
    .interior = "FriendWarehouseConfirm#616",
    .unknownName = "FriendWarehouseConfirm#281",
    .unknownExplanation = "FriendWarehouseConfirm#339",
    .unknownPictureBookExplanation = "FriendWarehouseConfirm#352",
    .sourceIntro = "FriendWarehouseConfirm#365",
    .sources = {"FriendWarehouseConfirm#746", "FriendWarehouseConfirm#753", "FriendWarehouseConfirm#760"},
};

} // namespace

FriendWarehouseConfirm::FriendWarehouseConfirm()
    : Popup({.size = {0.40375f, 0.87291f}, .frame = "window_002_0", .depth = 5, .hidesMenu = true}) {}

void FriendWarehouseConfirm::setItem(int itemId, WarehouseKind wareKind, int itemNum, bool isLock,
                                     CropRankEnum cropRank, bool isPictureBook, ObtainableID source, int gachaId) {
    m_itemId = itemId;
    m_wareKind = wareKind;
    m_itemNum = itemNum;
    m_lockFlg = isLock;
    m_cropRank = cropRank;
    pictureBook_ = isPictureBook;
    m_currentSource = source;
    m_gachaId = gachaId;
    shortMenuActiveFlag_ = false;
}

void FriendWarehouseConfirm::setItemNonPrams(int itemId, int itemNum, bool isLock) {
    ObtainableID source = ObtainableID::None;
    int gachaId = -1;
    // Whatever the dictionary holds: the warehouse has just fetched what it lacked.
    if (const auto* entry = appManager().ItemDictionaryData.find(ItemKind::Avatar, itemId)) {
        // The record's number is brought into -1 to 2 before the cast, so 5 becomes 2 and -7
        // becomes -1. The gacha id is taken over for a Gacha source alone and otherwise stays -1.
        source = static_cast<ObtainableID>(std::clamp(entry->obtainableId, -1, 2));
        if (source == ObtainableID::Gacha) gachaId = entry->gacha_id;
    }
    setItem(itemId, WarehouseKind::Avatar, itemNum, isLock, CropRankEnum::Seed, true, source, gachaId);
}

void FriendWarehouseConfirm::InitView(const View& view) {
    // Both conditions count: a picture-book item of another kind keeps the plain layout, with the
    // close button in the middle.
    const bool pictureBookAvatar = pictureBook_ && m_wareKind == WarehouseKind::Avatar;
    const ItemCard card = itemCard(words, m_wareKind, m_itemId, m_cropRank, pictureBook_);
    addItemCardTop(view, card, m_itemId);
    // Support items have no sale line.
    if (!pictureBookAvatar && m_wareKind != WarehouseKind::Item)
        addItemCardValue(view, card, m_itemId, "FriendWarehouseConfirm#296");
    addItemCardExplanation(view, card, pictureBookAvatar);
    view.button("noBtn", "button_close", bind(&FriendWarehouseConfirm::OnNo))
        .at(pictureBookAvatar ? 0.25f : 0.5f, 0.15f)
        .sound("back");
    if (pictureBookAvatar) addItemCardSource(view, words, m_currentSource, bind(&FriendWarehouseConfirm::OnYes));
}

void FriendWarehouseConfirm::OnYes() {
    // Without a source there is nowhere to go, so the tap does nothing and the pop-up stays open.
    if (m_currentSource == ObtainableID::None) return;
    // The menu stays hidden while the scene changes.
    shortMenuActiveFlag_ = false;
    Hide();
    goToItemSource(m_currentSource, m_gachaId);
}

void FriendWarehouseConfirm::OnNo() {
    // Set ahead of Hide, so that menuReturns already answers true while the pop-up closes.
    shortMenuActiveFlag_ = true;
    Hide();
}

} // namespace grelo

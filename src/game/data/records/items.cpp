/*
 * Maps rewards, sale results and gift box entries between JSON names and members. The list setters
 * hand their rows to appendJson and do not empty the list themselves, so a caller that wants only
 * the new rows must clear it first.
 */
#include "game/data/records/items.h"

#include "game/data/reading.h"

namespace grelo {

void ItemInfo::describe(Fields& f) {
    f("item_kind", kind)("item_id", id)("item_num", num);
}

void setItemInfo(std::vector<ItemInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

void SellInfo::describe(Fields& f) {
    f("id", id)("num", num)("price", price);
}

// The four sale lists without ranks are aliases of one type, so the setters need distinct names,
// and the compiler will not notice a list passed to the wrong one.
void setObjectSellInfo(std::vector<ObjectSellInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

void setAvatarSellInfo(std::vector<AvatarSellInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

void setInteriorSellInfo(std::vector<InteriorSellInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

void setSupportItemSellInfo(std::vector<SupportItemSellInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

void CropSellInfo::describe(Fields& f) {
    // The crop's rank travels under the name "status".
    f("id", id)("status", rank)("num", num)("price", price);
}

void setCropSellInfo(std::vector<CropSellInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

void UserGift::describe(Fields& f) {
    f("idx", idx)("sender_user_id", sendUId)("item_kind", kind)("item_id", itemId)("item_num", num);
    f("text", explain)("expiry_dttm", limitDttm).positive("kept", kept);
}

void UserSavedItem::describe(Fields& f) {
    f("idx", idx)("item_kind", kind)("item_id", itemId)("item_num", num)("text", text);
}

} // namespace grelo

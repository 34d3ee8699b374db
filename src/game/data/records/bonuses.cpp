/*
 * Ties the records of login bonuses, comeback bonuses and code campaigns to their reply keys. The
 * list setters add rows behind what the list holds, so a caller that wants a fresh list has to
 * empty it first. The comeback bonus is a single record and is replaced whole.
 */
#include "game/data/records/bonuses.h"

#include "game/data/reading.h"

namespace grelo {

void LoginBonusItemInfo::describe(Fields& f) {
    f("item_kind", kind)("item_id", id)("item_num", num)("cond", cond);
}

void setLoginBonusItemInfo(std::vector<LoginBonusItemInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

void LoginBonusInfo::describe(Fields& f) {
    // The item lists are nested records, read through their own field lists.
    f("type", type)("name", name)("text", text)("st_dttm", stDttm)("ed_dttm", edDttm)("this_items", thisItems);
    f("next_items", nextItems)("list", lists)("step", step);
}

void setLoginBonusInfo(std::vector<LoginBonusInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

void ComebackBonusInfo::describe(Fields& f) {
    f("id", id)("name", name)("notice_id", notice_id)("distance_date", distance_date);
}

void setComebackBonusInfo(ComebackBonusInfo& info, const Json& block) {
    // Built from a new record, so nothing of the previous bonus survives.
    info = fromJson<ComebackBonusInfo>(block);
}

// Keys and members differ in places, as with "items" and `itemList`; a member can be renamed
// freely, a key cannot.
void SerialCampaign::describe(Fields& f) {
    f("id", id)("name", name)("code_length", codeLength)("image_path", imagePath)("text", text);
    f("accept_st_dttm", acceptStDttm)("accept_ed_dttm", acceptEdDttm)("status", status);
    f("lockout_dttm", lockOutDttm)("receipt_rem", receiptRem)("items", itemList);
}

void setSerialCampaign(std::vector<SerialCampaign>& list, const Json& rows) {
    appendJson(rows, list);
}

} // namespace grelo

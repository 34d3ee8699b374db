/*
 * Reads the player's history, the presents received or sent, and the log of spendings. Presents of
 * both directions share one record and one helper, which is told the keys that differ. A spending
 * is read in two stages, as its type selects the reader for the attached info block.
 */
#include "game/data/records/history.h"

#include "game/data/reading.h"

namespace grelo {

void UserHistory::describe(Fields& f) {
    f("send_user_id", sendUserId)("text", text)("dttm", dttm);
}

void setUserHistory(std::vector<UserHistory>& list, const Json& rows) {
    appendJson(rows, list);
}

void PresentInfo::describe(Fields& f) {
    f("idx", idx)("item_kind", kind)("item_id", itemId)("item_num", num);
}

namespace {

// PresentInfo::describe leaves out the user and the time because their keys depend on the
// direction; they are read here from the keys passed in.
void appendPresents(std::vector<PresentInfo>& list, const Json& rows, const char* userKey, const char* timeKey) {
    for (const Json& row : rows) {
        auto present = fromJson<PresentInfo>(row);
        readFields(row, [&](Fields& f) { f(userKey, present.userId)(timeKey, present.dttm); });
        list.push_back(std::move(present));
    }
}

} // namespace

void setReceivedPresent(std::vector<PresentInfo>& list, const Json& rows) {
    appendPresents(list, rows, "sender_user_id", "receive_dttm");
}

void setPresented(std::vector<PresentInfo>& list, const Json& rows) {
    appendPresents(list, rows, "user_id", "create_dttm");
}

void ConsumeLogInfo::describe(Fields& f) {
    f("idx", idx)("user_id", userId)("item_kind", kind)("item_id", itemId)("type", type)("param_0", param_0);
    f("param_1", param_1)("param_2", param_2)("amount", amount)("create_dttm", dttm);
}

void ConsumeLogInfo::afterRead(const Json& row) {
    const Json info = row["info"];
    if (!info.isObject()) return;
    // The type has to be read before this point. Each case creates its optional and fills it in
    // place; for other types all of them stay empty, even if the row has an info object.
    switch (type) {
    case ConsumeType::SHOP_PRODUCT: return setShopProduct(shopProductInfo.emplace(), info);
    case ConsumeType::GACHA_PRODUCT: return setGachaProductInfo(gachaProductInfo.emplace(), info);
    case ConsumeType::GACHA_STEP: return setGachaStepData(gachaStepData.emplace(), info);
    case ConsumeType::LOTTERY_APPLY: return setSweepstakesInfo(sweepInfo.emplace(), info);
    default: return;
    }
}

void setConsumeLog(std::vector<ConsumeLogInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

} // namespace grelo

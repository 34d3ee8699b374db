/*
 * Maps the player's held things from server rows and gives them a common newest-first order. In
 * each record, describe ties JSON names to members, and afterRead then settles the time that
 * follows from them. Most kinds turn that time into sortUnixTimeCnt, the one value that
 * CompareUpdateDttm looks at, so records must be read before they are sorted.
 */
#include "game/data/records/holdings.h"

#include "game/core/dates.h"
#include "game/data/reading.h"

namespace grelo {

namespace {

/// Sorts behind everything that the player has really received.
constexpr const char* oldestDttm = "2000-01-01 00:00:00";
constexpr int marriageItemId = 17;

/// Steps of 100 ns since 1601, the time taken as written.
std::int64_t sortTimeOf(const std::string& dttm) {
    constexpr std::int64_t stepsPerSecond = 10'000'000;
    require(!dttm.empty(), "a held item has no update time");
    // Two times one second apart differ by 10,000,000. A date in 2000 gives about 1.26e17, far
    // beyond an int but well within 64 bits.
    return (CommonFunc::setDateTime(dttm) - DateTime(1601, 1, 1)).totalSeconds * stepsPerSecond;
}

} // namespace

int CompareUpdateDttm(const BaseUserHaveItem& x, const BaseUserHaveItem& y) {
    // Comparing rather than subtracting avoids squeezing a 64-bit difference into an int. For x =
    // 5 and y = 3 it gives 0 - 1 = -1, so x comes first; equal times give 0.
    return int(x.sortUnixTimeCnt < y.sortUnixTimeCnt) - int(x.sortUnixTimeCnt > y.sortUnixTimeCnt);
}

void UserHaveCrop::describe(Fields& f) {
    f("crop_id", cropId)("seed_num", seedNum)("rank_b_num", rankBNum)("rank_a_num", rankANum);
    f("rank_s_num", rankSNum)("update_dttm", updateDttm);
}

void UserHaveCrop::afterRead(const Json&) {
    sortUnixTimeCnt = sortTimeOf(updateDttm);
}

void UserHaveObject::describe(Fields& f) {
    f("object_id", objectId)("num", num)("lock_flg", lock_flg)("update_dttm", updateDttm);
}

void UserHaveObject::afterRead(const Json&) {
    sortUnixTimeCnt = sortTimeOf(updateDttm);
}

void UserHaveAvatar::describe(Fields& f) {
    f("avatar_item_id", avatarId)("num", num)("lock_flg", lock_flg)("use_dttm", useDttm);
    f("update_dttm", updateDttm);
}

void UserHaveAvatar::afterRead(const Json&) {
    // The empty checks come first because sortTimeOf rejects an empty time. On a tie the update
    // time stays; with both empty, the call below raises the fault.
    const bool usedLater = !useDttm.empty() && (updateDttm.empty() || sortTimeOf(updateDttm) < sortTimeOf(useDttm));
    sortDttm = usedLater ? useDttm : updateDttm;
    sortUnixTimeCnt = sortTimeOf(sortDttm);
}

void UserItem::describe(Fields& f) {
    f("support_item_id", itemId)("num", num)("update_dttm", updateDttm);
}

void UserItem::afterRead(const Json&) {
    // Overwrites even a time that the row does have, so this item sorts behind whatever came after
    // 2000.
    if (itemId == marriageItemId) updateDttm = oldestDttm;
    sortUnixTimeCnt = sortTimeOf(updateDttm);
}

void UserGachaTicket::describe(Fields& f) {
    f("ticket_id", itemId)("num", num)("update_dttm", updateDttm);
}

void UserGachaTicket::afterRead(const Json& row) {
    if (!row["update_dttm"]) updateDttm = oldestDttm;
}

void UserHaveInterior::describe(Fields& f) {
    f("interior_item_id", interiorId)("num", num)("lock_flg", lock_flg)("update_dttm", updateDttm);
}

void UserHaveInterior::afterRead(const Json&) {
    sortUnixTimeCnt = sortTimeOf(updateDttm);
}

} // namespace grelo

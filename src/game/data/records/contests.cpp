/*
 * Reads the records of avatar, farm and interior contests. Entrants come in two steps:
 * `setZazazoEntryUserInfo` lists them, and `setZazazoEntryUserFriendshipInfo` then fills in
 * friendships by user id, so it must run second. Setters for single records replace them, but keep
 * the parts that the block does not carry.
 */
#include "game/data/records/contests.h"

#include <algorithm>

#include "game/data/reading.h"

namespace grelo {

void ZazazoInfo::describe(Fields& f) {
    f("id", id)("name", name)("type", type)("ranking_id", rankingId)("entry_item_id", entryItemId);
    f("entry_atr", entryAtr)("entry_unit", entryUnit)("st_dttm", stDttm)("ed_dttm", edDttm);
    f("entry_st_dttm", entryStDttm)("entry_ed_dttm", entryEdDttm)("vote_st_dttm", voteStDttm);
    f("vote_ed_dttm", voteEdDttm);
}

void setZazazoInfo(ZazazoInfo& info, const Json& block) {
    info = fromJson<ZazazoInfo>(block);
}

void ZazazoEntryUserInfo::describe(Fields& f) {
    f("user_id", userId)("name", name)("sex", sex)("avatar", wearAvatar)("couple_idx", coupleIdx)("part", part);
    f("score", score)("limit", limit)("friendship", friendship)("last_login_dttm", lastLoginDttm);
}

void ZazazoEntryUserInfo::afterRead(const Json& row) {
    // An entrant counts as entered unless told otherwise: a missing "entry" reads as 1 and gives
    // true, while 0 gives false.
    entry = row["entry"].asInt(1) > 0;
}

void setZazazoEntryUserInfo(std::vector<ZazazoEntryUserInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

void setZazazoEntryUserFriendshipInfo(std::vector<ZazazoEntryUserInfo>& entrants, const Json& rows) {
    for (const Json& row : rows) {
        const int userId = row["user_id"].asInt(0);
        // Finds the first entrant with this id; a second one with the same id would keep its old
        // friendship.
        const auto entrant = std::ranges::find(entrants, userId, &ZazazoEntryUserInfo::userId);
        // A row without a user id reads as 0 and is skipped, or it could match an entrant whose
        // own id was left at 0.
        if (userId == 0 || entrant == entrants.end()) continue;
        readFields(row, [&](Fields& f) { f("friendship", entrant->friendship, 0); });
    }
}

void ZazazoEntryCoupleInfo::describe(Fields& f) {
    f("couple_idx", coupleIdx)("score", score)("limit", limit);
}

void setZazazoEntryCoupleInfo(std::vector<ZazazoEntryCoupleInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

void SeriousYellInfo::describe(Fields& f) {
    f("score", score)("price", price);
}

void setSeriousYellInfo(SeriousYellInfo& info, const Json& block) {
    // The chosen `id` is not among the keys, so it is carried into the new record by hand; score
    // and price start afresh.
    info = readOver(block, SeriousYellInfo{.id = info.id});
}

void FarmContestInfo::describe(Fields& f) {
    f("id", contestId)("ticket", ticket)("ticket_price", ticketPrice)("day_ticket", day_ticket)("score", score);
    f("limit", limit);
}

// Replaces every field of `FarmContestInfo`, which `setInteriorContestInfo` relies on as well.
void setFarmContestInfo(FarmContestInfo& info, const Json& block) {
    info = fromJson<FarmContestInfo>(block);
}

void setInteriorContestInfo(InteriorContestInfo& info, const Json& block) {
    // Passes the record as its base, so the assignment inside replaces the base fields and leaves
    // `seriousYellInfo` alone.
    setFarmContestInfo(info, block);
}

} // namespace grelo

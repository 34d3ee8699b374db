/*
 * Reads everything about rankings: the lists to choose from, the standings of one ranking, its
 * prizes, and the player's own results. Most setters only pass rows or a block on to the record's
 * describe. The standings are the exception: RankingStandings::read takes the header first,
 * because the header's unit decides whether the rows are players or couples. Its headers outlive a
 * reply while its rows do not, so the object has to be kept between replies that leave the header
 * out.
 */
#include "game/data/records/rankings.h"

#include "game/data/reading.h"

namespace grelo {

void RankingRegularInfo::describe(Fields& f) {
    f("id", id)("name", name)("image_path", imagePath)("img_ver", imageVersion)("interval", interval);
    f("reward", reward)("st_dttm", stDttm)("ed_dttm", edDttm)("entried", entried);
}

// Also serves the super rankings, whose type is an alias of this one, so a field added here is
// read for both.
void RankingSpecialInfo::describe(Fields& f) {
    f("id", id)("kind", kind)("name", name)("image_path", imagePath)("img_ver", imageVersion)("status", status);
    f("reward", reward)("zazazo_id", zazazoId)("st_dttm", stDttm)("ed_dttm", edDttm)("result_dttm", resDttm);
    f("entried", entried);
}

void RankingMascotInfo::describe(Fields& f) {
    f("id", id)("name", name)("image_path", imagePath)("img_ver", imageVersion)("status", status);
    f("zazazo_id", zazazoId)("st_dttm", stDttm)("ed_dttm", edDttm)("result_dttm", resDttm);
}

void setRankingRegularInfo(std::vector<RankingRegularInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

void setRankingSpecialInfo(std::vector<RankingSpecialInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

// Takes the same type as the special list, so the compiler cannot tell the two lists apart when
// they are swapped.
void setRankingSuperInfo(std::vector<RankingSuperInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

void setRankingMascotInfo(std::vector<RankingMascotInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

void RankingRegularData::describe(Fields& f) {
    f("name", name)("unit", unit)("st_dttm", stDttm)("ed_dttm", edDttm)("status", status);
    f("prev_status", prevStatus)("interval", interval);
}

void RankingSpecialData::describe(Fields& f) {
    f("name", name)("unit", unit)("st_dttm", stDttm)("ed_dttm", edDttm)("status", status)("kind", kind);
    f("zazazo_id", zazazoId);
}

// The old header is replaced as a whole, so no value of the previous ranking lingers in it.
void setRankingRegularData(RankingRegularData& info, const Json& block) {
    info = fromJson<RankingRegularData>(block);
}

void setRankingSpecialData(RankingSpecialData& info, const Json& block) {
    info = fromJson<RankingSpecialData>(block);
}

void RankingUserResult::describe(Fields& f) {
    f("rank", rank)("score", score)("name", name)("user_id", userId);
}

void RankingCoupleResult::describe(Fields& f) {
    f("rank", rank)("score", score)("name_0", name0)("name_1", name1)("user_id_0", userId0)("user_id_1", userId1);
}

void setRankingUserResult(std::vector<RankingUserResult>& list, const Json& rows) {
    appendJson(rows, list);
}

void setRankingCoupleResult(std::vector<RankingCoupleResult>& list, const Json& rows) {
    appendJson(rows, list);
}

// Every family other than Regular shares the special header. Before any header has been read, unit
// is 0, which means players.
int RankingStandings::unit(RankingRSKind family) const {
    return family == RankingRSKind::Regular ? regular.unit : special.unit;
}

void RankingStandings::read(RankingRSKind family, const Json& reply) {
    // Both lists are emptied before anything can return or fail, so old rows never stand under a
    // new header, and at most one list is filled afterwards.
    users.clear();
    couples.clear();
    // A reply without a header keeps the last one of this family. If that had unit 1, the new rows
    // are still read as couples.
    if (const Json header = reply["ranking"]) {
        if (family == RankingRSKind::Regular) {
            setRankingRegularData(regular, header);
        } else {
            setRankingSpecialData(special, header);
        }
    }
    const Json rows = reply["result"];
    // No rows leaves the standings empty, with the header already updated.
    if (!rows) return;
    // Must come after the header is stored: a reply that changes unit from 0 to 1 would otherwise
    // have its couples read as players.
    switch (unit(family)) {
    case 0: setRankingUserResult(users, rows); break;
    case 1: setRankingCoupleResult(couples, rows); break;
    default: break;
    }
}

void RankingReward::describe(Fields& f) {
    // The items of a tier are ItemInfo records, so a change to their JSON names affects prizes
    // too.
    f("rank", rank)("items", items);
}

void setRankingReward(std::vector<RankingReward>& list, const Json& rows) {
    appendJson(rows, list);
}

void RankingResultInfo::describe(Fields& f) {
    f("rank", rank)("score", score);
}

void RankingSimpleData::describe(Fields& f) {
    f("name", name)("st_dttm", stDttm)("ed_dttm", edDttm);
}

// The player's result and the ranking it belongs to are separate blocks; this sets only rank and
// score, and setRankingSimpleData the name and dates.
void setRankingResultInfo(RankingResultInfo& info, const Json& block) {
    info = fromJson<RankingResultInfo>(block);
}

void setRankingSimpleData(RankingSimpleData& info, const Json& block) {
    info = fromJson<RankingSimpleData>(block);
}

void RankingRegularResultItemInfo::describe(Fields& f) {
    f("id", id)("status", status)("rank", rank)("score", score)("name", name);
}

// Differs from the regular past result by the "end" flag alone.
void RankingSpecialResultItemInfo::describe(Fields& f) {
    f("id", id)("status", status)("rank", rank)("score", score)("end", end)("name", name);
}

void setRankingRegularResultItemInfo(std::vector<RankingRegularResultItemInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

void setRankingSpecialResultItemInfo(std::vector<RankingSpecialResultItemInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

} // namespace grelo

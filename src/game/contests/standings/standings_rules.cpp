/*
 * Turns a standings reply into what the screen shows: the rows, the message in place of them, the
 * period's line and which buttons appear. read() must come first, because the other answers depend
 * on the family, tab and header it stores. Times are passed in by the caller, so the same reply
 * can give other answers later.
 */
#include "game/contests/standings/standings_rules.h"

#include "engine/io/json.h"
#include "game/core/dates.h"
#include "game/core/text.h"
#include "game/data/reading.h"

namespace grelo {

void StandingsReply::read(const Json& reply, RankingRSKind family_, RankingRankTabKind tab_) {
    family = family_;
    tab = tab_;
    // The old header is moved in so that the reply is read over it, while users and couples start
    // empty and cannot carry over from the previous reply.
    RankingStandings standings{.regular = std::move(regular), .special = std::move(special)};
    standings.read(family, reply);
    regular = std::move(standings.regular);
    special = std::move(standings.special);
    users = std::move(standings.users);
    couples = std::move(standings.couples);
    // The current value serves as the default, so a missing field changes nothing.
    errorCode = reply["error"].asInt(errorCode);
    rewardFlag = reply["reward"].asBool(rewardFlag);
}

int StandingsReply::rowUnit() const {
    if (family == RankingRSKind::Mascot) return 0;
    return family == RankingRSKind::Regular ? regular.unit : special.unit;
}

// Codes 2 and 3 speak only on the own tab; elsewhere they give an empty text even when there are
// no rows. Codes without a case fall through to the check for an empty list.
std::string StandingsReply::windowText() const {
    const bool own = tab == RankingRankTabKind::Own;
    const bool coupleRows = rowUnit() == 1;
    switch (errorCode) {
    case 2: return own ? T::_("RankingRank#794") : "";
    case 1: return T::_("RankingRank#788");
    case 3: return coupleRows && own ? T::_("RankingRank#804") : "";
    default:
        if (coupleRows && couples.empty()) return T::_("RankingRank#824");
        if (!coupleRows && users.empty()) return T::_("RankingRank#818");
        return "";
    }
}

std::string StandingsReply::periodText(DateTime now) const {
    const DateTime end = CommonFunc::setDateTime(edDttm());
    // An end equal to `now` already counts as ended.
    if (end > now) {
        const DateParts st = CommonFunc::splitDateTime(stDttm());
        const DateParts ed = CommonFunc::splitDateTime(edDttm());
        return T::_("RankingRank#913", st.year, st.month, st.day, st.hour, st.minute, ed.year, ed.month, ed.day,
                    ed.hour, ed.minute);
    }
    return status() == 2 ? T::_("RankingRank#941") : T::_("RankingRank#936");
}

// Besides a period still running, the special data must be of the kind that belongs to the family.
bool StandingsReply::showsVote(DateTime now) const {
    if (family == RankingRSKind::Regular || CommonFunc::setDateTime(special.edDttm) <= now) return false;
    switch (family) {
    case RankingRSKind::Special: return special.kind == RankingInfoKind::Avatar;
    case RankingRSKind::Mascot: return special.kind == RankingInfoKind::Mascot;
    case RankingRSKind::Super: return special.kind == RankingInfoKind::Super;
    default: return false;
    }
}

bool StandingsReply::showsResult(DateTime now) const {
    switch (family) {
    case RankingRSKind::Special:
    case RankingRSKind::Super: return special.status == 2;
    case RankingRSKind::Regular:
        if (regular.prevStatus != 2) return false;
        // Once the running period's end has passed, the previous result is withheld until `status`
        // turns 2. With an end at 12:00 and status 1, it shows at 11:59 and not at 12:01.
        return !(CommonFunc::setDateTime(regular.edDttm) < now && regular.status != 2);
    default: return false;
    }
}

std::vector<RankingRanking> setRankingList(const StandingsReply& reply) {
    std::vector<RankingRanking> rows;
    if (reply.rowUnit() == 0) {
        for (const RankingUserResult& user : reply.users)
            rows.push_back({user.rank, user.name, "", {user.userId}, user.score});
    } else {
        // Names and ids are swapped together, so `name0` still belongs to `userIds[0]`.
        for (const RankingCoupleResult& couple : reply.couples)
            rows.push_back({couple.rank, couple.name1, couple.name0, {couple.userId1, couple.userId0}, couple.score});
    }
    return rows;
}

int ownIndex(const std::vector<RankingRanking>& rows, int playerId) {
    int own = -1;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (std::ranges::count(rows[i].userIds, playerId) > 0) own = static_cast<int>(i);
    return own;
}

} // namespace grelo

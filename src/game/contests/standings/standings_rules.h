#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/date_time.h"
#include "game/data/records/rankings.h"
#include "game/data/screen_kinds.h"

namespace grelo {

/// What the standings screen shows of one "ranking.ranking" reply, apart from drawing it.
struct StandingsReply {
    RankingRSKind family = RankingRSKind::Regular;
    RankingRankTabKind tab = RankingRankTabKind::Own;
    RankingRegularData regular;
    RankingSpecialData special;
    std::vector<RankingUserResult> users;
    std::vector<RankingCoupleResult> couples;
    /// A reply without "error" or "reward" leaves the last one's in force, as it does the header.
    int errorCode = 0;
    bool rewardFlag = false;

    /// Takes in a reply of that family and tab; the rows are always those of this reply.
    void read(const Json& reply, RankingRSKind family, RankingRankTabKind tab);

    /// 1 for couple rows. A mascot ranking always ranks single rows.
    int rowUnit() const;
    const std::string& stDttm() const { return family == RankingRSKind::Regular ? regular.stDttm : special.stDttm; }
    const std::string& edDttm() const { return family == RankingRSKind::Regular ? regular.edDttm : special.edDttm; }
    int status() const { return family == RankingRSKind::Regular ? regular.status : special.status; }

    /// The message in the middle of the list, or empty.
    std::string windowText() const;
    /// The period's line, measured against `now` (the time of the last reply). An empty end has ended.
    std::string periodText(DateTime now) const;
    /// A standing ranking with no periods shows no period and no prize button.
    bool showsPeriod() const { return family != RankingRSKind::Regular || regular.interval != 0; }
    bool showsVote(DateTime now) const;
    bool showsResult(DateTime now) const;
    bool showsReward(DateTime now) const { return showsResult(now) && rewardFlag; }
};

/// One row of the standings: a couple's second member comes first.
struct RankingRanking {
    int rank = 0;
    std::string name0;
    std::string name1;
    /// -1 where the reply named no user.
    std::vector<int> userIds;
    std::int64_t score = 0;
};

std::vector<RankingRanking> setRankingList(const StandingsReply& reply);
/// The last row in which the player stands, or -1.
int ownIndex(const std::vector<RankingRanking>& rows, int playerId);

} // namespace grelo

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "localserver/core/call.h"

namespace grelo::server {

/// The protocol's families: a regular ranking is named by "rid", the others by "sid".
enum class RankingFamily { Regular, Special, Mascot, Super };

/// What the standings need of a ranking of the catalogue, for one of its periods.
struct RankedRanking {
    RankingFamily family = RankingFamily::Regular;
    int id = 0;
    std::string name;
    /// 1 ranks couples, 0 players.
    int unit = 0;
    /// The contest whose `contest_scores` rank it; -1 for a regular ranking, which counts harvested cells.
    int contest = -1;
    /// The protocol's kind of an event ranking (0 avatar contest, 4 mascot, 5 super).
    int kind = 1;
    int zazazoId = -1;
    /// The period shown, and for a regular ranking the one before it; 0 where there is none.
    Time start = 0;
    Time end = 0;
    Time prevStart = 0;
    Time prevEnd = 0;
    /// Days a period lasts; 0 for a regular ranking that does not repeat.
    int interval = 0;
};

/// One place in the standings. The entrant is a user, or a couple's id.
struct Standing {
    int rank = 0;
    int entrant = 0;
    std::int64_t score = 0;
};

/// Every entrant with a score in the period [start, end) as of `at`, best first; equal scores share a place.
std::vector<Standing> standingsOf(Call& call, const RankedRanking& ranking, Time start, Time end, Time at);

/// The entrant that stands for the user in that ranking: the user, or the user's couple; none for a single user in a
/// couple ranking.
std::optional<int> standingEntrant(Call& call, const RankedRanking& ranking, UserId user);

/// The users behind an entrant.
std::vector<UserId> standingMembers(Call& call, const RankedRanking& ranking, int entrant);

/// The catalogue's rankings that have standings, as of `call.now`.
std::vector<RankedRanking> rankedRankings(Call& call);
std::optional<RankedRanking> findRankedRanking(Call& call, RankingFamily family, int id);
/// What a place in that ranking wins.
std::vector<struct Item> prizesFor(Call& call, const RankedRanking& ranking, int rank);

/// The period whose results are out, if any: the one before for a repeating ranking, the only one for the others.
std::optional<std::pair<Time, Time>> publishedPeriod(const RankedRanking& ranking, Time now);

/// Writes the results of every period that has ended and is not yet written.
void publishEndedRankings(Call& call);

} // namespace grelo::server

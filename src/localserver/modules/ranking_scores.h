#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "localserver/modules/inventory.h"
#include "localserver/modules/rankings.h"

// The standings of the catalogue's rankings, from the scores that the server keeps: a contest's `contest_scores`, or
// for the others what the players really do (harvests, visits, their farm's level, a couple's closeness).
namespace grelo::server {

/// One place in the standings. The entrant is a user, or a couple's id.
struct Standing {
    int rank = 0;
    int entrant = 0;
    std::int64_t score = 0;
};

/// Every entrant with a score in the period [start, end] as of `at`, best first; equal scores share a place.
std::vector<Standing> standingsOf(Call& call, const Ranking& ranking, Time start, Time end, Time at);
/// The present period's standings as of now.
std::vector<Standing> standingsNow(Call& call, const Ranking& ranking);

/// The entrant that stands for the user: the user, or the user's couple; none for a single user in a couple ranking.
std::optional<int> standingEntrant(Call& call, const Ranking& ranking, UserId user);
/// The users behind an entrant: a couple's husband first.
std::vector<UserId> standingMembers(Call& call, const Ranking& ranking, int entrant);

/// What a place wins: the first tier that reaches down to it.
std::vector<Item> prizesFor(const Ranking& ranking, int rank);

/// The period whose results are out, if any: a standing ranking's previous one, or an event's own once published.
std::optional<std::pair<Time, Time>> publishedPeriod(const Ranking& ranking, Time now);
/// Writes the results of every period that has come out and is not written yet.
void publishEndedRankings(Call& call);
/// A result of that ranking whose prizes the user has not yet received.
bool rewardWaiting(Call& call, const Ranking& ranking, UserId user);

} // namespace grelo::server

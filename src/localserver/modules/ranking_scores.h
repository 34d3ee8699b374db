#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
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

/// A ranking's standings in one period: the players' scores kept in order as they change (`standings`, with counts
/// that tell a place without reading the places above it), and the neighbours' steady play added as of `at`. What
/// each question costs depends on the rows it answers, not on how many entrants there are.
class Standings {
public:
    Standings(Call& call, const Ranking& ranking, Time start, Time end, Time at);
    /// The present period's, as of now.
    Standings(Call& call, const Ranking& ranking);

    /// The best `count`.
    std::vector<Standing> top(int count);
    /// The entrant's place, if the entrant has a score.
    std::optional<Standing> of(int entrant);
    /// The entrant's place with up to `span` places above and below it; empty without a score.
    std::vector<Standing> around(int entrant, int span);
    /// The best `count` of those entrants, at their places among everyone.
    std::vector<Standing> among(const std::vector<int>& entrants, int count);
    /// Every entrant, best first, for the results of a period that has ended.
    std::vector<Standing> all();

private:
    struct Neighbour {
        int entrant;
        /// What is kept for them, as for anyone, and that with their steady play added.
        std::int64_t kept;
        std::int64_t score;
    };

    /// 1 and the number of entrants with a better score; equal scores share a place.
    int placeOf(std::int64_t score);
    std::int64_t keptScore(int entrant);
    std::int64_t scoreOf(int entrant);
    /// Kept rows, less the neighbours, who are added with their play where `wanted` lets them in.
    std::vector<Standing> withNeighbours(const Json& kept, const std::function<bool(const Standing&)>& wanted);
    /// Sets each row's place, counting the better scores.
    void place(std::vector<Standing>& rows);

    Call& call_;
    Ranking ranking_;
    std::string board_;
    std::vector<Neighbour> neighbours_;
};

/// The entrant that stands for the user: the user, or the user's couple; none for a single user in a couple ranking.
std::optional<int> standingEntrant(Call& call, const Ranking& ranking, UserId user);
/// The users behind an entrant: a couple's husband first, or the two of a couple that has ended since.
std::vector<UserId> standingMembers(Call& call, const Ranking& ranking, int entrant);

/// Whether the ranking is read from the world as it stands (levels, closeness), with no scores kept for a period.
bool readAsItStands(Call& call, const Ranking& ranking);

/// What a place wins: the first tier that reaches down to it.
std::vector<Item> prizesFor(const Ranking& ranking, int rank);

/// The period whose results are out, if any: a standing ranking's previous one, or an event's own once published.
std::optional<std::pair<Time, Time>> publishedPeriod(const Ranking& ranking, Time now);
/// Writes the results of every period that has come out and is not written yet; with `contestsOnly`, of the contests'
/// rankings alone.
void publishEndedRankings(Call& call, bool contestsOnly = false);
/// A period's standings counted without keeping its scores.
struct PeriodStandings {
    Time start = 0;
    Time end = 0;
    std::vector<Standing> all;
};
/// The standings of those scores, as a contest's period ends with them: best first, equal scores sharing a place.
std::vector<Standing> standingsOf(const std::map<int, std::int64_t>& scores);
/// Publishes periods that a walk went past, oldest first, in which only neighbours stood: each is recorded, and each
/// neighbour's result is that of the last of them that they stood in, as publishing each in turn would leave it.
void publishCounted(Call& call, const Ranking& ranking, const std::vector<PeriodStandings>& periods);
/// Has the world's clock look at every ranking's periods as it next walks, after a contest's period has been moved or
/// made.
void rankingPeriodsMoved(Call& call);
/// A result of that ranking whose prizes the user has not yet received.
bool rewardWaiting(Call& call, const Ranking& ranking, UserId user);

} // namespace grelo::server

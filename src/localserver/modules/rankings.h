#pragma once

#include <optional>
#include <string>
#include <vector>

#include "localserver/core/calendar.h"
#include "localserver/core/json.h"

namespace grelo::server {

struct Call;

/// Standing rankings start their periods on Mondays; day 0 was a Thursday.
inline constexpr int kMondayShift = 4;

enum class RankingFamily { Regular, Special, Mascot, Super };
/// Of a period: votes or scores count, the results are being counted, the results are out.
enum class RankingStatus { Running = 0, Counting = 1, Published = 2 };

/// One ranking of the catalogue in its present period, on the server clock.
struct Ranking {
    int id = 0;
    RankingFamily family = RankingFamily::Regular;
    /// 0 an avatar contest, 1 an event ranking, 2 a room contest, 4 a mascot ranking, 5 a super ranking.
    int kind = 1;
    std::string name;
    std::string image;
    /// 0 ranks players, 1 couples.
    int unit = 0;
    /// The contest that scores it, or -1.
    int contestId = -1;
    /// Days a standing ranking's period lasts; 0 for one without periods.
    int interval = 0;
    /// The days on which the catalogue's periods begin: every `every` days from day `firstOn` (a Monday for a weekly
    /// ranking). 0 for a contest's, which its renewals make, and for a ranking without periods.
    int every = 0;
    int firstOn = 0;
    Time start = 0;
    Time end = 0;
    /// When the results of the period come out.
    Time result = 0;
    /// When the next period starts, where the catalogue alone tells it; 0 for a contest's, which its renewal tells.
    Time next = 0;
    RankingStatus status = RankingStatus::Running;
    /// The standing ranking's previous period.
    Time previousStart = 0;
    Time previousEnd = 0;
    std::string text;
    /// Tiers of [kind, id, number] rows, by the last place of each, as the catalogue has them; null for none.
    const Json* rewards = nullptr;
    /// The only crops whose harvest counts; empty for every crop.
    std::vector<int> crops;
};

/// The first day of the ranking's period that `day` lies in, where the catalogue tells its periods.
int firstDayOn(const Ranking& ranking, int day);
/// The day nearest `moment` on which one of the ranking's periods begins: the first day of the period that a world
/// kept under that start, in whatever offset it was counted as a midnight then (a zone's, a move's, or in days of 24
/// hours). Every offset lies within 26 hours of another, and periods begin days apart. A contest's: the nearest day.
int firstDayNear(const Ranking& ranking, Time moment);

/// Every ranking of the catalogue, in its order: standing, event, super and mascot rankings.
std::vector<Ranking> rankings(Call& call);
/// The ranking of that id, or none.
std::optional<Ranking> findRanking(Call& call, int id);
/// The ranking that a contest scores, or none.
std::optional<Ranking> rankingOfContest(Call& call, int contestId);
/// The ranking that the command names by "rid" (a standing ranking) or "sid" (any other); code 1 for none.
Ranking namedRanking(Call& call);

} // namespace grelo::server

#pragma once

#include <vector>

#include "localserver/core/registry.h"
#include "localserver/modules/ranking_scores.h"

// The days of the rankings' periods, however a world counted them, and what the rankings' results share with the
// one-time steps that read the periods that older releases published.
namespace grelo::server {

inline bool isSpecial(const Ranking& ranking) {
    return ranking.family != RankingFamily::Regular;
}

/// The last day of a period that ended at `end`, in whatever offset a world counted it then.
inline int lastDayOf(Time end) {
    return nearestDay(end + 1) - 1;
}

/// Days from a period's first day to the day after its last.
inline int daysOf(const Ranking& ranking) {
    if (ranking.family == RankingFamily::Regular) return ranking.interval;
    return lastDayOf(ranking.end) + 1 - nearestDay(ranking.start);
}

/// A period of a ranking: its days, first to last, in the world's zone. A ranking's periods tile its time: no two
/// that are published overlap, and each is paid once.
struct Span {
    int first = 0;
    int last = 0;
};

/// The period that a world kept scores or visits under `start`, whatever offset it counted that start in.
inline Span periodFrom(const Ranking& ranking, Time start) {
    const int first = firstDayNear(ranking, start);
    return {first, first + daysOf(ranking) - 1};
}

/// The days of a period that this server counts from `start` to `end`.
inline Span spanOf(const Ranking& ranking, Time start, Time end) {
    if (ranking.every > 0) return periodFrom(ranking, start);
    return {nearestDay(start), lastDayOf(end)};
}

/// The period that an older world published as ending at `end`, in whatever offset it counted that end: a contest's
/// may end at any time, when its couple parts.
inline Span periodEndedAt(const Ranking& ranking, Time end) {
    const int days = daysOf(ranking);
    if (ranking.every > 0) return periodFrom(ranking, end + 1 - Time{days} * kDay);
    if (end == ranking.end) return spanOf(ranking, ranking.start, end);
    if (end == ranking.previousEnd) return spanOf(ranking, ranking.previousStart, end);
    return {lastDayOf(end) + 1 - days, lastDayOf(end)};
}

/// The days of the ranking's period that ended at `end`.
inline Time periodStart(const Ranking& ranking, Time end) {
    return startOfDay(periodEndedAt(ranking, end).first);
}

/// A place with prizes is owed until the player opens its result; what it pays is fixed when it is won.
void owe(Call& call, const Ranking& ranking, UserId user, const Standing& standing, Time start, Time end,
         const std::vector<Item>& prizes);

/// The one-time steps that read what older releases published, in the order they run.
void addOlderWorldSteps(Registry& registry);

} // namespace grelo::server

/*
 * Builds the list of rankings anew from the current time at each call, with prizes by rank.
 * Nothing is stored, so the periods move on by themselves when a week turns.
 */
#include "localserver/modules/inventory.h"
#include "localserver/modules/ranking_scores.h"

namespace grelo::server {
namespace {

constexpr int kWeek = 7;

Time startOfWeek(Time now) {
    const Time today = endOfDay(now) - kDay;
    // Weeks begin on days whose number divides by 7: on day 17 the remainder is 3, so it goes back
    // to day 14.
    return today - static_cast<Time>(dayOf(now) % kWeek) * kDay;
}

} // namespace

std::vector<RankedRanking> rankedRankings(Call& call) {
    const Time week = startOfWeek(call.now);
    const Time next = week + kWeek * kDay;
    const Time last = week - kWeek * kDay;
    return {
        {.family = RankingFamily::Regular,
         .id = 1,
         .name = "每週收成排行",
         .unit = 0,
         .start = week,
         .end = next,
         .prevStart = last,
         .prevEnd = week,
         .interval = kWeek},
        {.family = RankingFamily::Regular,
         .id = 2,
         .name = "夫妻收成排行",
         .unit = 1,
         .start = week,
         .end = next,
         .prevStart = last,
         .prevEnd = week,
         .interval = kWeek},
        {.family = RankingFamily::Special,
         .id = 101,
         .name = "農場應援大賽",
         .unit = 0,
         .contest = 1,
         .kind = 1,
         .start = last,
         .end = week},
    };
}

std::optional<RankedRanking> findRankedRanking(Call& call, RankingFamily family, int id) {
    // Ids are matched together with their family. Moving the entry out is fine because the list is
    // a temporary.
    for (RankedRanking& ranking : rankedRankings(call))
        if (ranking.family == family && ranking.id == id) return std::move(ranking);
    return std::nullopt;
}

std::vector<Item> prizesFor(Call&, const RankedRanking&, int rank) {
    // Without this, rank 0 would fall into the first bracket. The first match wins: rank 4 gets 10
    // Gold and 1000 Money, rank 31 nothing.
    if (rank <= 0) return {};
    if (rank <= 3) return {{ItemKind::Gold, 0, 30}, {ItemKind::Money, 0, 3000}};
    if (rank <= 10) return {{ItemKind::Gold, 0, 10}, {ItemKind::Money, 0, 1000}};
    if (rank <= 30) return {{ItemKind::Money, 0, 500}};
    return {};
}

} // namespace grelo::server

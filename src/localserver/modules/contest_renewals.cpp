#include <algorithm>

#include "localserver/core/own_days.h"
#include "localserver/modules/contest_parts.h"
#include "localserver/modules/ranking_scores.h"
#include "localserver/modules/users.h"

// Periods coming round: each contest's period, with days of rest after it, starts again with nobody in it but the
// neighbours, who enter with seeded scores, after its results are out.
namespace grelo::server {
namespace {

/// A period ends a day before the results are out; the next starts after that.
constexpr int kLeastRestDays = 2;

/// Most neighbours enter, and the neighbours' couples, and have had yells for a while.
std::vector<Seed> neighbourSeeds(Call& call, int contest) {
    std::vector<Seed> seeds;
    for (const int user : call.db.numbers("SELECT id FROM users WHERE id < ? ORDER BY id", {kFirstPlayerId})) {
        switch (contest) {
        case kSingleAvatarContest:
            if (user % 5 != 0) seeds.push_back({user, (user * 37) % 90 + 3, true});
            break;
        case kSuperCupContest:
            if (user % 3 != 0) seeds.push_back({user, (user * 29) % 120 + 8, true});
            break;
        case kMascotContest:
            if (user % 2 == 0) seeds.push_back({user, (user * 23) % 60 + 1, true});
            break;
        case kRoomContest: seeds.push_back({user, (user * 11) % 50, false}); break;
        default: break;
        }
    }
    if (contest != kCoupleAvatarContest) return seeds;
    // A players' couple stands in it only by its own entry.
    for (const int couple :
         call.db.numbers("SELECT id FROM couples WHERE husband < ?1 AND wife < ?1 ORDER BY id", {kFirstPlayerId})) {
        seeds.push_back({couple, (couple * 41) % 70 + 5, true});
    }
    return seeds;
}

/// The seeds' scores are set, not added to, since a period that comes round keeps the rows of those who start again.
/// A score that stays as it was is not written, so that the standings do not go over it.
void enterNeighbours(Call& call, int contest, const std::vector<Seed>& seeds) {
    Json entering = Json::array();
    Json scores = Json::array();
    for (const Seed& seed : seeds) {
        if (seed.enters) entering.push_back(seed.entrant);
        scores.push_back({seed.entrant, seed.score});
    }
    call.db.run("INSERT OR IGNORE INTO contest_entries SELECT ?1, value, ?2 FROM json_each(?3)",
                {contest, call.now, entering.dump()});
    call.db.run(
        "INSERT INTO contest_scores SELECT ?1, value ->> 0, value ->> 1 FROM json_each(?2) WHERE true "
        "ON CONFLICT DO UPDATE SET score = excluded.score WHERE score IS NOT excluded.score",
        {contest, scores.dump()});
}

/// The first period began four days ago.
void seedPeriod(Call& call, int contest) {
    const int today = dayOf(call.now);
    const Time start = startOfDay(today - 3);
    const Time finish = startOfDay(today + 15);
    call.db.run(
        "INSERT INTO contest_periods (contest, start, finish, entry_start, entry_finish) VALUES (?, ?, ?, ?, ?)",
        {contest, start, finish, start, contest == kRoomContest ? finish : startOfDay(today + 13)});
    rankingPeriodsMoved(call);
    enterNeighbours(call, contest, neighbourSeeds(call, contest));
}

} // namespace

bool playersIn(Call& call, int contest) {
    const AvatarContest* avatar = findAvatarContest(contest);
    if (avatar && avatar->unit == ContestUnit::Couple) {
        // Any entrant but a couple of two neighbours, one that has ended too.
        const char* sql =
            "SELECT EXISTS (SELECT 1 FROM contest_entries e WHERE e.contest = ?1 AND NOT EXISTS (SELECT 1 FROM couples "
            "c "
            "WHERE c.id = e.entrant AND c.husband < ?2 AND c.wife < ?2)) OR EXISTS (SELECT 1 FROM contest_scores s "
            "WHERE s.contest = ?1 AND NOT EXISTS (SELECT 1 FROM couples c WHERE c.id = s.entrant AND c.husband < ?2 "
            "AND c.wife < ?2))";
        if (call.db.number(sql, {contest, kFirstPlayerId}) != 0) return true;
    } else if (call.db.number("SELECT EXISTS (SELECT 1 FROM contest_entries WHERE contest = ?1 AND entrant >= ?2) OR "
                              "EXISTS (SELECT 1 FROM contest_scores WHERE contest = ?1 AND entrant >= ?2)",
                              {contest, kFirstPlayerId}) != 0) {
        return true;
    }
    const Json& file = call.content.file("server/rankings.json");
    for (const char* family : {"special", "super", "mascot"}) {
        const auto rows = file.find(family);
        if (rows == file.end()) continue;
        for (const Json& row : *rows) {
            if (row.value("zazazo_id", -1) != contest) continue;
            if (call.db.number("SELECT EXISTS (SELECT 1 FROM ranking_prizes WHERE ranking = ? AND special = 1)",
                               {row.value("id", 0)}) != 0)
                return true;
        }
    }
    return false;
}

namespace {

/// The periods that a walk goes past in a single contest, from the `first` after the one that ran to the one before
/// `upTo`: a neighbour who stayed out and entered one late stands in it, and may stand in none after, so each keeps
/// the result of the last that they stood in. Their standings are counted here as the hours would have played them;
/// the rest of those periods is theirs alone, wiped as the next comes round.
void publishPeriodsGonePast(Call& call, const AvatarContest& contest, const Json& row, int cycle, int upTo) {
    const std::optional<Ranking> ranking = rankingOfContest(call, contest.id);
    if (!ranking) return;
    const std::vector<Seed> seeds = neighbourSeeds(call, contest.id);
    std::vector<PeriodStandings> periods;
    for (int k = 1; k < upTo; ++k) {
        PeriodStandings& period = periods.emplace_back();
        period.start = daysLater(row.at("start"), k * cycle);
        const Time finish = daysLater(row.at("finish"), k * cycle);
        period.end = finish - 1;
        period.all = standingsOf(quietPeriodScores(call, contest, period.start, finish, seeds));
    }
    publishCounted(call, *ranking, periods);
}

/// When the contest comes round next, as the walk takes it. The periods that begin and come round again within a
/// walk, the last but one aside, have no player in them: nobody can enter before the walk is over. What they leave
/// is their results, which the next ones' overwrite before anyone looks where the same neighbours stand in each, and
/// which are counted without their hours where a neighbour who entered late stands in one and not in the next.
/// So where no player has a part in the period that is running, the walk goes from it to the last but one at once,
/// whose results stand at the walk's end, with whole cycles as a walk that came to it late does.
Time dueRenewal(Call& call, int contest, const Json& row) {
    const Time renewal = renewalOf(call, contest, row);
    const Time to = call.walkingTo;
    const Time start = row.at("start");
    const int cycle = cycleOf(call, contest, nearestDay(row.at("finish").get<Time>()) - nearestDay(start));
    if (to == 0 || daysLater(start, 3 * cycle) > to) return renewal;
    // The last time that it comes round within the walk.
    int last = (dayOf(to) - dayOf(start)) / cycle;
    while (daysLater(start, (last + 1) * cycle) <= to) ++last;
    while (daysLater(start, last * cycle) > to) --last;
    if (last < 3 || playersIn(call, contest)) return renewal;
    return daysLater(start, (last - 1) * cycle);
}

} // namespace

/// Days from one period's start to the next: the cycle of the contest's ranking, stretched so that a period's
/// results are out before the next begins.
int cycleOf(Call& call, int contest, int length) {
    int cycle = 0;
    const Json& file = call.content.file("server/rankings.json");
    for (const char* family : {"special", "super", "mascot"}) {
        const auto rows = file.find(family);
        if (rows == file.end()) continue;
        for (const Json& row : *rows) {
            if (row.value("zazazo_id", -1) == contest) cycle = row.value("cycle", 0);
        }
    }
    return std::max(cycle, length + kLeastRestDays);
}

void seedContests(Call& call) {
    for (const int contest : ownedContests()) seedPeriod(call, contest);
}

/// When the contest's period and rest are over, and it starts again. A world on days of its own or a line it doubts
/// cannot tell where a right clock's midnight falls, but its periods count from its first day: it comes round once the
/// steady clock tells that it has on any right clock, so that it opens no period before one would, nor holds one back
/// that has, and its set-right finds the period where a right clock has it.
Time renewalOf(Call& call, int contest, const Json& row) {
    const Time start = row.at("start");
    const int cycle = cycleOf(call, contest, nearestDay(row.at("finish").get<Time>()) - nearestDay(start));
    return provenFromFirstDay(call, daysLater(start, cycle));
}

std::optional<Time> nextRenewal(Call& call) {
    std::optional<Time> next;
    for (const int contest : ownedContests()) {
        const Json row = call.db.row("SELECT start, finish FROM contest_periods WHERE contest = ?", {contest});
        if (row.is_null()) continue;
        const Time renewal = dueRenewal(call, contest, row);
        next = std::min(next.value_or(renewal), renewal);
    }
    return next;
}

/// A contest whose period and rest are over starts again, with no entrants but the neighbours, after its results
/// have been published.
void renewContests(Call& call, Time) {
    bool published = false;
    for (const int contest : ownedContests()) {
        const Json row = call.db.row("SELECT * FROM contest_periods WHERE contest = ?", {contest});
        if (row.is_null()) continue;
        const Time start = row.at("start");
        const int cycle = cycleOf(call, contest, nearestDay(row.at("finish").get<Time>()) - nearestDay(start));
        const Time due = dueRenewal(call, contest, row);
        if (call.now < due) continue;
        // On the world's own days or a line it doubts no other period closes (`Registry::catchUp`). A contest comes
        // round days after its period ends, later than any right clock's end of it, and its results go first.
        if (!published) publishEndedRankings(call, onADoubtedLine(call.db, call.steady));
        published = true;
        // Whole cycles, should the walk come to it late: a world saved before, or a clock set on.
        int shift = (dayOf(call.now) - dayOf(start)) / cycle * cycle;
        if (call.now < daysLater(start, shift)) shift -= cycle;
        const AvatarContest* avatar = findAvatarContest(contest);
        if (avatar && avatar->unit == ContestUnit::Single && due > renewalOf(call, contest, row))
            publishPeriodsGonePast(call, *avatar, row, cycle, shift / cycle);
        call.db.run(
            "UPDATE contest_periods SET previous_start = start, previous_finish = finish, start = ?2, finish = ?3, "
            "entry_start = ?4, entry_finish = ?5 WHERE contest = ?1",
            {contest, daysLater(start, shift), daysLater(row.at("finish"), shift),
             daysLater(row.at("entry_start"), shift), daysLater(row.at("entry_finish"), shift)});
        rankingPeriodsMoved(call);
        // Those who start again keep their rows, whose scores their seeds set, so that the standings' tallies change
        // only in the digits that the scores move, as a row's removal and another's making would leave them.
        const std::vector<Seed> seeds = neighbourSeeds(call, contest);
        Json again = Json::array();
        for (const Seed& seed : seeds) again.push_back(seed.entrant);
        call.db.run("DELETE FROM contest_scores WHERE contest = ? AND entrant NOT IN (SELECT value FROM json_each(?))",
                    {contest, again.dump()});
        for (const char* table : {"contest_entries", "contest_yells", "contest_voters", "contest_voter_counts"})
            call.db.run(fmt::format("DELETE FROM {} WHERE contest = ?", table).c_str(), {contest});
        enterNeighbours(call, contest, seeds);
    }
}

/// A world saved before a contest was run has it from its next start.
void seedNewContests(Call& call) {
    for (const int contest : ownedContests()) {
        if (call.db.row("SELECT 1 FROM contest_periods WHERE contest = ?", {contest}).is_null())
            seedPeriod(call, contest);
    }
}

} // namespace grelo::server

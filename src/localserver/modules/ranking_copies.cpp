#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <tuple>

#include "engine/base/log.h"

#include "localserver/modules/ranking_periods.h"
#include "localserver/modules/relations.h"
#include "localserver/modules/service.h"
#include "localserver/modules/users.h"

// What older releases published and owed, read once at a start: the copies of one period that they published more
// than once, the prizes that their steps dropped, and the scores they kept under the starts of other zones.
namespace grelo::server {
namespace {

/// The prizes that this start owed again of what 182f46df or 135ef0ca dropped.
constexpr const char* kPrizesOwedAgain =
    "CREATE TEMP TABLE IF NOT EXISTS prizes_owed_again (user INTEGER, ranking INTEGER, special INTEGER, ed INTEGER)";

/// The copies of periods that an older release may have published after its first start had left each player one
/// copy: that start named every copy it found by a first day of its ranking's own, and the release named its own from
/// its end, which for a week kept under the Monday of a zone left more than 12 hours west is a Tuesday. 4e66e066,
/// before it, named the copies it found and its own in the same way, so a copy of a Tuesday may be one that the step
/// saw: one whose prize the step dropped is, and one written after it is the last of its period. Kept apart while the
/// start runs.
constexpr const char* kCopiesWrittenAfterTheSteps =
    "CREATE TEMP TABLE IF NOT EXISTS copies_written_after_the_steps (ranking INTEGER, special INTEGER, ed INTEGER)";

/// A copy that may have been written after the step that left one copy. One whose prize the step dropped, which
/// this start owes again, was there when the step ran.
void mayBeWrittenAfterTheStep(Call& call, const Ranking& ranking, Time end) {
    const bool special = isSpecial(ranking);
    if (call.db.number("SELECT COUNT(*) FROM prizes_owed_again WHERE ranking = ? AND special = ? AND ed = ?",
                       {ranking.id, special, end}) == 0)
        call.db.run("INSERT INTO copies_written_after_the_steps VALUES (?, ?, ?)", {ranking.id, special, end});
}

/// 1f2f04ee, opening a world after that step, named every copy by its ranking's days, one that the release of the
/// step wrote after it among them. Its end still tells it: at a midnight of the zone that release ran in, from which
/// it named the days back, on a day that is not its ranking's last.
void endsOffItsDay(Call& call) {
    call.db.script(kCopiesWrittenAfterTheSteps);
    call.db.script(kPrizesOwedAgain);
    for (const Ranking& ranking : rankings(call)) {
        if (ranking.every <= 0 || ranking.contestId >= 0) continue;
        for (const Time end : call.db.numbers("SELECT ed FROM ranking_published WHERE ranking = ? AND special = ?",
                                              {ranking.id, isSpecial(ranking)})) {
            const int last = lastDayOf(end);
            if (startOfDay(last + 1) == end + 1 && periodEndedAt(ranking, end).last != last)
                mayBeWrittenAfterTheStep(call, ranking, end);
        }
    }
}

/// A world saved before knew its published periods by their ends, or named their first days as it could: each is
/// named by its days on the ranking's own, from its end, in whatever offset that end was counted.
/// With `unnamedOnly`, only those that a release which keeps no last day published since.
void namePublishedSpans(Call& call, bool unnamedOnly = false) {
    call.db.script(kCopiesWrittenAfterTheSteps);
    call.db.script(kPrizesOwedAgain);
    for (const Ranking& ranking : rankings(call)) {
        const bool special = isSpecial(ranking);
        for (const Json& row : call.db.rows(unnamedOnly ? "SELECT ed, first_day, last_day FROM ranking_published "
                                                          "WHERE ranking = ? AND special = ? AND last_day IS NULL"
                                                        : "SELECT ed, first_day, last_day FROM ranking_published "
                                                          "WHERE ranking = ? AND special = ?",
                                            {ranking.id, special})) {
            const Time end = row.at("ed");
            Span span = periodEndedAt(ranking, end);
            // A contest's period was named by this server as it began.
            if (ranking.every <= 0 && row.at("first_day").is_number())
                span = {row.at("first_day").get<int>(), lastDayOf(end)};
            if (row.at("first_day") == span.first && row.at("last_day") == span.last) continue;
            if (ranking.every > 0 && row.at("first_day").is_number() &&
                firstDayOn(ranking, row.at("first_day").get<int>()) != row.at("first_day"))
                mayBeWrittenAfterTheStep(call, ranking, end);
            call.db.run(
                "UPDATE ranking_published SET first_day = ?, last_day = ? WHERE ranking = ? AND special = ? AND ed = ?",
                {span.first, span.last, ranking.id, special, end});
        }
    }
}

/// Those who were the user's spouse, now or before.
std::vector<UserId> spousesOf(Call& call, UserId user) {
    std::vector<UserId> spouses = call.db.numbers("SELECT spouse FROM divorces WHERE user = ?", {user});
    if (const auto couple = coupleOf(call, user))
        spouses.push_back(couple->husband == user ? couple->wife : couple->husband);
    return spouses;
}

/// One prize owed for a copy of a period.
struct OwedCopy {
    int rank;
    Time end;
    Time start;
};

/// The players owed a prize for a copy of one period that an older release published more than once, who were paid
/// for another copy already: as their own result of it says, received; as a spouse says who shared their place and
/// is owed it; or as its standings say, counted again as that release counted them, from its kept scores or, for a
/// ranking read as it stands, as they stand, for a couple married by its end. Whichever copy ended, was written or
/// was opened first. A player placed in a copy and not owed it was paid it, unless a release that owed each player
/// one copy already kept them another: its best place, the latest of equal ones; or unless they are still owed an
/// earlier period of the ranking (`heldBefore`): every release paid the oldest prize owed first, and published periods
/// in order, though a copy of this one published later may end sooner.
std::set<UserId> paidForACopy(Call& call, const Ranking& ranking, const std::vector<Time>& ends,
                              const std::map<UserId, std::vector<OwedCopy>>& owed,
                              const std::map<UserId, std::vector<Time>>& heldBefore) {
    std::set<UserId> paid;
    const bool special = isSpecial(ranking);
    const auto owes = [&](UserId user, Time end) {
        const auto held = owed.find(user);
        return held != owed.end() &&
               std::ranges::any_of(held->second, [&](const OwedCopy& copy) { return copy.end == end; });
    };
    // 182f46df and 135ef0ca left one copy in a step of their own; 1f2f04ee, whose rule this start judges again, by
    // that rule.
    const bool keptOne = call.past.paidOnceByAnEarlierRule ||
                         call.db.number("SELECT COUNT(*) FROM seeds WHERE name = 'ranking_published_twice'") > 0;
    // What this start owed again is none that such a release kept.
    call.db.script(kPrizesOwedAgain);
    std::set<std::pair<UserId, Time>> owedAgain;
    for (const Json& row : call.db.rows("SELECT user, ed FROM prizes_owed_again WHERE ranking = ? AND special = ?",
                                        {ranking.id, special}))
        owedAgain.emplace(row.at("user").get<UserId>(), row.at("ed").get<Time>());
    // A copy that such a release wrote after its step is none that the step kept.
    call.db.script(kCopiesWrittenAfterTheSteps);
    std::set<Time> writtenAfter;
    for (const Time end : call.db.numbers(
             "SELECT ed FROM copies_written_after_the_steps WHERE ranking = ? AND special = ?", {ranking.id, special}))
        writtenAfter.insert(end);
    // Such a release wrote its copy after every copy of the period that its step saw: the last written, never the
    // first, is the one.
    const Json written(ends);
    const Time last = call.db.number(
        "SELECT ed FROM ranking_published WHERE ranking = ? AND special = ? AND ed IN "
        "(SELECT value FROM json_each(?)) ORDER BY rowid DESC LIMIT 1",
        {ranking.id, special, written.dump()});
    std::erase_if(writtenAfter, [&](Time end) { return end != last; });
    // 0de2878f's rule, after the step, dropped some of the copies that the step had left, and this start owed each
    // player's latest result again: one that the step left beats any copy written after it, which never wrote over
    // it and which, unless the player opened just that one of the two, the player was not paid. Against a copy written
    // before it, which the player may have opened before it came out, it is not told from one the step dropped.
    std::map<Time, std::int64_t> order;
    if (call.past.keptForNobody) {
        for (const Json& row : call.db.rows("SELECT ed, rowid AS written FROM ranking_published WHERE ranking = ? AND "
                                            "special = ? AND ed IN (SELECT value FROM json_each(?))",
                                            {ranking.id, special, written.dump()}))
            order[row.at("ed").get<Time>()] = row.at("written").get<std::int64_t>();
    }
    const auto keptAgainst = [&](UserId user, Time copy, Time end) {
        return owedAgain.contains({user, copy}) && order.contains(copy) && order.contains(end) &&
               order.at(copy) < order.at(end);
    };
    const auto paidUnlessOwed = [&](UserId user, Time end, int rank) {
        const auto held = owed.find(user);
        if (held == owed.end() || owes(user, end)) return;
        if (const auto theirs = heldBefore.find(user);
            theirs != heldBefore.end() && std::ranges::any_of(theirs->second, [&](Time ended) {
                return ended < end && std::ranges::find(ends, ended) == ends.end();
            }))
            return;
        if (keptOne && std::ranges::any_of(held->second, [&](const OwedCopy& copy) {
                return !writtenAfter.contains(copy.end) &&
                       (!owedAgain.contains({user, copy.end}) || keptAgainst(user, copy.end, end)) &&
                       (copy.rank < rank || (copy.rank == rank && copy.end > end));
            }))
            return;
        paid.insert(user);
    };
    for (const Time end : ends) {
        for (const UserId user :
             call.db.numbers("SELECT user FROM ranking_results WHERE contest = ? AND special = ? AND ed = ? AND "
                             "received = 1 AND rank > 0",
                             {ranking.id, special, end}))
            if (owed.contains(user)) paid.insert(user);
        if (ranking.contestId >= 0) continue;
        std::optional<Time> start;
        for (const auto& [user, copies] : owed) {
            for (const OwedCopy& copy : copies) {
                if (copy.end == end) start = copy.start;
            }
            if (ranking.unit != 1 || owes(user, end)) continue;
            for (const UserId spouse : spousesOf(call, user)) {
                const auto theirs = owed.find(spouse);
                if (theirs == owed.end()) continue;
                const auto here = std::ranges::find(theirs->second, end, &OwedCopy::end);
                if (here == theirs->second.end()) continue;
                const auto shared = [&](const OwedCopy& copy) {
                    return std::ranges::any_of(theirs->second, [&](const OwedCopy& other) {
                        return other.end == copy.end && other.rank == copy.rank;
                    });
                };
                if (std::ranges::any_of(owed.at(user), shared)) paidUnlessOwed(user, end, here->rank);
            }
        }
        // As that release counted it: from the start it owed the copy under, or else back from its end in days of 24
        // hours, as the first that kept no zone did. A release that owed players the copy under one start could keep
        // the scores of those it paid under the other, an hour or a day apart: then it counted from that one.
        const bool asItStands = readAsItStands(call, ranking);
        const Time back = end + 1 - Time{daysOf(ranking)} * kDay;
        std::vector<Standing> standings = Standings(call, ranking, start.value_or(back), end, end).all();
        const auto anyPlayer = [&](const std::vector<Standing>& all) {
            return std::ranges::any_of(all, [&](const Standing& standing) {
                return std::ranges::any_of(standingMembers(call, ranking, standing.entrant),
                                           [](UserId member) { return member >= kFirstPlayerId; });
            });
        };
        if (start && *start != back && !asItStands && !anyPlayer(standings))
            standings = Standings(call, ranking, back, end, end).all();
        // A copy wrote its result over every earlier one of the players it placed: one whose result is still of a copy
        // written before it and ending sooner was not placed in it, however its scores are counted now.
        const std::vector<UserId> notPlaced = call.db.numbers(
            "SELECT r.user FROM ranking_results AS r JOIN ranking_published AS p ON p.ranking = r.contest AND "
            "p.special = r.special AND p.ed = r.ed WHERE r.contest = ?1 AND r.special = ?2 AND r.ed < ?3 AND "
            "p.rowid < (SELECT rowid FROM ranking_published WHERE ranking = ?1 AND special = ?2 AND ed = ?3)",
            {ranking.id, special, end});
        for (const Standing& standing : standings) {
            if (prizesFor(ranking, standing.rank).empty()) break;
            if (asItStands && ranking.unit == 1 &&
                call.db.number("SELECT IFNULL(MAX(married), 0) FROM couples WHERE id = ?", {standing.entrant}) > end)
                continue;
            for (const UserId member : standingMembers(call, ranking, standing.entrant)) {
                if (std::ranges::find(notPlaced, member) == notPlaced.end()) paidUnlessOwed(member, end, standing.rank);
            }
        }
    }
    return paid;
}

/// An older release could publish one period more than once: across a change of summer time, counted back in days
/// of 24 hours, or under the starts of two zones. Copies whose days overlap, however many and in whatever order, are
/// one period: a player paid for any is owed none of the others, and one paid for none is owed one, the best place's.
void payEachPeriodOnce(Call& call) {
    call.db.script(kPrizesOwedAgain);
    std::set<std::tuple<int, bool, UserId, Time>> owedAgain;
    for (const Json& row : call.db.rows("SELECT ranking, special, user, ed FROM prizes_owed_again"))
        owedAgain.emplace(row.at("ranking").get<int>(), row.at("special").get<int>() != 0, row.at("user").get<UserId>(),
                          row.at("ed").get<Time>());
    for (const Ranking& ranking : rankings(call)) {
        const bool special = isSpecial(ranking);
        // What each player was owed of the ranking when the world was handed over, before any copy is judged: what
        // this start owed again was not.
        std::map<UserId, std::vector<Time>> held;
        for (const Json& row : call.db.rows("SELECT user, ed FROM ranking_prizes WHERE ranking = ? AND special = ?",
                                            {ranking.id, special})) {
            const UserId user = row.at("user");
            const Time end = row.at("ed");
            if (!owedAgain.contains({ranking.id, special, user, end})) held[user].push_back(end);
        }
        std::vector<std::vector<Time>> groups;
        std::optional<int> reach;
        for (const Json& row : call.db.rows("SELECT ed, first_day, last_day FROM ranking_published WHERE ranking = ? "
                                            "AND special = ? AND first_day IS NOT NULL ORDER BY first_day",
                                            {ranking.id, special})) {
            const int first = row.at("first_day");
            const int last = row.at("last_day").is_number() ? row.at("last_day").get<int>() : first;
            if (!reach || first > *reach) groups.emplace_back();
            groups.back().push_back(row.at("ed"));
            reach = std::max(reach.value_or(last), last);
        }
        for (const std::vector<Time>& ends : groups) {
            if (ends.size() < 2) continue;
            std::map<UserId, std::vector<OwedCopy>> owed;
            for (const Time end : ends) {
                for (const Json& prize : call.db.rows(
                         "SELECT user, rank, st FROM ranking_prizes WHERE ranking = ? AND special = ? AND ed = ?",
                         {ranking.id, special, end}))
                    owed[prize.at("user").get<UserId>()].push_back(
                        {prize.at("rank").get<int>(), end, prize.at("st").get<Time>()});
            }
            const std::set<UserId> paid = paidForACopy(call, ranking, ends, owed, held);
            int dropped = 0;
            for (auto& [user, copies] : owed) {
                // The best place first, the latest end of equal ones.
                std::ranges::sort(copies, [](const OwedCopy& a, const OwedCopy& b) {
                    return a.rank != b.rank ? a.rank < b.rank : a.end > b.end;
                });
                const auto kept = paid.contains(user) ? copies.begin() : copies.begin() + 1;
                for (auto copy = kept; copy < copies.end(); ++copy, ++dropped)
                    call.db.run("DELETE FROM ranking_prizes WHERE user = ? AND special = ? AND ranking = ? AND ed = ?",
                                {user, special, ranking.id, copy->end});
            }
            std::vector<std::string> endTexts;
            for (const Time end : ends) endTexts.push_back(formatTime(end));
            log::info(
                "Ranking {} published one period {} times, ending at {}: {} of the prizes owed for it are "
                "dropped, owed to a player owed another or paid one already; {} players are owed one.",
                ranking.id, ends.size(), fmt::join(endTexts, ", "), dropped, owed.size() - paid.size());
        }
    }
}

/// A world saved before each period's prize was a row of its own kept the last result of each ranking, and whether
/// its prizes were received: those not received are owed.
void keepOwedPrizes(Call& call) {
    const Json rows = call.db.rows(
        "SELECT user, contest, special, rank, score, ed FROM ranking_results "
        "WHERE rank > 0 AND received = 0 AND has_prize = 1 AND ed > 0 AND user >= ?",
        {kFirstPlayerId});
    for (const Json& row : rows) {
        const std::optional<Ranking> ranking = findRanking(call, row.at("contest"));
        if (!ranking || isSpecial(*ranking) != (row.at("special").get<int>() != 0)) continue;
        const Standing standing{row.at("rank"), 0, row.at("score")};
        const std::vector<Item> prizes = prizesFor(*ranking, standing.rank);
        const Time end = row.at("ed");
        if (!prizes.empty()) owe(call, *ranking, row.at("user"), standing, periodStart(*ranking, end), end, prizes);
    }
}

/// The prizes that the step of 182f46df or 135ef0ca dropped though the player was owed them, as far as the world tells
/// it. That step took copies whose kept first days lie less than a period apart for one period, however far apart
/// their ends, and left each player one prize of them, the best place's, unless it took the player for paid: placed in
/// a copy with a prize, counted back from its end in days of 24 hours, and owed nothing that ended by then. So a
/// player it left a prize of such copies was paid none that they are placed in and that ended before it, and was
/// owed the earliest of those, unless a copy that ended as soon was written after it, which they may have owed
/// instead; and having opened none of the ranking's results since that one came out (every release
/// paid the oldest prize owed first), was owed each copy written after it that they are placed in too. Its own
/// counting may have missed a payment, so the player must stand in the copy where another player still holds its
/// prize, owed alike and unpaid.
void oweWhatTheStepDropped(Call& call) {
    struct Copy {
        Time end;
        int first;
        std::int64_t written;
        /// Those placed with a prize at a place that another player still holds it at.
        std::map<UserId, Standing> placed = {};
    };
    for (const Ranking& ranking : rankings(call)) {
        if (ranking.every <= 0 || ranking.contestId >= 0) continue;
        const bool special = isSpecial(ranking);
        const int length = std::max(daysOf(ranking), 1);
        std::vector<std::vector<Copy>> groups;
        std::optional<int> previous;
        for (const Json& row :
             call.db.rows("SELECT ed, first_day, rowid AS written FROM ranking_published WHERE ranking = ? AND "
                          "special = ? AND first_day IS NOT NULL ORDER BY first_day",
                          {ranking.id, special})) {
            const int first = row.at("first_day");
            if (!previous || first - *previous >= length) groups.emplace_back();
            groups.back().push_back({row.at("ed"), first, row.at("written")});
            previous = first;
        }
        const bool asItStands = readAsItStands(call, ranking);
        for (std::vector<Copy>& group : groups) {
            // The release wrote its own copies after its step, named off the ranking's days from their ends: the last
            // written, so named, may be one that the step never saw, unless the step dropped a prize of it, which a
            // player's latest result still names unreceived.
            const auto last = std::ranges::max_element(group, {}, &Copy::written);
            if (firstDayOn(ranking, last->first) != last->first &&
                call.db.number("SELECT COUNT(*) FROM ranking_results AS r WHERE contest = ? AND special = ? AND "
                               "ed = ? AND received = 0 AND has_prize = 1 AND rank > 0 AND user >= ? AND NOT EXISTS "
                               "(SELECT 1 FROM ranking_prizes AS p WHERE p.user = r.user AND p.ranking = r.contest AND "
                               "p.special = r.special AND p.ed = r.ed)",
                               {ranking.id, special, last->end, kFirstPlayerId}) == 0)
                group.erase(last);
            if (group.size() < 2) continue;
            std::ranges::sort(group, {}, &Copy::end);
            std::set<std::pair<UserId, Time>> held;
            std::map<UserId, Time> kept;
            for (Copy& copy : group) {
                std::set<int> heldPlaces;
                for (const Json& row :
                     call.db.rows("SELECT user, rank FROM ranking_prizes WHERE ranking = ? AND special = ? AND ed = ?",
                                  {ranking.id, special, copy.end})) {
                    const UserId user = row.at("user");
                    held.emplace(user, copy.end);
                    kept[user] = std::max(kept[user], copy.end);
                    heldPlaces.insert(row.at("rank").get<int>());
                }
                const Time start = copy.end + 1 - Time{length} * kDay;
                for (const Standing& standing : Standings(call, ranking, start, copy.end, copy.end).all()) {
                    if (prizesFor(ranking, standing.rank).empty()) break;
                    if (!heldPlaces.contains(standing.rank)) continue;
                    if (asItStands && ranking.unit == 1 &&
                        call.db.number("SELECT IFNULL(MAX(married), 0) FROM couples WHERE id = ?", {standing.entrant}) >
                            copy.end)
                        continue;
                    for (const UserId member : standingMembers(call, ranking, standing.entrant))
                        copy.placed[member] = standing;
                }
            }
            for (const auto& [user, keptEnd] : kept) {
                const auto unheld = [&](const Copy& copy) {
                    return copy.placed.contains(user) && !held.contains({user, copy.end});
                };
                const auto first = std::ranges::find_if(group, unheld);
                if (first == group.end() || first->end >= keptEnd) continue;
                // A copy ending as soon and written after it may be the one that the player still owed then.
                if (std::ranges::any_of(group, [&](const Copy& copy) {
                        return &copy != &*first && copy.end <= first->end && copy.written > first->written;
                    }))
                    continue;
                for (const Copy& copy : group) {
                    if (!unheld(copy) || (&copy != &*first && copy.written < first->written)) continue;
                    const Standing& standing = copy.placed.at(user);
                    owe(call, ranking, user, standing, copy.end + 1 - Time{length} * kDay, copy.end,
                        prizesFor(ranking, standing.rank));
                }
            }
        }
    }
}

/// The start under which an older release counted a copy that nobody is owed any more: the one whose kept scores
/// place each player as their result of it says. None where no start, or more than one, does.
std::optional<Time> countedUnder(Call& call, const Ranking& ranking, Time end) {
    if (ranking.every <= 0 || ranking.contestId >= 0) return std::nullopt;
    const bool special = isSpecial(ranking);
    const Json results = call.db.rows(
        "SELECT user, rank, score FROM ranking_results WHERE contest = ? AND special = ? AND ed = ? AND "
        "rank > 0 AND user >= ?",
        {ranking.id, special, end, kFirstPlayerId});
    if (results.empty()) return std::nullopt;
    // A copy counted in another offset, or over a day more, began within a day or two of its length before its end.
    const Time back = end + 1 - Time{daysOf(ranking)} * kDay;
    std::optional<Time> found;
    for (const Time start :
         call.db.numbers("SELECT DISTINCT period FROM ranking_scores WHERE ranking = ? AND period > ? AND period < ?",
                         {ranking.id, back - 2 * Time{kDay}, back + kDay})) {
        std::map<UserId, Standing> placed;
        for (const Standing& standing : Standings(call, ranking, start, end, end).all()) {
            for (const UserId member : standingMembers(call, ranking, standing.entrant)) placed[member] = standing;
        }
        const bool asWritten = std::ranges::all_of(results, [&](const Json& row) {
            const auto standing = placed.find(row.at("user").get<UserId>());
            return standing != placed.end() && standing->second.rank == row.at("rank").get<int>() &&
                   standing->second.score == row.at("score").get<std::int64_t>();
        });
        if (!asWritten) continue;
        if (found) return std::nullopt;
        found = start;
    }
    return found;
}

/// The starts of the ranking's periods that scores are kept for and that no published end has closed: those after
/// half a period before the latest end's next moment, in whatever offsets the two were counted.
std::vector<Time> runningStarts(Call& call, const Ranking& ranking, Time written) {
    std::vector<Time> starts;
    const Time length = Time{std::max(daysOf(ranking), 1)} * kDay;
    for (Time after = written > 0 ? written + 1 - length / 2 : 0;;) {
        const Json next =
            call.db.row("SELECT period FROM ranking_scores WHERE ranking = ? AND period > ? ORDER BY period LIMIT 1",
                        {ranking.id, after});
        if (next.is_null()) break;
        after = next.at("period");
        starts.push_back(after);
    }
    return starts;
}

/// The midnights of a world saved before it kept a zone, with the days they begin: the one after each end of a
/// standing ranking's published periods, counted at it or at a start since (or, for a period counted on from an
/// earlier one, up to a year before), and the start of each period not published yet, counted within it. A
/// standing ranking's period begins a day a whole number of periods from a Monday, or the day after the first day
/// that the world kept for it.
std::vector<KeptMidnight> keptMidnights(Call& call) {
    constexpr Time kYear = 366 * Time{kDay};
    std::vector<KeptMidnight> kept;
    for (const Ranking& ranking : rankings(call)) {
        const bool special = isSpecial(ranking);
        if (!special && ranking.interval <= 0) continue;
        const int every = special ? 1 : ranking.interval;
        const int firstDay = special ? 0 : kMondayShift;
        const Json ends = call.db.rows("SELECT ed, first_day FROM ranking_published WHERE ranking = ? AND special = ?",
                                       {ranking.id, special});
        Time written = 0;
        for (const Json& row : ends) written = std::max(written, row.at("ed").get<Time>());
        // An event's periods are its own, and a contest's scores are kept by the contest.
        if (!special) {
            for (const Json& row : ends) {
                const Time end = row.at("ed");
                KeptMidnight midnight{end + 1, end + 1 - kYear, call.now, firstDay, every};
                if (row.at("first_day").is_number()) {
                    midnight.day = row.at("first_day").get<int>() + ranking.interval;
                    midnight.every = 0;
                }
                kept.push_back(midnight);
            }
        }
        for (const Time start : runningStarts(call, ranking, written))
            kept.push_back({start, start, std::max(start, call.now), firstDay, every});
    }
    return kept;
}

/// A release that kept a period's neighbours' visits under two starts counted the days since the period began under
/// each, and added those visits to the score twice: the days counted under both are taken off again, at the visitors
/// the player has now, the best that the kept rows tell.
void forgetVisitsCountedTwice(Call& call, const Ranking& ranking, Time kept, Time own) {
    for (const Json& row : call.db.rows(
             "SELECT k.user AS user, MIN(k.days, o.days) AS twice FROM neighbour_visits AS k CROSS JOIN "
             "neighbour_visits "
             "AS o ON o.ranking = k.ranking AND o.period = ? AND o.user = k.user WHERE k.ranking = ? AND k.period = ?",
             {own, ranking.id, kept})) {
        const UserId user = row.at("user");
        const std::int64_t visitors = call.db.number(
            "SELECT COUNT(*) FROM friendships AS f WHERE f.user = ? AND NOT EXISTS (SELECT 1 FROM devices WHERE user = "
            "f.friend)",
            {user});
        call.db.run(
            "UPDATE ranking_scores SET score = MAX(0, score - ?) WHERE ranking = ? AND period = ? AND entrant = ?",
            {visitors * row.at("twice").get<std::int64_t>(), ranking.id, own, user});
    }
}

/// An older world kept a period's scores and neighbours' visits under the start that it counted: that of each zone it
/// was lived in, or one counted in days of 24 hours. Each counts under its period's start in the world's zone, where
/// the standings and the publishing read it: the scores of one period kept under two starts are one, and the visits
/// counted under either are counted once.
void keepScoresUnderTheirPeriods(Call& call) {
    for (const Ranking& ranking : rankings(call)) {
        if (ranking.every <= 0 || ranking.contestId >= 0) continue;
        struct Kept {
            const char* table;
            const char* move;
            bool visits = false;
        };
        const Kept kept[] = {
            {"ranking_scores",
             "INSERT INTO ranking_scores (ranking, period, entrant, score) SELECT ranking, ?, entrant, score FROM "
             "ranking_scores WHERE ranking = ? AND period = ? ON CONFLICT DO UPDATE SET score = score + "
             "excluded.score"},
            {"neighbour_visits",
             "INSERT INTO neighbour_visits (ranking, period, user, days) SELECT ranking, ?, user, days FROM "
             "neighbour_visits WHERE ranking = ? AND period = ? ON CONFLICT DO UPDATE SET days = MAX(days, "
             "excluded.days)",
             true},
        };
        for (const Kept& table : kept) {
            const std::string next = fmt::format(
                "SELECT period FROM {} WHERE ranking = ? AND period > ? ORDER BY period LIMIT 1", table.table);
            const std::string forget = fmt::format("DELETE FROM {} WHERE ranking = ? AND period = ?", table.table);
            for (Time after = std::numeric_limits<Time>::min();;) {
                const Json row = call.db.row(next.c_str(), {ranking.id, after});
                if (row.is_null()) break;
                after = row.at("period");
                const Time own = startOfDay(periodFrom(ranking, after).first);
                if (own == after) continue;
                if (table.visits) forgetVisitsCountedTwice(call, ranking, after, own);
                call.db.run(table.move, {own, ranking.id, after});
                call.db.run(forget.c_str(), {ranking.id, after});
                log::info("Ranking {}'s {} kept under {} count in its period from {}.", ranking.id, table.table, after,
                          formatTime(own));
            }
        }
    }
}

/// What 182f46df or 135ef0ca dropped of a player's latest result, or a rule after it, is owed again, for the rule that
/// owes each period once to judge by the copies as they stand.
void oweDroppedAgain(Call& call) {
    call.db.script(kPrizesOwedAgain);
    const std::int64_t before = call.db.number("SELECT IFNULL(MAX(rowid), 0) FROM ranking_prizes");
    // Read from the prizes as the step left them, before any is owed again.
    if (call.past.daysAsTheStepNamedThem) oweWhatTheStepDropped(call);
    keepOwedPrizes(call);
    // Counted from the start under which that release counted the copy, where it owed the copy to another.
    call.db.run(
        "UPDATE ranking_prizes AS p SET st = (SELECT o.st FROM ranking_prizes AS o WHERE o.rowid <= ? AND "
        "o.ranking = p.ranking AND o.special = p.special AND o.ed = p.ed LIMIT 1) WHERE p.rowid > ? AND EXISTS "
        "(SELECT 1 FROM ranking_prizes AS o WHERE o.rowid <= ? AND o.ranking = p.ranking AND o.special = p.special "
        "AND o.ed = p.ed)",
        {before, before, before});
    // Where nobody is owed the copy any more, from the start whose kept scores its results were counted from.
    for (const Json& row : call.db.rows(
             "SELECT DISTINCT ranking, ed FROM ranking_prizes AS p WHERE rowid > ? AND NOT EXISTS (SELECT 1 FROM "
             "ranking_prizes AS o WHERE o.rowid <= ? AND o.ranking = p.ranking AND o.special = p.special AND "
             "o.ed = p.ed)",
             {before, before})) {
        const std::optional<Ranking> ranking = findRanking(call, row.at("ranking"));
        if (!ranking) continue;
        if (const std::optional<Time> start = countedUnder(call, *ranking, row.at("ed")))
            call.db.run("UPDATE ranking_prizes SET st = ? WHERE rowid > ? AND ranking = ? AND special = ? AND ed = ?",
                        {*start, before, ranking->id, isSpecial(*ranking), row.at("ed").get<Time>()});
    }
    call.db.run("INSERT INTO prizes_owed_again SELECT user, ranking, special, ed FROM ranking_prizes WHERE rowid > ?",
                {before});
}

} // namespace

void addOlderWorldSteps(Registry& registry) {
    registry.keptMidnights(keptMidnights);
    registry.seed("ranking_prizes", keepOwedPrizes);
    // An earlier release's step owed the neighbours their places too, which they never come for.
    registry.seed("neighbours_prizes",
                  [](Call& call) { call.db.run("DELETE FROM ranking_prizes WHERE user < ?", {kFirstPlayerId}); });
    // What 182f46df or 135ef0ca dropped of a player's latest result is owed again, for the next step to judge by the
    // copies as they stand.
    registry.seed("ranking_prizes_dropped_by_a_copy", [](Call& call) {
        if (call.past.copiesDropped) oweDroppedAgain(call);
    });
    // However an older release wrote a world's past, its periods tile each ranking's time from here on.
    registry.seed("ranking_published_spans", [](Call& call) { namePublishedSpans(call); });
    registry.seed("ranking_periods_paid_once", payEachPeriodOnce);
    registry.seed("ranking_scores_in_their_periods", keepScoresUnderTheirPeriods);
    // 1f2f04ee owed the periods of a world that an earlier release made by its own rule, which owed a copy published
    // after that release's start again to a player it had paid for another; the copies are still there to judge.
    registry.seed("ranking_periods_paid_once_again", [](Call& call) {
        if (!call.past.paidOnceByAnEarlierRule) return;
        if (call.past.copiesDropped) endsOffItsDay(call);
        payEachPeriodOnce(call);
        // Judged by this release's rule: the next step has nothing left to mend.
        call.past.keptForNobody = false;
    });
    // b41a07f2, the first release to owe them again, judged the copies that 0de2878f's rule had kept for nobody by a
    // rule that took a latest result owed again for one the step dropped: each is owed again and judged again, and a
    // result the player has opened since is owed no more.
    registry.seed("ranking_copies_kept_for_nobody", [](Call& call) {
        if (!call.past.keptForNobody) return;
        oweDroppedAgain(call);
        endsOffItsDay(call);
        payEachPeriodOnce(call);
    });
    // A release before 1f2f04ee that ran the world between two starts of this one published its periods with no last
    // day, and named their first days from their ends, if at all; this release writes both, so a row without a last
    // day is that release's, and is named by the ranking's days once. At every start: 8f66dc85 records nothing by
    // which a start tells that it ran.
    registry.onStart([](Call& call) {
        if (call.db.number("SELECT COUNT(*) FROM ranking_published WHERE last_day IS NULL") > 0)
            namePublishedSpans(call, true);
    });
}

} // namespace grelo::server

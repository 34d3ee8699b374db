#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include "localserver/core/registry.h"
#include "localserver/core/world_time.h"
#include "localserver/modules/gift_box.h"
#include "localserver/modules/ranking_periods.h"
#include "localserver/modules/ranking_scores.h"
#include "localserver/modules/service.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

struct Contest {
    int id;
    bool special;
    const char* name;
};

/// Rankings of earlier seasons, before the catalogue's own.
constexpr Contest kPastContests[] = {
    {1001, false, "春季農場大賽"}, {1002, false, "夏日豐收賽"},  {1003, false, "秋收大比拼"},
    {1101, true, "最佳穿搭王"},    {1102, true, "人氣夫妻票選"},
};

/// Where the past seasons ended, long before the world began.
constexpr Time kPastEnd = 1'700'000'000;

void seedResults(Call& call) {
    for (const int user : call.db.numbers("SELECT id FROM users")) {
        for (const Contest& contest : kPastContests) {
            if ((user + contest.id) % 3 == 0) continue;
            const int rank = 1 + (user * 7 + contest.id * 13) % 120;
            call.db.run(
                "INSERT OR IGNORE INTO ranking_results (user, contest, special, rank, score, name, ed) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)",
                {user, contest.id, contest.special, rank, (121 - rank) * 37, contest.name, kPastEnd});
        }
    }
}

void preparePlayer(Call& call, Preset) {
    call.db.run("DELETE FROM ranking_results WHERE user = ?", {call.user});
    call.db.run("DELETE FROM ranking_prizes WHERE user = ?", {call.user});
    const auto past = [&](const Contest& contest, int rank, int score) {
        call.db.run(
            "INSERT INTO ranking_results (user, contest, special, rank, score, name, ed) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            {call.user, contest.id, contest.special, rank, score, contest.name, kPastEnd});
    };
    past(kPastContests[0], 12, 3996);
    past(kPastContests[1], 5, 4255);
    past(kPastContests[3], 31, 3330);
    past(kPastContests[4], 0, 0);
}

Json prizeList(const std::vector<Item>& prizes) {
    Json list = Json::array();
    for (const Item& prize : prizes) list.push_back(prize);
    return list;
}

/// "12/1～12/7", the days of a period as the players read them.
std::string periodText(Time start, Time end) {
    return formatDayRange(start, end);
}

std::string prizeMessage(const std::string& name, Time start, Time end, int rank) {
    return fmt::format("「{}」{}第{}名的獎勵", name, periodText(start, end), rank);
}

/// The prizes a player is owed in one ranking, oldest first; at most this many wait, and an older one goes to the
/// gift box when another comes.
constexpr int kOwedPeriods = 8;

/// The last day of the ranking's latest published period. Published periods never overlap, so the one that begins
/// last ends last (the copies that an older release wrote of one period are of one length): one indexed lookup.
std::optional<int> lastPublishedDay(Call& call, const Ranking& ranking) {
    const Json row = call.db.row(
        "SELECT first_day, last_day FROM ranking_published WHERE ranking = ? AND special = ? AND first_day IS NOT NULL "
        "ORDER BY first_day DESC LIMIT 1",
        {ranking.id, isSpecial(ranking)});
    if (row.is_null()) return std::nullopt;
    const int first = row.at("first_day");
    return row.at("last_day").is_number() ? row.at("last_day").get<int>() : first + daysOf(ranking) - 1;
}

/// Whichever road a prize is paid by, it is owed no longer, and its result says so, in the same transaction: no later
/// look, device or start step pays it again.
void markPaid(Call& call, UserId user, bool special, int ranking, Time end) {
    call.db.run("DELETE FROM ranking_prizes WHERE user = ? AND special = ? AND ranking = ? AND ed = ?",
                {user, special, ranking, end});
    call.db.run("UPDATE ranking_results SET received = 1 WHERE user = ? AND contest = ? AND special = ? AND ed = ?",
                {user, ranking, special, end});
}

/// Into the gift box, named by its period, for a prize that the game cannot open where it is.
void sendToGiftBox(Call& call, UserId user, bool special, int ranking, const Json& row) {
    const std::string message = prizeMessage(row.at("name"), row.at("st"), row.at("ed"), row.at("rank").get<int>());
    for (const Item prize : Json::parse(row.at("items").get<std::string>()))
        sendGift(call, user, prize, message, GiftLife::Kept);
    markPaid(call, user, special, ranking, row.at("ed").get<Time>());
}

} // namespace

void owe(Call& call, const Ranking& ranking, UserId user, const Standing& standing, Time start, Time end,
         const std::vector<Item>& prizes) {
    const bool special = isSpecial(ranking);
    call.db.run(
        "INSERT OR IGNORE INTO ranking_prizes (user, special, ranking, st, ed, rank, score, name, items) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {user, special, ranking.id, start, end, standing.rank, standing.score, ranking.name, prizeList(prizes).dump()});
    const Json overflow = call.db.rows(
        "SELECT ed, st, rank, name, items FROM ranking_prizes WHERE user = ? AND special = ? AND ranking = ? "
        "ORDER BY ed DESC LIMIT -1 OFFSET ?",
        {user, special, ranking.id, kOwedPeriods});
    for (const Json& row : overflow) sendToGiftBox(call, user, special, ranking.id, row);
}

namespace {

/// The periods whose results are out and not written yet, oldest first: each that scores were kept for since the
/// last one published, each of a ranking read as it stands that has ended since, and the last to have come out.
std::vector<std::pair<Time, Time>> unwrittenPeriods(Call& call, const Ranking& ranking) {
    std::vector<std::pair<Time, Time>> periods;
    const auto latest = publishedPeriod(ranking, call.now);
    const std::optional<int> after = lastPublishedDay(call, ranking);
    if (ranking.contestId < 0 && ranking.every > 0) {
        const int days = daysOf(ranking);
        // A standing ranking's results come out as its period ends, an event's a day after.
        const int delay = ranking.family == RankingFamily::Regular ? 0 : 1;
        // From a little before the last published period began, so that every start kept for the next is seen.
        Time from = after ? startOfDay(*after + 1 - days) - 2 * Time{kDay} : std::numeric_limits<Time>::min();
        for (;;) {
            const Json next = call.db.row(
                "SELECT period FROM ranking_scores WHERE ranking = ? AND period > ? ORDER BY period LIMIT 1",
                {ranking.id, from});
            if (next.is_null()) break;
            from = next.at("period");
            const Span span = periodFrom(ranking, from);
            if (after && span.first <= *after) continue;
            if (call.now < startOfDay(span.last + 1 + delay)) break;
            periods.emplace_back(startOfDay(span.first), startOfDay(span.last + 1) - 1);
        }
        // Nothing was kept of these: every period that has ended since the last published is read from the world as
        // it stands, which is as it stood at each of those ends, since this runs before anything done after them.
        if (latest && after && readAsItStands(call, ranking)) {
            const int until = spanOf(ranking, latest->first, latest->second).first;
            for (int first = firstDayNear(ranking, startOfDay(*after + 1)); first < until; first += ranking.every)
                periods.emplace_back(startOfDay(first), startOfDay(first + days) - 1);
        }
        // A world moved off days of its own may truly have been there when the period before the running one came out,
        // with no walk going past it: that period is out, as on a right clock, though nobody scored in it.
        if (!latest && ranking.family != RankingFamily::Regular) {
            const Json begun = call.db.row("SELECT value FROM settings WHERE name = ?", {kWorldBegunTruly});
            const int first = firstDayOn(ranking, dayOf(call.now)) - ranking.every;
            if (!begun.is_null() && begun.at("value").get<Time>() < startOfDay(first + ranking.every) &&
                startOfDay(first + days + delay) <= call.now)
                periods.emplace_back(startOfDay(first), startOfDay(first + days) - 1);
        }
    }
    if (latest) periods.push_back(*latest);
    std::ranges::sort(periods);
    periods.erase(
        std::ranges::unique(periods, {},
                            [&](const auto& period) { return spanOf(ranking, period.first, period.second).first; })
            .begin(),
        periods.end());
    return periods;
}

void recordPublished(Call& call, const Ranking& ranking, Time end, const Span& span, const std::vector<Standing>& all) {
    call.db.run(
        "INSERT INTO ranking_published (ranking, special, ed, top_score, first_day, last_day) VALUES (?, ?, ?, ?, ?, "
        "?)",
        {ranking.id, isSpecial(ranking), end, all.empty() ? 0 : all.front().score, span.first, span.last});
}

/// A member's result of a period.
struct Result {
    UserId member;
    Standing standing;
    bool prized;
    Time end;
};

/// The profile shows each ranking's latest result.
void writeResults(Call& call, const Ranking& ranking, const std::vector<Result>& results) {
    if (results.empty()) return;
    Json rows = Json::array();
    for (const Result& result : results) {
        rows.push_back({result.member, result.standing.rank, result.standing.score, result.prized ? 1 : 0, result.end});
    }
    call.db.run(
        "INSERT INTO ranking_results (user, contest, special, rank, score, name, received, has_prize, ed) "
        "SELECT value ->> 0, ?1, ?2, value ->> 1, value ->> 2, ?3, 0, value ->> 3, value ->> 4 FROM json_each(?4) "
        "WHERE true ON CONFLICT DO UPDATE SET rank = excluded.rank, score = excluded.score, name = excluded.name, "
        "received = 0, has_prize = excluded.has_prize, ed = excluded.ed WHERE excluded.ed > ranking_results.ed",
        {ranking.id, isSpecial(ranking), ranking.name, rows.dump()});
}

/// The users behind each of the standings, in their order: read at once where a ranking ranks users.
std::vector<std::vector<UserId>> membersOf(Call& call, const Ranking& ranking, const std::vector<Standing>& all) {
    std::vector<std::vector<UserId>> members;
    Json entrants = Json::array();
    for (const Standing& standing : all) entrants.push_back(standing.entrant);
    if (ranking.unit == 1) {
        // The couples that last, husband first; one that has ended since is found by its two.
        std::map<int, std::vector<UserId>> couples;
        for (const Json& row : call.db.rows("SELECT id, husband, wife FROM couples WHERE id IN (SELECT value FROM "
                                            "json_each(?))",
                                            {entrants.dump()}))
            couples[row.at("id").get<int>()] = {row.at("husband").get<UserId>(), row.at("wife").get<UserId>()};
        for (const Standing& standing : all) {
            const auto found = couples.find(standing.entrant);
            members.push_back(found != couples.end() ? found->second
                                                     : standingMembers(call, ranking, standing.entrant));
        }
        return members;
    }
    const std::vector<int> found = call.db.numbers(
        "SELECT value FROM json_each(?) WHERE EXISTS (SELECT 1 FROM users WHERE id = value)", {entrants.dump()});
    const std::set<int> users(found.begin(), found.end());
    for (const Standing& standing : all) {
        members.push_back(users.contains(standing.entrant) ? std::vector<UserId>{standing.entrant}
                                                           : std::vector<UserId>{});
    }
    return members;
}

/// The one place where a period is published and its prizes owed. Periods come out in order and tile the ranking's
/// time, so a period is written only after the last one published ends: nothing overlaps a period published already,
/// whoever counted it and in whatever offset.
void publish(Call& call, const Ranking& ranking, Time start, Time end) {
    const Span span = spanOf(ranking, start, end);
    if (const std::optional<int> last = lastPublishedDay(call, ranking); last && span.first <= *last) return;
    // Written once, when the period's results come out, and read by each player after.
    const auto all = Standings(call, ranking, start, end, end).all();
    recordPublished(call, ranking, end, span, all);
    const std::vector<std::vector<UserId>> members = membersOf(call, ranking, all);
    std::vector<Result> results;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const bool prized = !prizesFor(ranking, all[i].rank).empty();
        for (const UserId member : members[i]) results.push_back({member, all[i], prized, end});
    }
    writeResults(call, ranking, results);
    // The neighbours never come for theirs.
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::vector<Item> prizes = prizesFor(ranking, all[i].rank);
        if (prizes.empty()) continue;
        for (const UserId member : members[i]) {
            if (member >= kFirstPlayerId) owe(call, ranking, member, all[i], start, end, prizes);
        }
    }
}

} // namespace

void publishCounted(Call& call, const Ranking& ranking, const std::vector<PeriodStandings>& periods) {
    std::optional<int> last = lastPublishedDay(call, ranking);
    // Each entrant's last place, then the members of those entrants.
    std::map<int, std::pair<Standing, Time>> latest;
    for (const PeriodStandings& period : periods) {
        const Span span = spanOf(ranking, period.start, period.end);
        if (last && span.first <= *last) continue;
        last = span.last;
        recordPublished(call, ranking, period.end, span, period.all);
        for (const Standing& standing : period.all) latest[standing.entrant] = {standing, period.end};
    }
    std::vector<Standing> entrants;
    for (const auto& [entrant, at] : latest) entrants.push_back(at.first);
    const std::vector<std::vector<UserId>> members = membersOf(call, ranking, entrants);
    std::map<UserId, std::pair<Standing, Time>> latestOfMember;
    for (std::size_t i = 0; i < entrants.size(); ++i) {
        for (const UserId member : members[i]) {
            const auto& at = latest.at(entrants[i].entrant);
            auto [found, added] = latestOfMember.try_emplace(member, at);
            // As publishing in turn leaves it: the later period, or in one period the better place, written first.
            const auto& [kept, keptEnd] = found->second;
            const bool better =
                at.first.score != kept.score ? at.first.score > kept.score : at.first.entrant < kept.entrant;
            if (!added && (at.second > keptEnd || (at.second == keptEnd && better))) found->second = at;
        }
    }
    std::vector<Result> results;
    for (const auto& [member, at] : latestOfMember) {
        const auto& [standing, end] = at;
        results.push_back({member, standing, !prizesFor(ranking, standing.rank).empty(), end});
    }
    writeResults(call, ranking, results);
}

namespace {

void result(Call& call) {
    enum { kNotOut = 2 };
    const Ranking ranking = namedRanking(call);
    const bool special = isSpecial(ranking);
    // The oldest prize owed comes first, under its own period; the badge stays while another waits.
    const Json owed = call.db.row(
        "SELECT st, ed, rank, score, items FROM ranking_prizes WHERE user = ? AND special = ? AND ranking = ? "
        "ORDER BY ed LIMIT 1",
        {call.user, special, ranking.id});
    std::optional<std::pair<Time, Time>> period;
    if (!owed.is_null()) {
        period = std::pair{owed.at("st").get<Time>(), owed.at("ed").get<Time>()};
    } else if ((period = publishedPeriod(ranking, call.now))) {
        // Its end as it was written, which a world may have counted in another offset then.
        const Json written = call.db.row(
            "SELECT ed FROM ranking_published WHERE ranking = ? AND special = ? AND first_day = ? "
            "ORDER BY ed DESC LIMIT 1",
            {ranking.id, special, nearestDay(period->first)});
        if (!written.is_null()) period->second = written.at("ed");
    }
    require(period.has_value(), kNotOut);

    call.reply["ranking"] = {
        {"name", ranking.name}, {"st_dttm", formatTime(period->first)}, {"ed_dttm", formatTime(period->second)}};
    call.reply["top_score"] = call.db.number(
        "SELECT IFNULL(MAX(top_score), 0) FROM ranking_published WHERE ranking = ? AND special = ? AND ed = ?",
        {ranking.id, special, period->second});
    int receive = 0;
    std::string share = fmt::format("我正在 Grelo 參加「{}」，一起來種田吧！", ranking.name);
    const auto shareRank = [&](int rank, std::int64_t score) {
        share = fmt::format("我在 Grelo 的「{}」拿到第{}名，分數{}！", ranking.name, rank, score);
    };
    if (!owed.is_null()) {
        const int rank = owed.at("rank");
        const std::int64_t score = owed.at("score");
        const Json prizes = Json::parse(owed.at("items").get<std::string>());
        const std::string message = prizeMessage(ranking.name, period->first, period->second, rank);
        for (const Item prize : prizes) award(call, call.user, prize, message);
        markPaid(call, call.user, special, ranking.id, period->second);
        call.reply["result"] = {{"rank", rank}, {"score", score}};
        call.reply["reward"] = prizes;
        shareRank(rank, score);
        receive = 1;
    } else if (const Json own = call.db.row("SELECT rank, score, has_prize FROM ranking_results "
                                            "WHERE user = ? AND contest = ? AND special = ? AND ed = ? AND rank > 0",
                                            {call.user, ranking.id, special, period->second});
               !own.is_null()) {
        const int rank = own.at("rank");
        const std::int64_t score = own.at("score");
        const bool hadPrize = own.at("has_prize").get<int>() != 0;
        call.reply["result"] = {{"rank", rank}, {"score", score}};
        call.reply["reward"] = prizeList(hadPrize ? prizesFor(ranking, rank) : std::vector<Item>{});
        shareRank(rank, score);
        receive = hadPrize ? 2 : 0;
    }
    call.reply["receive"] = receive;
    call.reply["sns_text"] = share;
}

/// A user's results, newest first, and where the user stands in the rankings that are running.
Json results(Call& call, UserId user, bool special) {
    Json rows = call.db.rows(
        "SELECT contest AS id, 2 AS status, rank, score, name FROM ranking_results "
        "WHERE user = ? AND special = ? ORDER BY ed DESC, contest DESC",
        {user, special});
    for (const Ranking& ranking : rankings(call)) {
        if (isSpecial(ranking) != special || ranking.status == RankingStatus::Published) continue;
        const auto entrant = standingEntrant(call, ranking, user);
        if (!entrant) continue;
        const auto own = Standings(call, ranking).of(*entrant);
        if (!own) continue;
        rows.insert(rows.begin(), Json{{"id", ranking.id},
                                       {"status", static_cast<int>(ranking.status)},
                                       {"rank", own->rank},
                                       {"score", own->score},
                                       {"name", ranking.name}});
    }
    for (Json& row : rows) {
        if (special) row["end"] = row.at("status") == 2;
    }
    return rows;
}

void resultList(Call& call) {
    const UserId user = call.form.has("ouid") ? call.form.integer("ouid") : call.user;
    if (!userExists(call, user)) refuseMalformed("ouid");
    call.reply["regular"] = results(call, user, false);
    call.reply["special"] = results(call, user, true);
}

} // namespace

std::optional<std::pair<Time, Time>> publishedPeriod(const Ranking& ranking, Time now) {
    if (ranking.family == RankingFamily::Regular) {
        if (ranking.previousEnd > 0 && ranking.previousEnd < now)
            return std::pair{ranking.previousStart, ranking.previousEnd};
        return std::nullopt;
    }
    if (ranking.status == RankingStatus::Published) return std::pair{ranking.start, ranking.end};
    // A contest that has come round again keeps the results of its last period out.
    if (ranking.previousEnd > 0) return std::pair{ranking.previousStart, ranking.previousEnd};
    return std::nullopt;
}

bool rewardWaiting(Call& call, const Ranking& ranking, UserId user) {
    return call.db.number("SELECT count(*) FROM ranking_prizes WHERE user = ? AND special = ? AND ranking = ?",
                          {user, isSpecial(ranking), ranking.id}) > 0;
}

/// The game opens a standing ranking's result at any time, an event's only while its period's results are out, and a
/// mascot ranking's never: a prize owed where it cannot be opened goes to the gift box, named by its period.
void sendUnreachablePrizes(Call& call, const Ranking& ranking) {
    if (ranking.family == RankingFamily::Regular) return;
    const Time reachable = ranking.family != RankingFamily::Mascot && ranking.status == RankingStatus::Published
                               ? ranking.end
                               : std::numeric_limits<Time>::max();
    const Json rows = call.db.rows(
        "SELECT user, st, ed, rank, name, items FROM ranking_prizes WHERE ranking = ? AND special = 1 AND ed < ?",
        {ranking.id, reachable});
    for (const Json& row : rows) sendToGiftBox(call, row.at("user"), true, ranking.id, row);
}

namespace {

/// Whether a period's results would be overwritten within the walk before anyone could look: only neighbours stand in
/// it, each of them stands in the ranking's next period too, and that one's results come out before the walk ends.
/// The neighbours farm and are visited in every period of a harvest or visits ranking; a couple ranking read as it
/// stands has the same couples at the next one's end, and more, where no player is married and no divorce is asked.
bool overwrittenWithinTheWalk(Call& call, const Ranking& ranking, Time start, Time end) {
    if (call.walkingTo == 0 || ranking.contestId >= 0 || ranking.every <= 0) return false;
    const Span span = spanOf(ranking, start, end);
    const int delay = ranking.family == RankingFamily::Regular ? 0 : 1;
    if (startOfDay(span.first + ranking.every + daysOf(ranking) + delay) > call.walkingTo) return false;
    if (readAsItStands(call, ranking)) {
        return ranking.unit == 1 && call.db.number(
                                        "SELECT EXISTS (SELECT 1 FROM couples WHERE husband >= ?1 OR wife >= ?1 OR "
                                        "divorce_asked_by != 0)",
                                        {kFirstPlayerId}) == 0;
    }
    // Kept in whatever offset the period's start was counted.
    return call.db.number("SELECT EXISTS (SELECT 1 FROM ranking_scores WHERE ranking = ? AND period BETWEEN ? AND ?)",
                          {ranking.id, start - 2 * Time{kDay}, end}) == 0;
}

} // namespace

void publishEndedRankings(Call& call, bool contestsOnly) {
    for (const Ranking& ranking : rankings(call)) {
        if (contestsOnly && ranking.contestId < 0) continue;
        for (const auto& [start, end] : unwrittenPeriods(call, ranking)) {
            if (!overwrittenWithinTheWalk(call, ranking, start, end)) publish(call, ranking, start, end);
        }
        sendUnreachablePrizes(call, ranking);
    }
}

namespace {

/// The moment before which no ranking's period ends, comes out or starts, so that a command before it need not look.
constexpr const char* kRankingsDue = "rankings_due";

/// When the results of a standing or event ranking's period that begins on day `first` come out.
Time resultsOf(const Ranking& ranking, int first) {
    return startOfDay(first + daysOf(ranking) + (ranking.family == RankingFamily::Regular ? 0 : 1));
}

/// Whether, within the walk, publishing does nothing at a ranking's turns but write results: no player is owed a prize
/// that an event's or contest's turn may send to the gift box, and no divorce is asked that a period's end must come
/// before.
bool onlyResultsWithinTheWalk(Call& call) {
    return call.walkingTo > call.now &&
           call.db.number(
               "SELECT EXISTS (SELECT 1 FROM ranking_prizes WHERE special = 1) OR EXISTS (SELECT 1 FROM "
               "couples WHERE divorce_asked_by != 0)") == 0;
}

/// The next moment within the walk at which a standing or event ranking writes results that stay: the end of a period
/// that a player stands in, or of the last to come out within the walk (see `overwrittenWithinTheWalk`).
std::optional<Time> nextResultsThatStay(Call& call, const Ranking& ranking) {
    int first = firstDayOn(ranking, dayOf(call.now)) - ranking.every;
    while (resultsOf(ranking, first) <= call.now) first += ranking.every;
    if (resultsOf(ranking, first) > call.walkingTo) return std::nullopt;
    if (readAsItStands(call, ranking)) {
        if (ranking.unit != 1 || call.db.number("SELECT EXISTS (SELECT 1 FROM couples WHERE husband >= ?1 OR wife >= "
                                                "?1)",
                                                {kFirstPlayerId}) != 0)
            return resultsOf(ranking, first);
    } else if (const Json kept = call.db.row(
                   "SELECT period FROM ranking_scores WHERE ranking = ? AND period >= ? ORDER BY period LIMIT 1",
                   {ranking.id, startOfDay(first) - 2 * Time{kDay}});
               !kept.is_null()) {
        const Time at = resultsOf(ranking, periodFrom(ranking, kept.at("period")).first);
        if (at > call.now && at <= call.walkingTo) return at;
    }
    int last = first + (dayOf(call.walkingTo) - dayOf(resultsOf(ranking, first))) / ranking.every * ranking.every;
    while (resultsOf(ranking, last + ranking.every) <= call.walkingTo) last += ranking.every;
    while (resultsOf(ranking, last) > call.walkingTo) last -= ranking.every;
    return resultsOf(ranking, last);
}

/// The next moment at which a period turns: a period's start, end, results or the next period's start. A contest's
/// next period is made by its renewal, which has the rankings looked at again. Within a walk where the turns only
/// write results, a standing or event ranking's turns are passed over up to the next results that stay.
Time nextDue(Call& call) {
    std::optional<Time> due;
    const auto add = [&](Time moment) {
        if (moment > call.now) due = std::min(due.value_or(moment), moment);
    };
    const bool onlyResults = onlyResultsWithinTheWalk(call);
    for (const Ranking& ranking : rankings(call)) {
        const bool passed = onlyResults && ranking.contestId < 0 && ranking.every > 0;
        if (passed) {
            if (const std::optional<Time> stays = nextResultsThatStay(call, ranking)) add(*stays);
        }
        for (const Time moment : {ranking.start, ranking.end + 1, ranking.result, ranking.next}) {
            if (!passed || moment > call.walkingTo) add(moment);
        }
    }
    return due.value_or(endOfDay(call.now));
}

} // namespace

namespace {

std::optional<Time> nextPublishing(Call& call) {
    return setting(call, kRankingsDue);
}

/// As the world's clock walks to the moment, which comes before anything done after it.
void publishDueRankings(Call& call, Time) {
    publishEndedRankings(call);
    setSetting(call, kRankingsDue, nextDue(call));
}

} // namespace

void rankingPeriodsMoved(Call& call) {
    setSetting(call, kRankingsDue, 0);
}

void addRankingResultModule(Registry& registry) {
    registry.tables(R"(
        CREATE TABLE IF NOT EXISTS ranking_results (
            user INTEGER, contest INTEGER, special INTEGER, rank INTEGER, score INTEGER, name TEXT,
            received INTEGER DEFAULT 0, has_prize INTEGER DEFAULT 0, ed INTEGER DEFAULT 0,
            PRIMARY KEY (user, special, contest));
        CREATE TABLE IF NOT EXISTS ranking_published (
            ranking INTEGER, special INTEGER, ed INTEGER, top_score INTEGER, first_day INTEGER,
            PRIMARY KEY (ranking, special, ed));
        CREATE TABLE IF NOT EXISTS ranking_prizes (
            user INTEGER, special INTEGER, ranking INTEGER, st INTEGER, ed INTEGER, rank INTEGER, score INTEGER,
            name TEXT, items TEXT, PRIMARY KEY (user, special, ranking, ed)))");
    registry.column("ranking_results", "received", "INTEGER DEFAULT 0");
    registry.column("ranking_results", "has_prize", "INTEGER DEFAULT 0");
    registry.column("ranking_results", "ed", "INTEGER DEFAULT 0");
    registry.column("ranking_published", "first_day", "INTEGER");
    registry.column("ranking_published", "last_day", "INTEGER");
    registry.index("ranking_published", "ranking, special, first_day");
    registry.seed("ranking_results", seedResults);
    registry.index("ranking_prizes", "ranking, special, ed");
    addOlderWorldSteps(registry);
    registry.prepare(preparePlayer);
    // Whatever comes at the moment a period's results come out, it comes after them, and counts in none of them.
    registry.due({"a period's publishing", DueOrder::Closing, nextPublishing, publishDueRankings});
    // A start may bring another catalogue, or owed prizes of a world saved before.
    registry.onStart(rankingPeriodsMoved);
    registry.command("ranking.result", result);
    registry.command("ranking.result_list", resultList);
}

} // namespace grelo::server

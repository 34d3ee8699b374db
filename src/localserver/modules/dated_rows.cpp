#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "localserver/core/registry.h"
#include "localserver/modules/inventory.h"
#include "localserver/modules/ranking_periods.h"
#include "localserver/modules/rankings.h"

// The columns in which the world dates what it holds, which a new world moves onto its first trusted reading
// (`Registry::anchor`). One list for every module's tables, so that one look tells what is moved and how; the test of
// the anchoring scans every column of a world that was played while its clock was gone wrong, and names any column
// with a moment of that spell that this list does not move.
namespace grelo::server {
namespace {

/// The moment of a reply's "yyyy-MM-dd HH:mm:ss", in the world's zone; none for another text.
std::optional<Time> momentOf(const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &year, &month, &day, &hour, &minute, &second) != 6)
        return std::nullopt;
    // Days from 1970-01-01 to the date (the civil-day count).
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int days = era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
    const Time at = startOfDay(days) + hour * kHour + minute * kMinute + second;
    if (formatTime(at) != text) return std::nullopt;
    return at;
}

/// A spending on a gacha keeps the gacha's row as it was shown, with the period it ran in then: as many local days on
/// as the world's first day truly is, its bounds still midnights.
void moveSpentOnPeriods(Call& call, const Redating& redating) {
    if (redating.firstDays == 0) return;
    for (const Json& row : call.db.rows("SELECT id, info FROM consume_log WHERE info LIKE '%_dttm%'")) {
        Json info = Json::parse(row.at("info").get<std::string>(), nullptr, false);
        if (!info.is_object()) continue;
        bool changed = false;
        for (const char* field : {"st_dttm", "ed_dttm"}) {
            const auto at = info.find(field);
            if (at == info.end() || !at->is_string()) continue;
            const std::optional<Time> was = momentOf(*at);
            if (!was || *was < redating.from || *was > redating.to) continue;
            *at = formatTime(wallClockDaysLater(*was, redating.firstDays));
            changed = true;
        }
        if (changed)
            call.db.run("UPDATE consume_log SET info = ? WHERE id = ?",
                        {info.dump(), row.at("id").get<std::int64_t>()});
    }
}

/// The first moment of the local calendar month of `time`.
Time monthStart(Time time) {
    return startOfDay(dayOf(time) - localTime(time).day + 1);
}

/// Past every period a world holds: a period merged on the way to another goes through it, so that none meets one that
/// is still to go.
constexpr Time kPeriodAside = 1'000'000'000'000'000;

/// What `over` of the neighbours' visit days that the period `from` holds for `user` paid: at the visitors each count
/// of them had, where this release counted them, else at the visitors the player has now, the best the rows tell.
std::int64_t visitDaysPaid(Call& call, int ranking, Time from, UserId user, Time over) {
    const Json paid = call.db.row(
        "SELECT days, points FROM neighbour_visit_points WHERE ranking = ? AND period = ? AND user = ? AND days > 0",
        {ranking, from, user});
    if (!paid.is_null()) {
        const std::int64_t days = paid.at("days"), points = paid.at("points");
        // Rounded up, and no more than they paid: nothing of a day counted twice is left.
        return std::min(points, (over * points + days - 1) / days);
    }
    return over * call.db.number(
                      "SELECT COUNT(*) FROM friendships AS f WHERE f.user = ? AND NOT EXISTS (SELECT 1 FROM "
                      "devices WHERE user = f.friend)",
                      {user});
}

/// Ends a ranking's period with all it holds, unpublished and unpaid.
void dropPeriod(Call& call, int ranking, Time period) {
    for (const char* table : {"ranking_scores", "neighbour_visits", "neighbour_visit_points"})
        call.db.run(fmt::format("DELETE FROM {} WHERE ranking = ? AND period = ?", table).c_str(), {ranking, period});
    for (const char* side : {"player:", "couple:"}) {
        const std::string board = fmt::format("{}ranking {} {}", side, ranking, period);
        call.db.run("DELETE FROM standings WHERE board = ?", {board});
        call.db.run("DELETE FROM standing_tallies WHERE board = ?", {board});
    }
}

/// Adds what a ranking's period `from` holds to the period `to`, and ends `from`: the scores are added, and the
/// neighbours' visit days of both, but no more days than `days` (what the right clock's period has had so far) or than
/// one of them held alone; what they paid past that is taken off again, at what those visits paid.
void mergePeriod(Call& call, int ranking, Time from, Time to, Time days) {
    for (const Json& row : call.db.rows(
             "SELECT f.user AS user, f.days AS was, t.days AS is_ FROM neighbour_visits AS f JOIN neighbour_visits AS "
             "t ON t.ranking = f.ranking AND t.period = ? AND t.user = f.user WHERE f.ranking = ? AND f.period = ?",
             {to, ranking, from})) {
        const UserId user = row.at("user");
        const Time was = row.at("was"), is = row.at("is_");
        const Time kept = std::min(was + is, std::max({days, was, is}));
        call.db.run("UPDATE neighbour_visits SET days = ? WHERE ranking = ? AND period = ? AND user = ?",
                    {kept, ranking, to, user});
        call.db.run("DELETE FROM neighbour_visits WHERE ranking = ? AND period = ? AND user = ?",
                    {ranking, from, user});
        if (kept == was + is) continue;
        const std::int64_t over = was + is - kept, taken = visitDaysPaid(call, ranking, from, user, over);
        call.db.run(
            "UPDATE ranking_scores SET score = MAX(0, score - ?) WHERE ranking = ? AND period = ? AND entrant = ?",
            {taken, ranking, from, user});
        call.db.run(
            "UPDATE neighbour_visit_points SET days = MAX(0, days - ?), points = MAX(0, points - ?) WHERE ranking = ? "
            "AND period = ? AND user = ?",
            {over, taken, ranking, from, user});
    }
    call.db.run(
        "INSERT INTO neighbour_visit_points (ranking, period, user, days, points) SELECT ranking, ?, user, days, "
        "points FROM neighbour_visit_points WHERE ranking = ? AND period = ? ON CONFLICT DO UPDATE SET days = days + "
        "excluded.days, points = points + excluded.points",
        {to, ranking, from});
    call.db.run("DELETE FROM neighbour_visit_points WHERE ranking = ? AND period = ?", {ranking, from});
    call.db.run(
        "INSERT INTO ranking_scores (ranking, period, entrant, score) SELECT ranking, ?, entrant, score FROM "
        "ranking_scores WHERE ranking = ? AND period = ? ON CONFLICT DO UPDATE SET score = score + excluded.score",
        {to, ranking, from});
    call.db.run("DELETE FROM ranking_scores WHERE ranking = ? AND period = ?", {ranking, from});
    call.db.run(
        "INSERT INTO neighbour_visits (ranking, period, user, days) SELECT ranking, ?, user, days FROM "
        "neighbour_visits WHERE ranking = ? AND period = ?",
        {to, ranking, from});
    call.db.run("DELETE FROM neighbour_visits WHERE ranking = ? AND period = ?", {ranking, from});
    // The scores' triggers have moved their standings; any other standing of the period goes with them.
    for (const char* side : {"player:", "couple:"}) {
        const std::string was = fmt::format("{}ranking {} {}", side, ranking, from);
        const std::string is = fmt::format("{}ranking {} {}", side, ranking, to);
        call.db.run(
            "INSERT INTO standings (board, entrant, score) SELECT ?, entrant, score FROM standings WHERE board = ? "
            "ON CONFLICT DO UPDATE SET score = score + excluded.score",
            {is, was});
        call.db.run("DELETE FROM standings WHERE board = ?", {was});
        call.db.run("DELETE FROM standing_tallies WHERE board = ?", {was});
    }
}

/// The right clock's period of a ranking that the moment `at` falls in; where that one has closed its days by then (a
/// special ranking counting its results), the next.
Time rightPeriodOf(const Ranking& ranking, Time at) {
    int first = firstDayOn(ranking, dayOf(at));
    if (at >= startOfDay(first + daysOf(ranking))) first += ranking.every;
    return startOfDay(first);
}

/// Where the last moment of the spell that a period of the world's own days ending at `end` held truly fell: the
/// spell's moments go `offset` on, and none falls after the reading.
Time trulyEnded(const Redating& redating, Time end) {
    return std::min(std::min(end, redating.walked) + redating.offset, redating.reading);
}

/// The local days by which a ranking's published periods go on: whole periods of it, so that they stay on its
/// calendar, and no more than the spell's moments went, so that each still ended before it was truly published.
int publishedShift(const Ranking& ranking, const Redating& redating) {
    if (ranking.every <= 0 || ranking.contestId >= 0 || redating.offset <= kHour) return 0;
    const auto days = static_cast<int>((redating.offset - kHour) / kDay);
    return days / ranking.every * ranking.every;
}

/// What the spell scored in a ranking whose calendar repeats lies in periods of the world's own days, which may truly
/// be hours or weeks off the right clock's, and weeks before the reading, where a walk would publish and pay them at
/// once. Each period not yet published goes to the right clock's period that the last of it truly fell in (the running
/// one for the period running at the spell's end), after every one published: what it holds may have fallen partly in
/// the periods before, and it is paid with this one, later, never early or twice. A period that truly ended before the
/// world truly began holds nothing played in it (a prepared player's scores at most), which no right clock pays.
void landSpellPeriods(Call& call, const Redating& redating) {
    const Time walked = redating.walked;
    for (const Ranking& ranking : rankings(call)) {
        if (ranking.every <= 0) continue;
        const Json published =
            call.db.row("SELECT MAX(last_day) AS last FROM ranking_published WHERE ranking = ? AND special = ?",
                        {ranking.id, isSpecial(ranking)});
        std::optional<int> after, shifted;
        if (published.at("last").is_number()) after = published.at("last").get<int>();
        if (after) shifted = *after + publishedShift(ranking, redating);
        std::map<Time, Time> moves;
        for (const Json& row : call.db.rows(
                 "SELECT period FROM ranking_scores WHERE ranking = ?1 AND period BETWEEN ?2 AND ?3 UNION SELECT "
                 "period FROM neighbour_visits WHERE ranking = ?1 AND period BETWEEN ?2 AND ?3 ORDER BY period",
                 {ranking.id, redating.from, walked})) {
            const Time period = row.at("period");
            const int first = firstDayNear(ranking, period);
            if (after && first <= *after) continue;
            const Time ended = trulyEnded(redating, startOfDay(first + daysOf(ranking)) - 1);
            if (ended < redating.begunTruly) {
                dropPeriod(call, ranking.id, period);
                continue;
            }
            Time to = rightPeriodOf(ranking, ended);
            if (shifted && dayOf(to) <= *shifted) {
                int next = firstDayOn(ranking, *shifted + 1);
                if (next <= *shifted) next += ranking.every;
                to = startOfDay(next);
            }
            if (to != period) moves.emplace(period, to);
        }
        // Through a period past all, so that a period that goes where another still to go stands is not taken on.
        std::set<Time> targets;
        // The days the right clock's period has had by the reading.
        const auto daysIn = [&](Time to) {
            return std::clamp<Time>(dayOf(redating.reading) - dayOf(to) + 1, 0, daysOf(ranking));
        };
        for (const auto& [from, to] : moves) {
            mergePeriod(call, ranking.id, from, to + kPeriodAside, daysIn(to));
            targets.insert(to);
        }
        for (const Time to : targets) mergePeriod(call, ranking.id, to + kPeriodAside, to, daysIn(to));
    }
}

/// A sweepstakes counts its rounds of so many days from a day of its own, in the catalogue. Each round of the spell,
/// which no draw closed on the world's own days, goes to the right clock's round that the last of it truly fell in (the
/// running one for the round running at the spell's end), so it is drawn when that ends, never at the first look.
void moveSweepstakesRounds(Call& call, const Redating& redating) {
    // Past every round a world holds, so that no row meets another's on the way.
    constexpr int kAside = 1'000'000'000;
    for (const Json& sweep : call.content.file("server/sweepstakes.json")) {
        const int days = sweep.at("round_days"), offset = sweep.value("offset_days", 0);
        const auto round = [&](Time at) { return (dayOf(at) + offset) / days; };
        const int id = sweep.at("id").get<int>();
        // The right clock's round may hold the spell's entries already, as a ranking's period may: they are added,
        // up to the round's limit, and what both bought past it is paid back, as if it had been refused.
        const std::int64_t limit = sweep.at("apply_num_limit");
        const Item price{sweep.at("apply_type") == 0 ? ItemKind::Money : ItemKind::Gold, 0,
                         sweep.at("apply_prize").get<std::int64_t>()};
        std::map<int, int> moves;
        for (const int was :
             call.db.numbers("SELECT DISTINCT round FROM sweep_entries WHERE sweep = ? AND round BETWEEN ? AND ?",
                             {id, round(redating.from), round(redating.walked)})) {
            const Time end = startOfDay((was + 1) * days - offset) - 1;
            if (const int to = round(trulyEnded(redating, end)); to != was) moves.emplace(was, to);
        }
        const auto merge = [&](int from, int to) {
            for (const Json& row : call.db.rows(
                     "SELECT f.user AS user, f.num + t.num - ?1 AS over FROM sweep_entries AS f JOIN sweep_entries AS "
                     "t ON t.user = f.user AND t.sweep = f.sweep AND t.round = ?2 WHERE ?1 > 0 AND f.sweep = ?3 AND "
                     "f.round = ?4 AND f.num + t.num > ?1",
                     {limit, to, id, from})) {
                const UserId user = row.at("user");
                const std::int64_t over = row.at("over");
                give(call, user, {price.kind, 0, price.count * over});
                call.db.run("UPDATE sweep_entries SET num = num - ? WHERE user = ? AND sweep = ? AND round = ?",
                            {over, user, id, from});
            }
            call.db.run(
                "INSERT INTO sweep_entries (user, sweep, round, num) SELECT user, sweep, ?, num FROM sweep_entries "
                "WHERE sweep = ? AND round = ? ON CONFLICT DO UPDATE SET num = num + excluded.num",
                {to, id, from});
            call.db.run("DELETE FROM sweep_entries WHERE sweep = ? AND round = ?", {id, from});
        };
        std::set<int> targets;
        for (const auto& [from, to] : moves) merge(from, to + kAside), targets.insert(to);
        for (const int to : targets) merge(to + kAside, to);
    }
}

/// A month's spending is of the right clock's month of the player's last purchase, with what was bought in it, each
/// receipt where it truly came: a spell over a month's turn counts in each month what truly fell in it.
void countMonthsWhereBought(Call& call, const Redating& redating) {
    for (const Json& row :
         call.db.rows("SELECT s.user AS user, MAX(r.at) AS last FROM monthly_spend AS s JOIN receipts "
                      "AS r ON r.user = s.user GROUP BY s.user HAVING last BETWEEN ? AND ?",
                      {redating.from + redating.offset, redating.reading})) {
        const Time month = monthStart(row.at("last"));
        call.db.run(
            "UPDATE monthly_spend SET month = ?1, amount = (SELECT IFNULL(SUM(price), 0) FROM receipts WHERE "
            "user = ?2 AND at >= ?1) WHERE user = ?2",
            {month, row.at("user").get<std::int64_t>()});
    }
}

/// The days logged in during the month of a player's last day, once the days played are moved onto the reading's: all
/// of them where the spell lies within that month so moved, as in a world begun then; else those sure to lie in it,
/// the days in a row up to the last, so that no step of the month's calendar is paid before a right clock would.
void countDaysInMonthAgain(Call& call, const Redating& redating) {
    const Time first = redating.began + redating.offset;
    for (const Json& row : call.db.rows("SELECT user, last, total, series FROM attendance WHERE last BETWEEN ? AND ?",
                                        {first, redating.reading})) {
        const Time last = row.at("last");
        const int intoMonth = localTime(last).day;
        const int days = first >= startOfDay(dayOf(last) - intoMonth + 1)
                             ? row.at("total").get<int>()
                             : std::min({row.at("total").get<int>(), row.at("series").get<int>(), intoMonth});
        call.db.run("UPDATE attendance SET in_month = ? WHERE user = ?", {days, row.at("user").get<std::int64_t>()});
    }
}

/// Moves the values of a column from `low` to `high` in the rows of one ranking `days` local days on, moments at their
/// wall-clock time (or day numbers, with `dayNumbers`). Each goes through a value past all the others, so that none
/// meets another's on the way.
void moveRankingsDays(Call& call, const char* table, const char* column, const char* where, int ranking, Time low,
                      Time high, int days, bool dayNumbers) {
    constexpr Time kAside = 1'000'000'000'000'000;
    // The names are this file's own, never input.
    const std::string select =
        fmt::format("SELECT DISTINCT {1} AS v FROM {0} WHERE {2} AND {1} BETWEEN ? AND ?", table, column, where);
    const std::string update = fmt::format("UPDATE {0} SET {1} = ? WHERE {2} AND {1} = ?", table, column, where);
    for (const Json& row : call.db.rows(select.c_str(), {ranking, low, high})) {
        const Time was = row.at("v");
        call.db.run(update.c_str(), {(dayNumbers ? was + days : wallClockDaysLater(was, days)) + kAside, ranking, was});
    }
    call.db.run(fmt::format("UPDATE {0} SET {1} = {1} - ? WHERE {2} AND {1} >= ?", table, column, where).c_str(),
                {kAside, ranking, kAside / 2});
}

/// A contest's ranking publishes the contest's periods, which go from the world's first day rather than by whole cycles
/// of the calendar: what it published and owes goes with them, so that none of its periods is published or paid
/// again, nor one before its end. Its periods to come are then looked for afresh.
void moveContestsResults(Call& call, const Redating& redating) {
    const int days = redating.firstDays;
    if (days == 0) return;
    const Time low = redating.from, high = redating.to;
    for (const Ranking& ranking : rankings(call)) {
        if (ranking.contestId < 0) continue;
        const int id = ranking.id;
        moveRankingsDays(call, "ranking_published", "ed", "ranking = ? AND special = 1", id, low, high, days, false);
        for (const char* column : {"first_day", "last_day"})
            moveRankingsDays(call, "ranking_published", column, "ranking = ? AND special = 1", id, dayOf(low),
                             dayOf(high), days, true);
        moveRankingsDays(call, "ranking_results", "ed", "contest = ? AND special = 1", id, low, high, days, false);
        for (const char* column : {"st", "ed"})
            moveRankingsDays(call, "ranking_prizes", column, "ranking = ? AND special = 1", id, low, high, days, false);
    }
    rankingPeriodsMoved(call);
}

/// A repeating ranking's published periods go on by whole periods of it (`publishedShift`), with their results and
/// prizes, so that the walk after publishes no period from before the world truly began, and none of them again.
void shiftPublishedPeriods(Call& call, const Redating& redating) {
    for (const Ranking& ranking : rankings(call)) {
        const int days = publishedShift(ranking, redating);
        if (days == 0) continue;
        const int id = ranking.id;
        // The names are this file's own, never input.
        const std::string published = fmt::format("ranking = ? AND special = {}", isSpecial(ranking) ? 1 : 0);
        const std::string results = fmt::format("contest = ? AND special = {}", isSpecial(ranking) ? 1 : 0);
        moveRankingsDays(call, "ranking_published", "ed", published.c_str(), id, redating.from, redating.to, days,
                         false);
        for (const char* column : {"first_day", "last_day"})
            moveRankingsDays(call, "ranking_published", column, published.c_str(), id, dayOf(redating.from),
                             dayOf(redating.to), days, true);
        moveRankingsDays(call, "ranking_results", "ed", results.c_str(), id, redating.from, redating.to, days, false);
        for (const char* column : {"st", "ed"})
            moveRankingsDays(call, "ranking_prizes", column, published.c_str(), id, redating.from, redating.to, days,
                             false);
    }
}

/// A day's weather goes as many days on as the world's first day truly is: a new world's fair days are its first.
void moveWeather(Call& call, const Redating& redating) {
    if (redating.firstDays == 0) return;
    constexpr Time kAside = 1'000'000'000;
    call.db.run("UPDATE weather SET day = day + ? WHERE day BETWEEN ? AND ?",
                {redating.firstDays + kAside, dayOf(redating.from), dayOf(redating.to)});
    call.db.run("UPDATE weather SET day = day - ? WHERE day >= ?", {kAside, kAside / 2});
}

/// The moments before which no period turns and no divorce falls due are looked for afresh.
void lookAgainForWhatIsDue(Call& call, const Redating&) {
    call.db.run("UPDATE settings SET value = 0 WHERE name IN ('rankings_due', 'divorces_due')");
}

} // namespace

void addDatedRowsModule(Registry& registry) {
    // What a day's count whose rows keep no moment last counted, a row a key (`countingDays`).
    registry.tables(
        "CREATE TABLE IF NOT EXISTS last_counts (count TEXT, a INTEGER, b INTEGER, c INTEGER, day INTEGER, at INTEGER, "
        "PRIMARY KEY (count, a, b, c))");
    // What was given, asked or kept for a spell: as far off after the anchoring as before, so that the part of a
    // cycle walked after it lapses none of them.
    registry.dated("gifts", "expiry", Dated::Lapse);
    registry.dated("proposals", "expiry", Dated::Lapse);
    // A divorce asked leaves the spouse the answer window from the asking, as a proposal leaves its day.
    registry.dated("couples", "divorce_asked", Dated::Lapse);
    registry.dated("transfer_codes", "expiry", Dated::Lapse);
    registry.dated("farms", "scarecrow_until", Dated::Lapse);
    // A farm grows from when it was saved: its crops stand as they were, neither ripened nor left thirsty by the walk.
    registry.dated("farms", "saved", Dated::Lapse);
    // A reply is kept for a day, for the game's repeat of a command sent before the anchoring.
    registry.dated("command_keys", "made", Dated::Lapse);
    // A timed quest runs from the registration or the quest before it, and a newcomer's offers from the registration;
    // the neighbours' wedding waits for it too, and so comes no sooner.
    registry.dated("users", "registered", Dated::Lapse);
    registry.dated("quests", "finished", Dated::Lapse);
    // A player's last login is where a right clock would have it, the spell's last moment at the reading.
    registry.dated("users", "last_login", Dated::Lapse);

    // What is done or paid once a local day, and the days played that the daily bonus, the days in a row, the days
    // away and a daily pack's shares count from: the spell's last day is the reading's, as on a right clock.
    registry.dated("attendance", "last", Dated::PlayedMoment);
    for (const char* table : {"goods", "suggestions", "board_pay", "couple_pay", "wishes", "typhoon_watch",
                              "contest_tickets", "contest_yells", "visits_counted", "visits_seen", "board_tally",
                              "board_days", "board_answered", "last_counts"})
        registry.dated(table, "day", Dated::PlayedDay);
    registry.dated("daily_packs", "day", Dated::PlayedDay);
    // Where the moment of what was counted or paid a day is kept, its day is the one that moment truly fell on: a
    // day's bound then holds on the right clock's days, and a pack's share bought after the day's count is not paid
    // again on the day it truly fell on.
    registry.countedOn("goods", "day", "given");
    registry.countedOn("board_tally", "day", "at");
    registry.countedOn("board_days", "day", "at");
    registry.countedOn("daily_packs", "day", "paid");
    registry.countedOn("board_pay", "day", "at");
    registry.countedOn("couple_pay", "day", "at");
    registry.countedOn("visits_seen", "day", "at");
    // Those whose rows keep no moment go by the moment of their key's last count, which `last_counts` keeps with its
    // day: a row of that day goes to the one it truly fell on, and then the count's own day.
    registry.countedOn("suggestions", "day",
                       "(SELECT at FROM last_counts WHERE count = 'suggestions' AND a = suggestions.user AND day = "
                       "suggestions.day)");
    registry.countedOn("visits_counted", "day",
                       "(SELECT at FROM last_counts WHERE count = 'visits_counted' AND a = visits_counted.user AND "
                       "day = visits_counted.day)");
    registry.countedOn("contest_tickets", "day",
                       "(SELECT at FROM last_counts WHERE count = 'contest_tickets' AND a = contest_tickets.user AND "
                       "b = contest_tickets.contest AND day = contest_tickets.day)");
    registry.countedOn("contest_yells", "day",
                       "(SELECT at FROM last_counts WHERE count = 'contest_yells' AND a = contest_yells.user AND b = "
                       "contest_yells.contest AND c = contest_yells.entrant AND day = contest_yells.day)");
    registry.countedOn(
        "wishes", "day",
        "(SELECT at FROM last_counts WHERE count = 'wishes' AND a = wishes.owner AND b = wishes.user AND "
        "day = wishes.day)");
    registry.countedOn("last_counts", "day", "at");

    for (const auto& [table, column] : std::initializer_list<std::pair<const char*, const char*>>{
             {"users", "ap_time"},
             {"devices", "made"},
             {"registrations", "at"},
             {"gifts", "sent"},
             {"holdings", "updated"},
             {"present_log", "sent"},
             {"present_last", "sent"},
             {"present_history", "sent"},
             {"present_answers", "answered"},
             {"present_unanswered", "sent"},
             {"proposals", "sent"},
             {"proposals_to_neighbours", "sent"},
             {"divorce_times", "time"},
             {"couples", "married"},
             {"friendships", "since"},
             {"friend_requests", "sent"},
             {"blacklist", "since"},
             {"wedding_notices", "answered"},
             {"play_history", "at"},
             {"board_topics", "posted"},
             {"board_replies", "posted"},
             {"board_goods", "given"},
             {"board_tally", "at"},
             {"board_days", "at"},
             {"daily_packs", "paid"},
             {"board_pay", "at"},
             {"couple_pay", "at"},
             {"visits_seen", "at"},
             {"last_counts", "at"},
             {"board_reports", "reported"},
             {"couple_chat", "created"},
             {"couple_stays", "stay"},
             {"couple_history", "time"},
             {"goods", "given"},
             {"room_versions", "updated"},
             {"avatar_use", "used"},
             {"shop_purchases", "at"},
             // A purchase came when the world received it: a month's spending and the receipts an hour count it
             // where it truly came.
             {"receipts", "at"},
             {"receipt_arrivals", "at"},
             {"forgotten_receipts", "since"},
             {"consume_log", "spent"},
             {"gacha_logs", "drawn"},
             {"serial_world", "started"},
             {"serial_receipts", "dttm"},
             {"serial_strikes", "locked_until"},
             {"sales", "start"},
             {"sales", "finish"},
             {"events", "start"},
             {"events", "finish"},
         })
        registry.dated(table, column);

    // The world's calendar: the periods of the rankings, their results and prizes. Each period of the spell goes to
    // the right clock's that it truly ended in (`landSpellPeriods`), and those published before by whole periods
    // (`shiftPublishedPeriods`); none is moved on its own.
    for (const auto& [table, column] : std::initializer_list<std::pair<const char*, const char*>>{
             {"ranking_scores", "period"},
             {"ranking_results", "ed"},
             {"ranking_published", "ed"},
             {"ranking_prizes", "st"},
             {"ranking_prizes", "ed"},
             {"neighbour_visits", "period"},
             {"neighbour_visit_points", "period"},
         })
        registry.dated(table, column, Dated::Calendar);

    for (const auto& [table, column] : std::initializer_list<std::pair<const char*, const char*>>{
             {"ranking_published", "first_day"},
             {"ranking_published", "last_day"},
         })
        registry.dated(table, column, Dated::Day);
    // The latest moment at which the walk turned a period, by which a clock that overshot tells what it published.
    registry.dated("settings", "value", Dated::Moment, "name = 'world_calendar_turned'");
    // A contest's periods run from the world's first day, and the neighbours' hours in them with them. A player's
    // voter rows follow the player's last login by a trigger; the neighbours' are their own.
    for (const auto& [table, column] : std::initializer_list<std::pair<const char*, const char*>>{
             {"contest_periods", "start"},
             {"contest_periods", "finish"},
             {"contest_periods", "entry_start"},
             {"contest_periods", "entry_finish"},
             {"contest_periods", "previous_start"},
             {"contest_periods", "previous_finish"},
             {"contest_entries", "since"},
             {"contest_clock", "last"},
             {"contest_hours_ahead", "until"},
             {"contest_breaks", "since"},
         })
        registry.dated(table, column, Dated::FromFirstDay);
    registry.dated("contest_voters", "seen", Dated::FromFirstDay, "voter < 1001");
    registry.redated(moveContestsResults);
    registry.redated(moveSweepstakesRounds);
    registry.redated(landSpellPeriods);
    registry.redated(shiftPublishedPeriods);
    registry.redated(moveWeather);
    registry.redated(lookAgainForWhatIsDue);
    registry.redated(countMonthsWhereBought);
    registry.redated(countDaysInMonthAgain);
    registry.redated(moveSpentOnPeriods);
}

} // namespace grelo::server

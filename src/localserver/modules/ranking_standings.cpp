/*
 * Turns score changes into ranked boards and answers the command that lists them. Harvests and
 * visits are added to `ranking_scores`; database triggers copy those rows, contest scores, user
 * levels and couple closeness into the `standings` table and keep tallies of it by hexadecimal
 * digit. `Standings` reads one board and merges in what the neighbours would have scored by now,
 * which is computed at reading and not stored, so a place is always the tallies corrected for the
 * neighbours. The C++ code and the triggers build board names separately and must agree to the
 * letter. At start `couple_boards` is brought in line with the catalogue, because the triggers
 * read it to choose between the `couple:` and `player:` prefixes.
 */
#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "localserver/core/own_days.h"
#include "localserver/core/registry.h"
#include "localserver/modules/divorces.h"
#include "localserver/modules/neighbours.h"
#include "localserver/modules/ranking_scores.h"
#include "localserver/modules/relations.h"
#include "localserver/modules/user_rows.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

// The order is fixed by the request: the choice made in `disp` is cast straight to this type.
enum class Tab { Own, High, Circle };
// The numbers go out as they are in the reply's `error` field, so a value must not be renumbered.
enum StandingsError { kNone = 0, kNotStarted = 1, kNotRanked = 2, kNotMarried = 3 };
/// What a ranking without a contest counts, by its "score" in the catalogue.
enum class Source { Contest, Harvest, Visits, Level, Closeness };

// Caps the high tab and the circle alike; the own tab is bounded by `kOwnSpan` instead.
constexpr int kHighRows = 50;
/// Places shown above and below the player's own on the own tab.
constexpr int kOwnSpan = 10;
/// The tallies count twelve hexadecimal digits; no score comes near.
constexpr std::int64_t kMostTallied = (std::int64_t{1} << 48) - 1;

// A contest id of zero or more settles the source before the catalogue is read. Otherwise the four
// families are searched in turn and the first row with the ranking's id decides.
Source sourceOf(Call& call, const Ranking& ranking) {
    if (ranking.contestId >= 0) return Source::Contest;
    const Json& file = call.content.file("server/rankings.json");
    for (const char* family : {"regular", "special", "super", "mascot"}) {
        const auto rows = file.find(family);
        if (rows == file.end()) continue;
        for (const Json& row : *rows) {
            if (row.value("id", 0) != ranking.id) continue;
            // A row without a `score`, or with a word not tested below, counts harvests, and so
            // does a ranking whose id is in none of the families.
            const std::string score = row.value("score", "harvest");
            if (score == "visits") return Source::Visits;
            if (score == "level") return Source::Level;
            if (score == "closeness") return Source::Closeness;
            return Source::Harvest;
        }
    }
    return Source::Harvest;
}

// An end of 0 marks a ranking without an end, which counts as running whatever its start.
// Otherwise both bounds belong to the period, so a deed at the very second of `end` still counts.
bool isRunning(const Ranking& ranking, Time now) {
    return ranking.end == 0 || (ranking.start <= now && now <= ranking.end);
}

/// A neighbour farms and is visited steadily, so much an hour, by who they are and which ranking it is.
std::int64_t neighbourScore(const Ranking& ranking, int entrant, Time start, Time end, Time at) {
    // Holding the time between start and end makes the score stand still once a period is over:
    // read long afterwards, an ended period gives the same number as at its last moment.
    const Time elapsed = std::clamp<Time>(at, start, end == 0 ? at : end) - start;
    // Gives 20 to 80 points a day, fixed by the two ids. Entrant 3 in ranking 4 has 3 * 37 + 4 *
    // 11 = 155, and 155 % 61 = 33, so 53 a day.
    const int perDay = 20 + (entrant * 37 + ranking.id * 11) % 61;
    // Multiplying before dividing lets parts of a day count. The second term is a head start of 0
    // to 22 that spreads the neighbours out from the first moment. Entrant 3 in ranking 4 has 53 /
    // 2 = 26 after half a day, plus (159 + 4) % 23 = 2, so 28.
    return elapsed * perDay / kDay + (elapsed > 0 ? (entrant * 53 + ranking.id) % 23 : 0);
}

/// The neighbours whose play adds to a harvest or visits ranking: the world's own, never a player's acquaintances.
std::vector<int> neighbourEntrants(Call& call, const Ranking& ranking) {
    // With unit 1 the entrants are couple ids, not user ids, and both spouses must be below
    // `kFirstPlayerId`; a couple with one player in it gets no computed score.
    if (ranking.unit == 1)
        return call.db.numbers(
            "SELECT c.id FROM users AS u CROSS JOIN couples AS c ON c.husband = u.id "
            "WHERE u.id < ?1 AND c.wife < ?1 ORDER BY c.id",
            {kFirstPlayerId});
    // Those whom no device plays, as `isNeighbour` tells them.
    return call.db.numbers(
        "SELECT id FROM users u WHERE id < ? AND NOT EXISTS (SELECT 1 FROM devices WHERE user = u.id) ORDER BY id",
        {kFirstPlayerId});
}

// Ties go to the lower entrant id, which makes the order total for distinct entrants. It has to
// match the `ORDER BY score DESC, entrant` of the queries, since their rows are merged and cut by
// this order.
bool inOrder(const Standing& a, const Standing& b) {
    return a.score != b.score ? a.score > b.score : a.entrant < b.entrant;
}

// Ranks stay 0 here; `placeFromTheTop` or `place` fills them in once the list is sorted and cut.
std::vector<Standing> standingRows(const Json& rows) {
    std::vector<Standing> standings;
    for (const Json& row : rows)
        standings.push_back({0, row.at("entrant").get<int>(), row.at("score").get<std::int64_t>()});
    return standings;
}

/// Places from the first, as equal scores share one.
void placeFromTheTop(std::vector<Standing>& rows) {
    // Scores 9, 7, 7, 4 get places 1, 2, 2, 4. This holds only for a sorted list that begins at
    // the first place; a list cut from the middle needs `Standings::place`.
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].rank = i > 0 && rows[i].score == rows[i - 1].score ? rows[i - 1].rank : static_cast<int>(i) + 1;
}

/// Where a ranking's scores are kept: the same names as the triggers below give.
std::string boardOf(Call& call, const Ranking& ranking, Time start) {
    const char* side = ranking.unit == 1 ? "couple:" : "player:";
    // Level and closeness have one board each for the whole world, and a contest's board is shared
    // by the rankings of the same unit that name that contest. None of these carries a period, so
    // `start` makes no difference to them.
    switch (sourceOf(call, ranking)) {
    case Source::Contest: return fmt::format("{}contest {}", side, ranking.contestId);
    case Source::Level: return "player:level";
    case Source::Closeness: return "couple:closeness";
    case Source::Harvest:
    case Source::Visits: break;
    }
    // Ranking 7 of unit 0 with start 1000 reads `player:ranking 7 1000`. The start is part of the
    // name, so a new period begins on an empty board while the old one stays readable.
    return fmt::format("{}ranking {} {}", side, ranking.id, start);
}

// Adds points to the period that `ranking` holds now. In a couple ranking they go to the couple,
// and an unmarried user's points are dropped. `?4` is the fourth value again, so the first deed
// inserts the points and later ones add to them; either way a trigger carries the new total on to
// `standings`.
void addScore(Call& call, const Ranking& ranking, UserId user, int points) {
    const auto entrant = standingEntrant(call, ranking, user);
    if (!entrant) return;
    call.db.run("INSERT INTO ranking_scores VALUES (?, ?, ?, ?) ON CONFLICT DO UPDATE SET score = score + ?4",
                {ranking.id, ranking.start, *entrant, points});
}

/// Forgotten visits cleared by each one counted, so that none of them clears many at once.
constexpr int kForgottenVisitsAtOnce = 20;

/// A visitor counts once a day for each farm: opening it again the same day moves no ranking, nor, on days of its own,
/// within the longest day of the visit counted last.
bool firstVisitToday(Call& call, UserId visitor, int host) {
    const int today = dayOf(call.now);
    const Time earliest = earliestOfToday(call);
    // The rows cleared are older by both tests of the upsert below, which would count such a visit
    // anew anyway, so forgetting them changes no answer. The limit sits in a subquery because
    // SQLite's DELETE takes a LIMIT of its own only when built for it.
    call.db.run(
        "DELETE FROM visits_seen WHERE rowid IN (SELECT rowid FROM visits_seen WHERE day < ? AND at < ? LIMIT ?)",
        {today, earliest, kForgottenVisitsAtOnce});
    // One statement both asks and records. A new pair is inserted and an old enough one updated,
    // each changing a row; a pair already counted fails the WHERE, changes nothing and gives
    // false.
    return call.db.run(
               "INSERT INTO visits_seen (visitor, host, day, at) VALUES (?1, ?2, ?3, ?4) ON CONFLICT DO UPDATE "
               "SET day = ?3, at = ?4 WHERE day < ?3 AND at < ?5",
               {visitor, host, today, call.now, earliest}) > 0;
}

/// Harvested cells count for the harvester, a visit for the farm's owner, in every running ranking that counts them.
void countDeed(Call& call, const Deed& deed) {
    if (deed.kind != Deed::Kind::Harvest && deed.kind != Deed::Kind::VisitFarm) return;
    // This records the visit as it asks, so it must run once per deed and outside the loop. Asked
    // again for a second ranking, it would answer no and leave that ranking without its point.
    if (deed.kind == Deed::Kind::VisitFarm && !firstVisitToday(call, deed.user, deed.subject)) return;
    for (const Ranking& ranking : rankings(call)) {
        if (!isRunning(ranking, call.now)) continue;
        const Source source = sourceOf(call, ranking);
        // An empty crop list accepts every crop; otherwise the deed's subject must be on it.
        // Harvesting 12 cells adds 12 points to each running ranking that takes the crop.
        if (deed.kind == Deed::Kind::Harvest && source == Source::Harvest &&
            (ranking.crops.empty() || std::ranges::find(ranking.crops, deed.subject) != ranking.crops.end()))
            addScore(call, ranking, deed.user, deed.count);
        if (deed.kind == Deed::Kind::VisitFarm && source == Source::Visits) addScore(call, ranking, deed.subject, 1);
    }
}

/// Each neighbour drops in once a day on the farms of the players whom they have befriended. A player's visits are
/// counted when the player is about, for the days since last time, so that no command goes over every player.
void countNeighbourVisits(Call& call) {
    if (call.user < kFirstPlayerId) return;
    const int today = dayOf(call.now);
    const CountKey key{"visits_counted", call.user};
    const CountingDays days = countingDays(call, key);
    // The table has one row per user, holding the day last counted. A match with today or with the
    // earlier day from `countingDays` ends the work here, so later calls of the day cost little.
    if (call.db.number("SELECT COUNT(*) FROM visits_counted WHERE user = ? AND day IN (?, ?)",
                       {call.user, today, days.earlier}) > 0)
        return;
    // Noted before the neighbour test and before any points are added, so a user who turns out to
    // be a neighbour is not examined again the same day either.
    call.db.run("INSERT OR REPLACE INTO visits_counted VALUES (?, ?)", {call.user, today});
    noteCount(call, key);
    if (isNeighbour(call, call.user)) return;
    const std::int64_t visitors = call.db.number(
        "SELECT COUNT(*) FROM friendships AS f WHERE f.user = ? AND NOT EXISTS (SELECT 1 FROM devices WHERE user = "
        "f.friend)",
        {call.user});
    // The friends without a device are counted once, above, and that number is applied to every
    // missed day, whatever it was on those days.
    for (const Ranking& ranking : rankings(call)) {
        if (ranking.unit != 0 || !isRunning(ranking, call.now) || sourceOf(call, ranking) != Source::Visits) continue;
        // Both the first day and today count: a ranking that began on day 100 has 4 days on day
        // 103. This number hides the outer `days` within the loop.
        const Time days = call.now > ranking.start ? today - dayOf(ranking.start) + 1 : 0;
        // The aggregate returns a row even when nothing matches, so a player not yet counted in
        // this period starts from 0.
        const std::int64_t counted = call.db.number(
            "SELECT IFNULL(MAX(days), 0) FROM neighbour_visits WHERE ranking = ? AND period = ? AND user = ?",
            {ranking.id, ranking.start, call.user});
        if (days <= counted) continue;
        // Written even with no visitors, so that a neighbour befriended later is not paid for days
        // already gone by.
        call.db.run("INSERT OR REPLACE INTO neighbour_visits VALUES (?, ?, ?, ?)",
                    {ranking.id, ranking.start, call.user, days});
        // With 5 visitors, 4 days so far and 1 of them counted, this adds 5 * 3 = 15 points at
        // once.
        if (visitors > 0) addScore(call, ranking, call.user, static_cast<int>(visitors * (days - counted)));
        // Sums up the days and points paid here, next to `neighbour_visits`, which holds the
        // latest day count. A count without visitors still adds its days, with 0 points.
        call.db.run(
            "INSERT INTO neighbour_visit_points VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT DO UPDATE SET days = days + "
            "?4, points = points + ?5",
            {ranking.id, ranking.start, call.user, days - counted, visitors * (days - counted)});
    }
}

// A time of 0 means there is none and becomes an empty string. Regular rankings tell of their
// previous period and interval; the other families send their kind and contest instead.
Json header(const Ranking& ranking) {
    Json block = {{"name", ranking.name},
                  {"unit", ranking.unit},
                  {"st_dttm", ranking.start == 0 ? "" : formatTime(ranking.start)},
                  {"ed_dttm", ranking.end == 0 ? "" : formatTime(ranking.end)},
                  {"status", static_cast<int>(ranking.status)}};
    if (ranking.family == RankingFamily::Regular) {
        block["prev_status"] = ranking.previousEnd > 0 ? 2 : 0;
        block["interval"] = ranking.interval;
    } else {
        block["kind"] = ranking.kind;
        block["zazazo_id"] = ranking.contestId;
    }
    return block;
}

// Builds one line of the list and appends its people to `users`, which the caller sends beside the
// rows. With unit 1 the keys are numbered, `name_0` and `name_1`, by position among the members
// found; an entrant with no members left still gives a line with its rank and score.
Json standingRow(Call& call, const Ranking& ranking, const Standing& standing, Json& users) {
    Json row = {{"rank", standing.rank}, {"score", standing.score}};
    const std::vector<UserId> members = standingMembers(call, ranking, standing.entrant);
    for (std::size_t i = 0; i < members.size(); ++i) {
        const std::string suffix = ranking.unit == 1 ? "_" + std::to_string(i) : "";
        row["name" + suffix] = loadUser(call, members[i]).name;
        row["user_id" + suffix] = members[i];
        users.push_back(userRow(call, members[i]));
    }
    return row;
}

// For the own tab `own` must hold a value, since it is dereferenced unchecked; `standings` answers
// `kNotMarried` before it gets here without one.
std::vector<Standing> shownRows(Call& call, const Ranking& ranking, Tab tab, std::optional<int> own) {
    Standings standings(call, ranking);
    if (tab == Tab::High) return standings.top(kHighRows);
    if (tab == Tab::Own) return standings.around(*own, kOwnSpan);
    // The circle: the player and the player's friends, at their places among everyone.
    std::vector<int> near;
    // In a couple ranking, two friends married to each other, or a friend who is the player's
    // spouse, give the same entrant twice. `among` removes such repeats.
    for (const UserId user : friendsOf(call, call.user)) {
        if (const auto entrant = standingEntrant(call, ranking, user)) near.push_back(*entrant);
    }
    if (own) near.push_back(*own);
    return standings.among(near, kHighRows);
}

void standings(Call& call) {
    const Tab tab = Tab(call.form.choice("disp", {"0", "1", "2"}));
    const Ranking ranking = namedRanking(call);

    call.reply["ranking"] = header(ranking);
    call.reply["reward"] = rewardWaiting(call, ranking, call.user);
    const std::optional<int> own = standingEntrant(call, ranking, call.user);
    Json users = Json::array();
    Json rows = Json::array();
    int error = kNone;
    // A ranking without an end is never refused as not started, and one that has ended is still
    // listed. The header and reward are already in the reply, so they are sent along with an error
    // too.
    if (ranking.end != 0 && call.now < ranking.start) {
        error = kNotStarted;
    } else if (tab == Tab::Own && !own) {
        // `own` is empty only when a couple ranking is asked for by someone without a couple. The
        // other tabs work without it.
        error = kNotMarried;
    } else {
        const auto shown = shownRows(call, ranking, tab, own);
        // An empty own tab means a score of zero or less, for otherwise the player's own row would
        // be in it. An empty high tab or circle is no error.
        if (tab == Tab::Own && shown.empty()) error = kNotRanked;
        for (const Standing& row : shown) rows.push_back(standingRow(call, ranking, row, users));
    }
    call.reply["error"] = error;
    call.reply["result"] = std::move(rows);
    call.reply["users"] = std::move(users);
}

/// A prepared player has farmed along with the neighbours, in this period and the one before.
void preparePlayer(Call& call, Preset) {
    // Only harvest rankings are filled, and in couple rankings an unmarried player is passed over.
    for (const Ranking& ranking : rankings(call)) {
        if (sourceOf(call, ranking) != Source::Harvest) continue;
        const auto entrant = standingEntrant(call, ranking, call.user);
        if (!entrant) continue;
        const auto add = [&](Time start, Time end) {
            // Skips a period without an end, which is also how a missing previous period is passed
            // over, and one that has not begun.
            if (end == 0 || start > call.now) return;
            // The score of entrant 3 is borrowed whoever the player is, and 7 more keeps it above
            // zero. `neighbourScore` stops at `end`, so the previous period gets its full amount
            // although the time passed is now.
            const std::int64_t score = neighbourScore(ranking, 3, start, end, call.now) + 7;
            // Sets the score instead of adding to it, so preparing again does not pile points up.
            // The insert trigger upserts into `standings`, so a replaced row is carried over as
            // well.
            call.db.run("INSERT OR REPLACE INTO ranking_scores VALUES (?, ?, ?, ?)",
                        {ranking.id, start, *entrant, score});
        };
        add(ranking.start, ranking.end);
        add(ranking.previousStart, ranking.previousEnd);
    }
}

} // namespace

// Translates a user into what the ranking lists: the user's own id, or the couple's id with unit
// 1. The two kinds of id can be equal as numbers, so an entrant means something only together with
// its ranking.
std::optional<int> standingEntrant(Call& call, const Ranking& ranking, UserId user) {
    if (ranking.unit != 1) return user;
    const auto couple = coupleOf(call, user);
    if (!couple) return std::nullopt;
    return couple->id;
}

// The way back from `standingEntrant`. A user who no longer exists gives an empty list, so callers
// must not count on one or two members.
std::vector<UserId> standingMembers(Call& call, const Ranking& ranking, int entrant) {
    if (ranking.unit != 1) return userExists(call, entrant) ? std::vector{entrant} : std::vector<UserId>{};
    // The husband comes first, which makes him number 0 in the rows of `standingRow`.
    if (const auto couple = findCouple(call, entrant)) return {couple->husband, couple->wife};
    // A couple that has ended since keeps its place in the periods that it stood in at their end, for its two.
    std::vector<UserId> members = exSpousesOf(call, entrant);
    std::erase_if(members, [&](UserId member) { return !userExists(call, member); });
    return members;
}

// True for the two sources whose board follows the present levels or closeness and keeps nothing
// per period, so what it showed at a period's end cannot be read from it later.
bool readAsItStands(Call& call, const Ranking& ranking) {
    const Source source = sourceOf(call, ranking);
    return source == Source::Level || source == Source::Closeness;
}

// Fixes the board and the neighbours' scores for one period as of `at`. The neighbours are
// computed once here, so every later answer of this object uses the same moment for them.
Standings::Standings(Call& call, const Ranking& ranking, Time start, Time end, Time at)
    : call_(call), ranking_(ranking), board_(boardOf(call, ranking, start)) {
    const Source source = sourceOf(call, ranking);
    // For contests, levels and closeness the neighbour list stays empty, and the methods below
    // then work from the board alone.
    if (source != Source::Harvest && source != Source::Visits) return;
    const std::vector<int> entrants = neighbourEntrants(call, ranking);
    std::map<int, std::int64_t> kept;
    // The ids travel as one JSON array, so a single parameter serves any number of them. In SQLite
    // CROSS JOIN fixes the order: the list leads, and each id is looked up by the board's primary
    // key.
    for (const Json& row : call.db.rows("SELECT s.entrant AS entrant, s.score AS score FROM json_each(?) AS j "
                                        "CROSS JOIN standings AS s ON s.board = ? AND s.entrant = j.value",
                                        {Json(entrants).dump(), board_}))
        kept[row.at("entrant").get<int>()] = row.at("score").get<std::int64_t>();
    for (const int entrant : entrants) {
        const std::int64_t score = kept.contains(entrant) ? kept.at(entrant) : 0;
        // Both numbers are kept: the stored score, which is what the tallies have counted, and the
        // one that counts now. `placeOf` needs the two to correct its sum.
        neighbours_.push_back({entrant, score, score + neighbourScore(ranking, entrant, start, end, at)});
    }
}

Standings::Standings(Call& call, const Ranking& ranking)
    : Standings(call, ranking, ranking.start, ranking.end, call.now) {}

// Gives 0 both for an entrant without a row and for a stored 0; neither has a place.
std::int64_t Standings::keptScore(int entrant) {
    return call_.db.number("SELECT IFNULL(MAX(score), 0) FROM standings WHERE board = ? AND entrant = ?",
                           {board_, entrant});
}

// For a neighbour the table holds just the stored part, so the computed list has to be asked
// first.
std::int64_t Standings::scoreOf(int entrant) {
    const auto neighbour = std::ranges::find(neighbours_, entrant, &Neighbour::entrant);
    return neighbour != neighbours_.end() ? neighbour->score : keptScore(entrant);
}

// A greater score is counted once, at the first digit where it differs. For 37 (hex 25), 49 (hex
// 31) is found at digit 1, as 3 lies in 3 to 15, and not at digit 0, where 49 is outside 38 to 47;
// 40 (hex 28) is found at digit 0 alone. At most 15 prefixes a digit are read, however long the
// board. The cap `kMostTallied` is the 281474976710655 of the triggers, and the two must stay
// equal.
int Standings::placeOf(std::int64_t score) {
    // The kept scores are tallied by their hexadecimal digits: those above `score` are, for each digit, the ones
    // that agree on the digits before it and have a greater one there.
    auto better = call_.db.number(
        "SELECT IFNULL(SUM(t.count), 0) FROM tally_digits AS d CROSS JOIN standing_tallies AS t "
        "ON t.board = ?1 AND t.digit = d.digit AND t.prefix > (?2 >> d.shift) AND t.prefix <= ((?2 >> d.shift) | 15)",
        {board_, std::min(score, kMostTallied)});
    // The tallies know a neighbour by the stored score, so that is taken out and the present one
    // put in. Against 40, a neighbour stored at 10 and now at 45 adds 1; one stored at 50 and now
    // at 60 was counted already and adds 0.
    for (const Neighbour& neighbour : neighbours_)
        better += static_cast<int>(neighbour.score > score) - static_cast<int>(neighbour.kept > score);
    // One more than the number of better scores, so equal scores share a place and the next one
    // down skips ahead.
    return static_cast<int>(better) + 1;
}

// Stored rows of neighbours are dropped and put back with their present scores, or they would
// stand at an outdated score. `wanted` is asked about the neighbours only; the query must already
// have limited the other rows.
std::vector<Standing> Standings::withNeighbours(const Json& kept, const std::function<bool(const Standing&)>& wanted) {
    std::vector<Standing> rows = standingRows(kept);
    std::erase_if(rows, [&](const Standing& row) {
        return std::ranges::find(neighbours_, row.entrant, &Neighbour::entrant) != neighbours_.end();
    });
    for (const Neighbour& neighbour : neighbours_) {
        const Standing row{0, neighbour.entrant, neighbour.score};
        if (row.score > 0 && wanted(row)) rows.push_back(row);
    }
    std::ranges::sort(rows, inOrder);
    return rows;
}

// Asks the tallies once for each distinct score and works for rows from anywhere on the board, in
// whatever order they come.
void Standings::place(std::vector<Standing>& rows) {
    std::map<std::int64_t, int> places;
    for (Standing& row : rows) {
        const auto [at, added] = places.try_emplace(row.score, 0);
        if (added) at->second = placeOf(row.score);
        row.rank = at->second;
    }
}

// The extra rows make up for the neighbours that `withNeighbours` takes out. With a count of 50
// and 30 neighbours 80 rows are read, so 50 others remain even if all 30 were among them.
std::vector<Standing> Standings::top(int count) {
    const Json kept = call_.db.rows(
        "SELECT entrant, score FROM standings WHERE board = ? AND score > 0 ORDER BY score DESC, entrant LIMIT ?",
        {board_, count + std::ssize(neighbours_)});
    std::vector<Standing> rows = withNeighbours(kept, [](const Standing&) { return true; });
    // Cut only after the merge, since a neighbour's present score may push a stored row off the
    // end.
    if (std::ssize(rows) > count) rows.resize(count);
    placeFromTheTop(rows);
    return rows;
}

// A place exists only for a score above zero, as on the lists.
std::optional<Standing> Standings::of(int entrant) {
    const std::int64_t score = scoreOf(entrant);
    if (score <= 0) return std::nullopt;
    return Standing{placeOf(score), entrant, score};
}

// Lists up to `span` rows on either side of the entrant, with the entrant between them, or nothing
// when the score is not above zero.
std::vector<Standing> Standings::around(int entrant, int span) {
    const std::int64_t score = scoreOf(entrant);
    if (score <= 0) return {};
    const Standing self{0, entrant, score};
    // Leaves room for every neighbour to be dropped from the stored rows of one side and still
    // have `span` others there.
    const auto limit = span + std::ssize(neighbours_) + 1;
    // The nearest first: those of the same score, then the next scores.
    Json above = call_.db.rows(
        "SELECT entrant, score FROM standings WHERE board = ? AND score = ? AND entrant < ? ORDER BY entrant DESC "
        "LIMIT ?",
        {board_, score, entrant, limit});
    for (Json& row : call_.db.rows(
             "SELECT entrant, score FROM standings WHERE board = ? AND score > ? ORDER BY score, entrant DESC LIMIT ?",
             {board_, score, limit}))
        above.push_back(std::move(row));
    Json below = call_.db.rows(
        "SELECT entrant, score FROM standings WHERE board = ? AND score = ? AND entrant > ? ORDER BY entrant LIMIT ?",
        {board_, score, entrant, limit});
    for (Json& row : call_.db.rows("SELECT entrant, score FROM standings WHERE board = ? AND score < ? AND score > 0 "
                                   "ORDER BY score DESC, entrant LIMIT ?",
                                   {board_, score, limit}))
        below.push_back(std::move(row));
    const auto other = [&](const Standing& row) { return row.entrant != entrant; };
    // The rows were fetched nearest first but come back in board order, so the nearest above are
    // now at the end of `before` and the nearest below at the start of `after`.
    std::vector<Standing> before = withNeighbours(above, [&](const Standing& row) { return inOrder(row, self); });
    std::vector<Standing> after = withNeighbours(below, [&](const Standing& row) { return inOrder(self, row); });
    std::erase_if(before, std::not_fn(other));
    std::erase_if(after, std::not_fn(other));
    // Takes the last `span` rows, or all when there are fewer. With 4 rows above and a span of 10
    // those 4 are shown, and the other side is not lengthened to make up for them.
    std::vector<Standing> rows(before.end() - std::min<std::ptrdiff_t>(span, std::ssize(before)), before.end());
    rows.push_back(self);
    rows.insert(rows.end(), after.begin(), after.begin() + std::min<std::ptrdiff_t>(span, std::ssize(after)));
    // The list may begin in the middle of the board, so its places come from the tallies and not
    // from positions in the list.
    place(rows);
    return rows;
}

std::vector<Standing> Standings::among(const std::vector<int>& entrants, int count) {
    std::vector<Standing> rows;
    // The set drops repeated entrants, which would otherwise be listed twice.
    for (const int entrant : std::set(entrants.begin(), entrants.end())) {
        if (const std::int64_t score = scoreOf(entrant); score > 0) rows.push_back({0, entrant, score});
    }
    std::ranges::sort(rows, inOrder);
    if (std::ssize(rows) > count) rows.resize(count);
    // Places are those on the whole board: three friends may stand at 4, 90 and 312.
    place(rows);
    return rows;
}

// Reads the whole board without a limit, so its cost grows with the number of entrants, unlike
// `top` and `around`.
std::vector<Standing> Standings::all() {
    const Json kept = call_.db.rows(
        "SELECT entrant, score FROM standings WHERE board = ? AND score > 0 ORDER BY score DESC, entrant", {board_});
    std::vector<Standing> rows = withNeighbours(kept, [](const Standing&) { return true; });
    placeFromTheTop(rows);
    return rows;
}

// Ranks scores handed in by the caller by the same rules as a board: zero and less are left out,
// ties share a place, and no neighbours are added.
std::vector<Standing> standingsOf(const std::map<int, std::int64_t>& scores) {
    std::vector<Standing> rows;
    for (const auto& [entrant, score] : scores) {
        if (score > 0) rows.push_back({0, entrant, score});
    }
    std::ranges::sort(rows, inOrder);
    placeFromTheTop(rows);
    return rows;
}

// The first tier whose `rank` is not below the place wins, so the tiers must be listed from the
// best place down. With tiers 1, 3 and 10, place 2 gets the items of tier 3 and place 11 gets
// none. A place of 0, meaning unplaced, gets nothing.
std::vector<Item> prizesFor(const Ranking& ranking, int rank) {
    if (rank <= 0 || !ranking.rewards) return {};
    for (const Json& tier : *ranking.rewards) {
        if (rank > tier.at("rank").get<int>()) continue;
        std::vector<Item> items;
        for (const Json& item : tier.at("items"))
            items.push_back({ItemKind(item.at(0).get<int>()), item.at(1).get<int>(), item.at(2).get<std::int64_t>()});
        return items;
    }
    return {};
}

namespace {

/// Which kept rankings and contests rank couples, for the triggers that name their boards.
void nameCoupleBoards(Call& call) {
    // A couple ranking missing from this table would have its scores written by the triggers to a
    // `player:` board, while `boardOf` reads the `couple:` one.
    std::set<std::pair<std::string, int>> wanted;
    for (const Ranking& ranking : rankings(call)) {
        if (ranking.unit != 1) continue;
        wanted.emplace("ranking", ranking.id);
        if (ranking.contestId >= 0) wanted.emplace("contest", ranking.contestId);
    }
    std::set<std::pair<std::string, int>> named;
    for (const Json& row : call.db.rows("SELECT kind, id FROM couple_boards"))
        named.emplace(row.at("kind").get<std::string>(), row.at("id").get<int>());
    // The `seeds` row says that the boards have been built once; with the same names as before,
    // the triggers have kept them up since and nothing is done.
    if (named == wanted && call.db.number("SELECT COUNT(*) FROM seeds WHERE name = 'standings'") > 0) return;
    // A new world, an older one or a changed catalogue: the boards are made again from the scores.
    call.db.run("DELETE FROM couple_boards");
    // The names must be in place before the script, whose SELECTs look them up to choose the
    // prefix.
    for (const auto& [kind, id] : wanted) call.db.run("INSERT INTO couple_boards VALUES (?, ?)", {kind, id});
    // The tallies are emptied after the standings, whose delete trigger still writes to them, and
    // before the inserts, whose trigger fills them anew. `WHERE true` lets SQLite tell the ON
    // CONFLICT clause from a join. The range from `couple:` to `couple;` covers every board with
    // that prefix, as `;` follows `:` in ASCII; entrants that are neither a couple nor a recorded
    // divorce are removed from those boards.
    call.db.script(R"(
        DELETE FROM standings;
        DELETE FROM standing_tallies;
        INSERT INTO standings SELECT IFNULL((SELECT 'couple:' FROM couple_boards WHERE kind = 'ranking' AND id = ranking),
            'player:') || 'ranking ' || ranking || ' ' || period, entrant, score FROM ranking_scores WHERE true
            ON CONFLICT DO NOTHING;
        INSERT INTO standings SELECT IFNULL((SELECT 'couple:' FROM couple_boards WHERE kind = 'contest' AND id = contest),
            'player:') || 'contest ' || contest, entrant, score FROM contest_scores WHERE true ON CONFLICT DO NOTHING;
        INSERT INTO standings SELECT 'player:level', id, level FROM users WHERE true ON CONFLICT DO NOTHING;
        INSERT INTO standings SELECT 'couple:closeness', id, level * 1000 + exp FROM couples WHERE true
            ON CONFLICT DO NOTHING;
        DELETE FROM standings WHERE board >= 'couple:' AND board < 'couple;' AND entrant NOT IN (SELECT id FROM couples)
            AND entrant NOT IN (SELECT couple FROM divorces);
        INSERT OR IGNORE INTO seeds VALUES ('standings'))");
}

/// An ended couple leaves the couple rankings that are running, since it will not stand in them at their end. The
/// periods that have ended keep its place for its two, whether or not their results are out yet.
void dropCouple(Call& call, const Deed& deed) {
    if (deed.kind != Deed::Kind::EndMarriage) return;
    for (const Ranking& ranking : rankings(call)) {
        if (ranking.unit != 1 || !isRunning(ranking, call.now)) continue;
        // Deletes from the source table alone; its delete trigger removes the row from
        // `standings`, and the trigger there takes it out of the tallies.
        call.db.run("DELETE FROM ranking_scores WHERE ranking = ? AND period = ? AND entrant = ?",
                    {ranking.id, ranking.start, deed.subject});
    }
}

} // namespace

// Scores must be written to their source tables and never straight to `standings`, which the
// triggers overwrite. A change touches just the tallies whose prefix differs: going from 37 to 40
// (hex 25 to 28) moves digit 0 and leaves the other eleven. A count that falls to 0 stays as a row
// and adds nothing to a sum. `CREATE TRIGGER IF NOT EXISTS` leaves an existing trigger as it is,
// so an edited body reaches an existing database only under a new name or after a drop.
void addRankingStandingsModule(Registry& registry) {
    // The primary key is what the upsert in `addScore` conflicts on, giving one total per entrant
    // and period.
    registry.tables(R"(CREATE TABLE IF NOT EXISTS ranking_scores (
        ranking INTEGER, period INTEGER, entrant INTEGER, score INTEGER, PRIMARY KEY (ranking, period, entrant)))");
    // Every ranking's scores, kept in order as they change, each with the tallies that tell a place.
    registry.tables(R"(
        CREATE TABLE IF NOT EXISTS standings (
            board TEXT, entrant INTEGER, score INTEGER, PRIMARY KEY (board, entrant)) WITHOUT ROWID;
        CREATE TABLE IF NOT EXISTS standing_tallies (
            board TEXT, digit INTEGER, prefix INTEGER, count INTEGER, PRIMARY KEY (board, digit, prefix)) WITHOUT ROWID;
        CREATE TABLE IF NOT EXISTS tally_digits (digit INTEGER PRIMARY KEY, shift INTEGER);
        INSERT OR IGNORE INTO tally_digits VALUES
            (0, 0), (1, 4), (2, 8), (3, 12), (4, 16), (5, 20), (6, 24), (7, 28), (8, 32), (9, 36), (10, 40), (11, 44);
        CREATE TABLE IF NOT EXISTS couple_boards (kind TEXT, id INTEGER, PRIMARY KEY (kind, id));
        CREATE TABLE IF NOT EXISTS neighbour_visits (
            ranking INTEGER, period INTEGER, user INTEGER, days INTEGER, PRIMARY KEY (ranking, period, user));
        -- What the visit days this release counted paid, at the visitors of each count: the releases before write
        -- neighbour_visits as it stands, and keep nothing of it.
        CREATE TABLE IF NOT EXISTS neighbour_visit_points (
            ranking INTEGER, period INTEGER, user INTEGER, days INTEGER, points INTEGER,
            PRIMARY KEY (ranking, period, user));
        CREATE TABLE IF NOT EXISTS visits_counted (user INTEGER PRIMARY KEY, day INTEGER);
        CREATE TABLE IF NOT EXISTS visits_seen (visitor INTEGER, host INTEGER, day INTEGER, PRIMARY KEY (visitor, host));

        CREATE TRIGGER IF NOT EXISTS standings_added AFTER INSERT ON standings WHEN new.score > 0 BEGIN
            INSERT INTO standing_tallies SELECT new.board, digit, min(new.score, 281474976710655) >> shift, 1
                FROM tally_digits WHERE true ON CONFLICT DO UPDATE SET count = count + 1;
        END;
        CREATE TRIGGER IF NOT EXISTS standings_removed AFTER DELETE ON standings WHEN old.score > 0 BEGIN
            UPDATE standing_tallies SET count = count - 1 WHERE board = old.board AND (digit, prefix) IN
                (SELECT digit, min(old.score, 281474976710655) >> shift FROM tally_digits);
        END;
        -- A digit whose prefix a change keeps would be counted out and in again: it is left alone.
        DROP TRIGGER IF EXISTS standings_changed;
        CREATE TRIGGER IF NOT EXISTS standings_moved AFTER UPDATE OF score ON standings BEGIN
            UPDATE standing_tallies SET count = count - 1 WHERE old.score > 0 AND board = old.board AND
                (digit, prefix) IN (SELECT digit, min(old.score, 281474976710655) >> shift FROM tally_digits
                    WHERE new.score <= 0 OR min(old.score, 281474976710655) >> shift !=
                        min(new.score, 281474976710655) >> shift);
            INSERT INTO standing_tallies SELECT new.board, digit, min(new.score, 281474976710655) >> shift, 1
                FROM tally_digits WHERE new.score > 0 AND (old.score <= 0 OR min(old.score, 281474976710655) >> shift
                    != min(new.score, 281474976710655) >> shift) ON CONFLICT DO UPDATE SET count = count + 1;
        END;

        CREATE TRIGGER IF NOT EXISTS ranking_scores_kept AFTER INSERT ON ranking_scores BEGIN
            INSERT INTO standings VALUES (IFNULL((SELECT 'couple:' FROM couple_boards WHERE kind = 'ranking'
                AND id = new.ranking), 'player:') || 'ranking ' || new.ranking || ' ' || new.period, new.entrant,
                new.score) ON CONFLICT DO UPDATE SET score = excluded.score;
        END;
        CREATE TRIGGER IF NOT EXISTS ranking_scores_changed AFTER UPDATE OF score ON ranking_scores BEGIN
            INSERT INTO standings VALUES (IFNULL((SELECT 'couple:' FROM couple_boards WHERE kind = 'ranking'
                AND id = new.ranking), 'player:') || 'ranking ' || new.ranking || ' ' || new.period, new.entrant,
                new.score) ON CONFLICT DO UPDATE SET score = excluded.score;
        END;
        CREATE TRIGGER IF NOT EXISTS ranking_scores_removed AFTER DELETE ON ranking_scores BEGIN
            DELETE FROM standings WHERE entrant = old.entrant AND board = IFNULL((SELECT 'couple:' FROM couple_boards
                WHERE kind = 'ranking' AND id = old.ranking), 'player:') || 'ranking ' || old.ranking || ' ' || old.period;
        END;
        CREATE TRIGGER IF NOT EXISTS contest_scores_kept AFTER INSERT ON contest_scores BEGIN
            INSERT INTO standings VALUES (IFNULL((SELECT 'couple:' FROM couple_boards WHERE kind = 'contest'
                AND id = new.contest), 'player:') || 'contest ' || new.contest, new.entrant, new.score)
                ON CONFLICT DO UPDATE SET score = excluded.score;
        END;
        CREATE TRIGGER IF NOT EXISTS contest_scores_changed AFTER UPDATE OF score ON contest_scores BEGIN
            INSERT INTO standings VALUES (IFNULL((SELECT 'couple:' FROM couple_boards WHERE kind = 'contest'
                AND id = new.contest), 'player:') || 'contest ' || new.contest, new.entrant, new.score)
                ON CONFLICT DO UPDATE SET score = excluded.score;
        END;
        CREATE TRIGGER IF NOT EXISTS contest_scores_removed AFTER DELETE ON contest_scores BEGIN
            DELETE FROM standings WHERE entrant = old.entrant AND board = IFNULL((SELECT 'couple:' FROM couple_boards
                WHERE kind = 'contest' AND id = old.contest), 'player:') || 'contest ' || old.contest;
        END;
        CREATE TRIGGER IF NOT EXISTS levels_kept AFTER INSERT ON users BEGIN
            INSERT INTO standings VALUES ('player:level', new.id, new.level)
                ON CONFLICT DO UPDATE SET score = excluded.score;
        END;
        CREATE TRIGGER IF NOT EXISTS levels_changed AFTER UPDATE OF level ON users BEGIN
            INSERT INTO standings VALUES ('player:level', new.id, new.level)
                ON CONFLICT DO UPDATE SET score = excluded.score;
        END;
        CREATE TRIGGER IF NOT EXISTS closeness_kept AFTER INSERT ON couples BEGIN
            INSERT INTO standings VALUES ('couple:closeness', new.id, new.level * 1000 + new.exp)
                ON CONFLICT DO UPDATE SET score = excluded.score;
        END;
        CREATE TRIGGER IF NOT EXISTS closeness_changed AFTER UPDATE OF level, exp ON couples BEGIN
            INSERT INTO standings VALUES ('couple:closeness', new.id, new.level * 1000 + new.exp)
                ON CONFLICT DO UPDATE SET score = excluded.score;
        END;
        DROP TRIGGER IF EXISTS couples_parted;
        CREATE TRIGGER IF NOT EXISTS closeness_parted AFTER DELETE ON couples BEGIN
            DELETE FROM standings WHERE board = 'couple:closeness' AND entrant = old.id;
        END)");
    // Follows the order in which `top` and `all` read a board, so a limited list can stop early
    // instead of sorting the board.
    registry.index("standings", "board, score DESC, entrant");
    registry.index("standings", "entrant, board");
    // Serves the search for forgotten visits, which looks for old days across all visitors.
    registry.index("visits_seen", "day");
    // The moment it was counted, by which a world on days of its own tells what may lie on the right clock's day.
    registry.column("visits_seen", "at", "INTEGER DEFAULT 0");
    registry.onStart(nameCoupleBoards);
    registry.listen(dropCouple);
    registry.guard(countNeighbourVisits);
    registry.command("ranking.ranking", standings);
    registry.listen(countDeed);
    registry.prepare(preparePlayer);
}

} // namespace grelo::server

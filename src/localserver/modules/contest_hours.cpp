#include <algorithm>
#include <map>
#include <tuple>

#include "localserver/modules/contest_parts.h"
#include "localserver/modules/ranking_scores.h"
#include "localserver/modules/users.h"

// The neighbours' hours: every hour of the server clock a neighbour yells for an entrant of each avatar contest, and
// now and then one who stayed out enters late.
namespace grelo::server {
namespace {

/// An entrant as the neighbours' hours see it: when it entered, and whether it is a player or a couple with one.
struct HourEntrant {
    int id;
    Time since;
    bool players;
    std::pair<Time, int> order() const { return {since, id}; }
};

/// The entrants in the list's order, once for all the hours that a command plays.
std::vector<HourEntrant> hourEntrants(Call& call, const AvatarContest& contest) {
    const Json rows = call.db.rows(
        contest.unit == ContestUnit::Couple
            ? "SELECT e.entrant AS entrant, e.since AS since, IFNULL(c.husband >= ?2 OR c.wife >= ?2, 0) AS players "
              "FROM contest_entries e LEFT JOIN couples c ON c.id = e.entrant WHERE e.contest = ?1 "
              "ORDER BY e.since, e.entrant"
            : "SELECT entrant, since, entrant >= ?2 AS players FROM contest_entries WHERE contest = ?1 "
              "ORDER BY since, entrant",
        {contest.id, kFirstPlayerId});
    std::vector<HourEntrant> entrants;
    entrants.reserve(rows.size());
    for (const Json& row : rows) {
        entrants.push_back({row.at("entrant"), row.at("since"), row.at("players") != 0});
    }
    return entrants;
}

/// The last of the world's hours played: they are counted from its first command on, one an hour. None before it.
std::optional<Time> lastHour(Call& call) {
    const Time last = call.db.number("SELECT IFNULL(MAX(last), 0) FROM contest_clock");
    return last == 0 ? std::nullopt : std::optional(last);
}

/// The last hour of the contest's period already played, should the walk have played its hours ahead; 0 for none.
Time playedAhead(Call& call, int contest) {
    return call.db.number("SELECT until FROM contest_hours_ahead WHERE contest = ?", {contest});
}

} // namespace

/// The next hour in which a contest runs whose hours are not played yet.
std::optional<Time> nextHour(Call& call) {
    const std::optional<Time> last = lastHour(call);
    if (!last) return std::nullopt;
    std::optional<Time> next;
    for (const AvatarContest& contest : avatarContests()) {
        const ContestPeriod period = contestPeriod(call, contest.id);
        // Played ahead on the same hours, which are whole hours from the first.
        const Time from = std::max(*last, playedAhead(call, contest.id));
        const Time ahead = period.start - from;
        const Time at = from + (ahead <= kHour ? 1 : (ahead + kHour - 1) / kHour) * kHour;
        if (at < period.finish) next = std::min(next.value_or(at), at);
    }
    return next;
}

namespace {

/// What a spell of hours gives one contest, gathered so that it is written once: each entrant's points, and for the
/// players' entrants each voter's yells and the yells themselves by day. Nobody reads the voters and yells of the
/// neighbours' own entrants: a player sees the voters of the player's own entrant, and the day's yells of the player's
/// own, so the neighbours' are kept only where they yell for a player.
struct HoursGiven {
    std::map<int, std::int64_t> points;
    std::map<std::pair<UserId, int>, std::int64_t> voters;
    std::map<std::tuple<UserId, int, int>, std::int64_t> yells;

    /// As `recordYell` writes them one by one. Yells and voters go when the period comes round, and are not written
    /// when that falls within the walk: only the points stand in its results.
    void write(Call& call, int contest, bool keepYells) const {
        Json rows = Json::array();
        for (const auto& [entrant, gained] : points) rows.push_back({entrant, gained});
        call.db.run(
            "INSERT INTO contest_scores SELECT ?, value ->> 0, value ->> 1 FROM json_each(?) WHERE true "
            "ON CONFLICT DO UPDATE SET score = score + excluded.score",
            {contest, rows.dump()});
        if (!keepYells) return;
        rows = Json::array();
        for (const auto& [key, count] : yells) {
            const auto& [voter, entrant, day] = key;
            for (std::int64_t i = 0; i < count; ++i) rows.push_back({voter, entrant, day});
        }
        call.db.run("INSERT INTO contest_yells SELECT value ->> 0, ?, value ->> 1, value ->> 2 FROM json_each(?)",
                    {contest, rows.dump()});
        rows = Json::array();
        for (const auto& [key, count] : voters) rows.push_back({key.first, key.second, count});
        call.db.run(
            "INSERT INTO contest_voters SELECT ?1, value ->> 1, value ->> 0, value ->> 2, "
            "IFNULL((SELECT last_login FROM users WHERE id = value ->> 0), 0) FROM json_each(?2) WHERE true "
            "ON CONFLICT DO UPDATE SET yells = yells + excluded.yells",
            {contest, rows.dump()});
    }
};

/// Once a day a neighbour who has stayed out of a single contest enters after all.
bool entersLate(const AvatarContest& contest, Time hour) {
    return hour % 24 == 5 && contest.unit == ContestUnit::Single;
}

/// The neighbour who yells in the hour, and the entrant of the list whom the yell goes to, unless it goes to a player.
UserId voterOf(const AvatarContest& contest, Time hour, const std::vector<int>& neighbours) {
    return neighbours[static_cast<std::size_t>(hour * 7 + contest.id) % neighbours.size()];
}

int listedEntrantOf(const AvatarContest& contest, Time hour, const std::vector<int>& entrants) {
    return entrants[static_cast<std::size_t>(hour * 13 + contest.id) % entrants.size()];
}

/// A period played at once that comes round within the walk is published as its points leave it, which are then not
/// written: its results are all that anyone sees of them, since its coming round sets the seeds' scores again and
/// removes the others'. Only where no player has a score in it, as no player's prize is owed from it.
bool publishedFromMemory(Call& call, const AvatarContest& contest, const ContestPeriod& period,
                         const std::map<int, std::int64_t>& points) {
    if (playersIn(call, contest.id)) return false;
    const std::optional<Ranking> ranking = rankingOfContest(call, contest.id);
    if (!ranking) return false;
    std::map<int, std::int64_t> scores = points;
    for (const Json& row : call.db.rows("SELECT entrant, score FROM contest_scores WHERE contest = ?", {contest.id}))
        scores[row.at("entrant").get<int>()] += row.at("score").get<std::int64_t>();
    publishCounted(call, *ranking, {{period.start, period.finish - 1, standingsOf(scores)}});
    return true;
}

} // namespace

/// Each hour of the server clock one neighbour yells, for another entrant or now and then for the players, as of that
/// hour. What an hour gives is the world's, whichever command plays it: the players' yells, every third hour's and
/// those that the turn of the list gives a player, go round the players' entrants that had entered by that hour, one
/// after the other, so that players who play alike get alike. Nothing else falls due before `until`, so the entrants
/// are read once for all the hours up to it, and what they give is written once.
///
/// A period that no player stands in and that ends within the walk gives nothing but its points to anything before
/// its end: nothing that falls due reads them before its results, and no player can enter before the walk is over.
/// Its hours are then played at once, up to its end, in a step of their own, and its yells not written when it comes
/// round within the walk too; so a walk of years costs the periods that it walks, not their hours.
void playNeighbours(Call& call, Time until) {
    const Time last = lastHour(call).value_or(0);
    const Time hours = (until - last) / kHour;
    if (last == 0 || hours <= 0) return;
    call.db.run("UPDATE contest_clock SET last = ?", {last + hours * kHour});
    const std::vector<int> neighbours =
        call.db.numbers("SELECT id FROM users WHERE id < ? ORDER BY id", {kFirstPlayerId});
    if (neighbours.empty()) return;
    for (const AvatarContest& contest : avatarContests()) {
        const ContestPeriod period = contestPeriod(call, contest.id);
        const Time played = playedAhead(call, contest.id);
        std::vector<HourEntrant> all = hourEntrants(call, contest);
        const bool nobodyPlays = std::ranges::none_of(all, &HourEntrant::players);
        // The hours of the period are whole hours from `last`; the last of them comes before its finish, and within
        // the walk.
        Time upTo = hours;
        const Time reach = std::min(period.finish - 1, call.walkingTo);
        const bool atOnce = nobodyPlays && reach > last + hours * kHour;
        if (atOnce) upTo = (reach - last) / kHour;
        if (period.finish <= last + kHour || period.start > last + upTo * kHour || last + upTo * kHour <= played)
            continue;
        // Yells and voters go when the period comes round, and are not written when that falls within the walk.
        const bool comesRound =
            atOnce && renewalOf(call, contest.id,
                                call.db.row("SELECT start, finish FROM contest_periods WHERE contest = ?",
                                            {contest.id})) <= call.walkingTo;
        const std::int64_t turnBefore =
            call.db.number("SELECT turn FROM contest_turns WHERE contest = ?", {contest.id});
        std::int64_t turn = turnBefore;
        std::vector<int> entrants;
        std::vector<int> players;
        std::map<int, std::vector<UserId>> members;
        HoursGiven given;
        for (Time h = std::max<Time>(1, (played - last) / kHour + 1); h <= upTo; ++h) {
            const Time hour = (last / kHour) + h;
            const Time at = last + h * kHour;
            if (!period.runs(at)) continue;
            if (entersLate(contest, hour)) {
                const auto late = std::ranges::find_if(neighbours, [&](int neighbour) {
                    return std::ranges::find(all, neighbour, &HourEntrant::id) == all.end();
                });
                if (late != neighbours.end()) {
                    const AsAt then(call, at);
                    enterContest(call, contest.id, *late);
                    const HourEntrant entered{*late, at, false};
                    all.insert(std::ranges::upper_bound(all, entered.order(), std::less{}, &HourEntrant::order),
                               entered);
                }
            }
            // A player's entry made after the hour takes no part in it.
            entrants.clear();
            players.clear();
            for (const HourEntrant& entrant : all) {
                if (entrant.players && entrant.since > at) continue;
                entrants.push_back(entrant.id);
                if (entrant.players) players.push_back(entrant.id);
            }
            if (entrants.empty()) continue;
            const UserId voter = voterOf(contest, hour, neighbours);
            int entrant = listedEntrantOf(contest, hour, entrants);
            const bool forPlayers =
                !players.empty() && (hour % 3 == 0 || std::ranges::find(players, entrant) != players.end());
            if (forPlayers) entrant = players[static_cast<std::size_t>(turn++ % std::ssize(players))];
            // Nothing that falls due before `until` marries or parts anyone.
            auto found = members.find(entrant);
            if (found == members.end())
                found = members.emplace(entrant, membersOfEntrant(call, contest.id, entrant)).first;
            if (std::ranges::count(found->second, voter) != 0) continue;
            ++given.points[entrant];
            if (comesRound || !forPlayers) continue;
            ++given.voters[{voter, entrant}];
            ++given.yells[{voter, entrant, dayOf(at)}];
        }
        if (!comesRound || !publishedFromMemory(call, contest, period, given.points))
            given.write(call, contest.id, !comesRound);
        if (atOnce) {
            call.db.run("INSERT OR REPLACE INTO contest_hours_ahead VALUES (?, ?)", {contest.id, last + upTo * kHour});
        }
        if (turn != turnBefore) {
            call.db.run("INSERT OR REPLACE INTO contest_turns VALUES (?, ?)", {contest.id, turn});
        }
    }
}

std::map<int, std::int64_t> quietPeriodScores(Call& call, const AvatarContest& contest, Time start, Time finish,
                                              const std::vector<Seed>& seeds) {
    std::map<int, std::int64_t> scores;
    std::vector<int> entrants;
    for (const Seed& seed : seeds) {
        scores[seed.entrant] = seed.score;
        if (seed.enters) entrants.push_back(seed.entrant);
    }
    // The seeds enter at one moment, so the list has them by id; those who enter late come after, one a day.
    std::ranges::sort(entrants);
    const std::optional<Time> last = lastHour(call);
    const std::vector<int> neighbours =
        call.db.numbers("SELECT id FROM users WHERE id < ? ORDER BY id", {kFirstPlayerId});
    if (!last || neighbours.empty()) return scores;
    // The world's hours are whole hours from its first, whether the clock has played them yet or not.
    for (Time at = start + ((*last - start) % kHour + kHour) % kHour; at < finish; at += kHour) {
        const Time hour = at / kHour;
        if (entersLate(contest, hour)) {
            const auto late = std::ranges::find_if(
                neighbours, [&](int neighbour) { return std::ranges::find(entrants, neighbour) == entrants.end(); });
            if (late != neighbours.end()) entrants.push_back(*late);
        }
        if (entrants.empty()) continue;
        const UserId voter = voterOf(contest, hour, neighbours);
        const int entrant = listedEntrantOf(contest, hour, entrants);
        if (voter != entrant) ++scores[entrant];
    }
    return scores;
}

/// The world's first command begins its hours.
void startNeighboursHours(Call& call) {
    if (call.db.number("SELECT COUNT(*) FROM contest_clock") == 0)
        call.db.run("INSERT INTO contest_clock VALUES (?)", {call.now});
}

/// A world saved before it kept one clock was last walked at its last command: the hours it played then, or the last
/// login of a player.
Time lastWalked(Database& db) {
    return db.number(
        "SELECT MAX(IFNULL((SELECT MAX(last) FROM contest_clock), 0), "
        "IFNULL((SELECT MAX(last_login) FROM users WHERE id >= ?), 0))",
        {kFirstPlayerId});
}

} // namespace grelo::server

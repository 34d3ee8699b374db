#include "localserver/modules/contests.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <tuple>

#include "localserver/core/registry.h"
#include "localserver/modules/consumption.h"
#include "localserver/modules/neighbours.h"
#include "localserver/modules/outfits.h"
#include "localserver/modules/ranking_scores.h"
#include "localserver/modules/relations.h"
#include "localserver/modules/service.h"
#include "localserver/modules/user_rows.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

constexpr AvatarContest kAvatarContests[] = {
    {kSingleAvatarContest, "夏日浴衣穿搭賽", 0, ContestUnit::Single, 1005, 4},
    {kCoupleAvatarContest, "最佳情侶裝票選", 0, ContestUnit::Couple, 0, 0},
    {kMascotContest, "吉祥物選拔", 3, ContestUnit::Single, 0, 0},
    {kSuperCupContest, "超級農夫盃", 0, ContestUnit::Single, 0, 0},
};

/// Every contest that the server runs, in the order in which they were first seeded.
constexpr int kOwnedContests[] = {kSingleAvatarContest, kCoupleAvatarContest, kMascotContest, kRoomContest,
                                  kSuperCupContest};
/// A period ends a day before the results are out; the next starts after that.
constexpr int kLeastRestDays = 2;

enum EntrantCode { kNoSuchContest = 1, kNoMatch = 2, kContestOver = 8 };
enum VoteCode {
    kNotRunning = 2,
    kNoSuchEntrant = 3,
    kOwnEntrant = 4,
    kNoTicket = 5,
    kLevelTooLow = 6,
    kGoldShort = 7,
    kTooManyYells = 8,
};

static_assert(kFirstPlayerId == 1001, "contest_voters_seen names it");

/// Yells a day for one entrant from one player.
constexpr int kMostYells = 3;
constexpr int kYellExp = 2;
constexpr int kYellFriendship = 2;
constexpr int kVotersPerPage = 8;
/// The first yell of the day for each entrant.
constexpr Item kYellReward{ItemKind::Money, 0, 30};

/// Filters of the entrant list.
enum class Disp { All, Voted, Upper, Friend, Mypage };
constexpr int kUpperEntrants = 10;

struct Shown {
    const AvatarContest* contest;
    int id;
    ContestUnit unit;
};

Shown contestAsked(Call& call) {
    const int id = call.form.integer("id");
    if (const AvatarContest* contest = findAvatarContest(id)) return {contest, id, contest->unit};
    require(id == kRoomContest, kNoSuchContest);
    return {nullptr, id, ContestUnit::Single};
}

std::int64_t scoreOf(Call& call, int contest, int entrant) {
    return call.db.number("SELECT score FROM contest_scores WHERE contest = ? AND entrant = ?", {contest, entrant});
}

void addScore(Call& call, int contest, int entrant, std::int64_t points) {
    call.db.run("INSERT INTO contest_scores VALUES (?, ?, ?) ON CONFLICT DO UPDATE SET score = score + ?3",
                {contest, entrant, points});
}

std::int64_t yellsToday(Call& call, UserId user, int contest, int entrant) {
    return call.db.number(
        "SELECT count(*) FROM contest_yells WHERE user = ? AND contest = ? AND entrant = ? AND day = ?",
        {user, contest, entrant, dayOf(call.now)});
}

void recordYell(Call& call, UserId user, int contest, int entrant) {
    addScore(call, contest, entrant, 1);
    call.db.run("INSERT INTO contest_yells VALUES (?, ?, ?, ?)", {user, contest, entrant, dayOf(call.now)});
    call.db.run(
        "INSERT INTO contest_voters VALUES (?1, ?2, ?3, 1, IFNULL((SELECT last_login FROM users WHERE id = ?3), 0)) "
        "ON CONFLICT DO UPDATE SET yells = yells + 1",
        {contest, entrant, user});
}

int senseOf(Call& call, UserId user) {
    int sense = 0;
    const Json& items = call.content.rows("avatar_item");
    for (const int id : outfitOf(call, user).items) {
        const auto item = std::ranges::find_if(items, [id](const Json& row) { return row.value("id", 0) == id; });
        if (item != items.end()) sense += item->value("add_atr", 0);
    }
    return sense;
}

// The entrants

std::vector<int> entrantsBy(Call& call, int contest, Disp disp) {
    switch (disp) {
    case Disp::Upper: {
        // The scores in order, through their index; only when fewer than the list have scored does it go on to the
        // entrants without a score, who are then fewer than the list to skip.
        std::vector<int> upper = call.db.numbers(
            "SELECT s.entrant FROM contest_scores s WHERE s.contest = ?1 AND s.score > 0 AND EXISTS (SELECT 1 FROM "
            "contest_entries e WHERE e.contest = ?1 AND e.entrant = s.entrant) ORDER BY s.score DESC, s.entrant "
            "LIMIT ?2",
            {contest, kUpperEntrants});
        if (std::ssize(upper) < kUpperEntrants) {
            const std::vector<int> rest = call.db.numbers(
                "SELECT e.entrant FROM contest_entries e WHERE e.contest = ?1 AND NOT EXISTS (SELECT 1 FROM "
                "contest_scores s WHERE s.contest = ?1 AND s.entrant = e.entrant AND s.score > 0) ORDER BY e.entrant "
                "LIMIT ?2",
                {contest, kUpperEntrants - std::ssize(upper)});
            upper.insert(upper.end(), rest.begin(), rest.end());
        }
        return upper;
    }
    case Disp::Voted:
        return call.db.numbers(
            "SELECT e.entrant FROM contest_entries e WHERE e.contest = ?1 AND e.entrant IN "
            "(SELECT entrant FROM contest_yells WHERE contest = ?1 AND user = ?2) ORDER BY e.since",
            {contest, call.user});
    default:
        return call.db.numbers("SELECT entrant FROM contest_entries WHERE contest = ? ORDER BY since, entrant",
                               {contest});
    }
}

Json entrantUser(Call& call, int contest, UserId user, int entrant, std::int64_t score) {
    Json row = userRow(call, user);
    const auto couple = coupleOf(call, user);
    row["part"] = couple ? couple->partOf(user) : -1;
    row["entry"] = hasEntered(call, contest, entrant) ? 1 : 0;
    row["score"] = score;
    row["limit"] = yellsToday(call, call.user, contest, entrant);
    return row;
}

/// The entrants of the list, as the reply names them: users, couples and the friendships among them.
void listEntrants(Call& call, const Shown& shown, const std::vector<int>& entrants) {
    Json users = Json::array();
    Json couples = Json::array();
    Json friendships = Json::array();
    for (const int entrant : entrants) {
        const std::int64_t score = scoreOf(call, shown.id, entrant);
        const std::vector<UserId> members = membersOfEntrant(call, shown.id, entrant);
        for (const UserId member : members) {
            users.push_back(entrantUser(call, shown.id, member, entrant, score));
            if (const std::int64_t points = friendship(call, call.user, member); points >= 0 && member != call.user)
                friendships.push_back({{"user_id", member}, {"friendship", points}});
        }
        if (shown.unit == ContestUnit::Couple && !members.empty()) {
            couples.push_back(
                {{"couple_idx", entrant}, {"score", score}, {"limit", yellsToday(call, call.user, shown.id, entrant)}});
        }
    }
    call.reply["users"] = std::move(users);
    call.reply["couples"] = std::move(couples);
    call.reply["friendships"] = std::move(friendships);
}

void describeContest(Call& call, const Shown& shown) {
    const ContestPeriod period = contestPeriod(call, shown.id);
    const AvatarContest fallback{shown.id, "溫馨小窩大賞", 0, ContestUnit::Single, 0, 0};
    const AvatarContest& contest = shown.contest ? *shown.contest : fallback;
    call.reply["contest"] = {{"id", contest.id},
                             {"name", contest.name},
                             {"type", contest.type},
                             {"ranking_id", contest.id},
                             {"entry_item_id", contest.entryItemId},
                             {"entry_atr", contest.entryAtr},
                             {"entry_unit", static_cast<int>(contest.unit)},
                             {"st_dttm", formatTime(period.start)},
                             {"ed_dttm", formatTime(period.finish)},
                             {"entry_st_dttm", formatTime(period.entryStart)},
                             {"entry_ed_dttm", formatTime(period.entryFinish)},
                             {"vote_st_dttm", formatTime(period.start)},
                             {"vote_ed_dttm", formatTime(period.finish)}};
    const std::optional<int> own = entrantOf(call, shown.id, call.user);
    call.reply["ticket"] = contestTickets(call, shown.id);
    call.reply["ticket_price"] = kContestTicketPrice;
    call.reply["entry"] = own && hasEntered(call, shown.id, *own) ? "true" : "false";
}

/// The first price row is the one on offer.
void describeSeriousYell(Call& call) {
    const Json& costs = call.content.rows("ranking_cost");
    if (costs.empty()) return;
    call.reply["serious_yell_info"] = {{"score", costs[0].value("score", 0)}, {"price", costs[0].value("cost", 0)}};
}

/// The entrants among the caller's friends, found from the friends, who are few, and listed as the whole list is.
std::vector<int> friendEntrants(Call& call, int contest) {
    std::vector<std::pair<Time, int>> found;
    for (const UserId member : friendsOf(call, call.user)) {
        const auto entrant = entrantOf(call, contest, member);
        if (!entrant || std::ranges::find(found, *entrant, &std::pair<Time, int>::second) != found.end()) continue;
        const Json entry =
            call.db.row("SELECT since FROM contest_entries WHERE contest = ? AND entrant = ?", {contest, *entrant});
        if (!entry.is_null()) found.emplace_back(entry.at("since").get<Time>(), *entrant);
    }
    std::ranges::sort(found);
    std::vector<int> entrants;
    for (const auto& [since, entrant] : found) entrants.push_back(entrant);
    return entrants;
}

std::vector<int> searchEntrants(Call& call, int contest) {
    std::vector<int> found;
    if (call.form.has("name")) {
        // A part of a name has no index: the entrants are read in one statement rather than looked up one by one.
        const AvatarContest* avatar = findAvatarContest(contest);
        found = call.db.numbers(
            avatar && avatar->unit == ContestUnit::Couple
                ? "SELECT e.entrant FROM contest_entries e WHERE e.contest = ?1 AND EXISTS (SELECT 1 FROM couples c "
                  "JOIN users u ON u.id IN (c.husband, c.wife) WHERE c.id = e.entrant AND instr(u.name, ?2) > 0) "
                  "ORDER BY e.since, e.entrant"
                : "SELECT e.entrant FROM contest_entries e JOIN users u ON u.id = e.entrant "
                  "WHERE e.contest = ?1 AND instr(u.name, ?2) > 0 ORDER BY e.since, e.entrant",
            {contest, call.form.text("name")});
    } else if (call.form.has("code")) {
        const std::string& code = call.form.text("code");
        UserId id = 0;
        const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), id);
        if (error != std::errc() || end != code.data() + code.size()) refuseMalformed("code");
        if (const std::optional<int> entrant = entrantOf(call, contest, id);
            entrant && hasEntered(call, contest, *entrant))
            found.push_back(*entrant);
    }
    return found;
}

void getEntrant(Call& call) {
    const Shown shown = contestAsked(call);
    require(call.now < contestPeriod(call, shown.id).finish, kContestOver);
    const bool search = call.form.has("name") || call.form.has("code");
    std::vector<int> entrants;
    if (search) {
        entrants = searchEntrants(call, shown.id);
        require(!entrants.empty(), kNoMatch);
    } else {
        const auto disp = static_cast<Disp>(call.form.integer("disp", 0, 4));
        if (disp == Disp::Mypage) {
            if (const auto own = entrantOf(call, shown.id, call.user); own && hasEntered(call, shown.id, *own))
                entrants.push_back(*own);
        } else if (disp == Disp::Friend) {
            entrants = friendEntrants(call, shown.id);
        } else {
            entrants = entrantsBy(call, shown.id, disp);
        }
    }
    describeContest(call, shown);
    listEntrants(call, shown, entrants);
    describeSeriousYell(call);
    call.reply["avatar"] = outfitBlock(call, call.user);
    call.reply["atr"] = senseOf(call, call.user);
    call.reply["user_status"] = loadUser(call, call.user).level >= 20 ? 2 : 1;
}

/// One page of the entrant's voters, from the tally: the players by their last login through its index, the
/// neighbours, whose logins the clock moves at every command, by their own rows; or the caller's friends by
/// friendship, then the others by id. Each part reads no more than the page needs, or the few neighbours or friends.
std::vector<int> votersOnPage(Call& call, int contest, int entrant, int sortKind, int page) {
    const int needed = (page + 1) * kVotersPerPage;
    if (sortKind == 0) {
        return call.db.numbers(
            "SELECT voter FROM (SELECT * FROM (SELECT voter, seen FROM contest_voters WHERE contest = ?1 AND "
            "entrant = ?2 AND voter >= ?3 ORDER BY seen DESC, voter LIMIT ?4) UNION ALL SELECT v.voter, "
            "u.last_login FROM contest_voters v JOIN users u ON u.id = v.voter WHERE v.contest = ?1 AND "
            "v.entrant = ?2 AND v.voter < ?3) ORDER BY seen DESC, voter LIMIT ?5 OFFSET ?6",
            {contest, entrant, kFirstPlayerId, needed, kVotersPerPage, page * kVotersPerPage});
    }
    return call.db.numbers(
        "SELECT voter FROM (SELECT v.voter, f.points FROM friendships f CROSS JOIN contest_voters v ON "
        "v.contest = ?1 AND v.entrant = ?2 AND v.voter = f.friend WHERE f.user = ?3 UNION ALL SELECT * FROM "
        "(SELECT voter, -1 FROM contest_voters v WHERE contest = ?1 AND entrant = ?2 AND NOT EXISTS (SELECT 1 "
        "FROM friendships WHERE user = ?3 AND friend = v.voter) ORDER BY voter LIMIT ?4)) ORDER BY points DESC, "
        "voter LIMIT ?5 OFFSET ?6",
        {contest, entrant, call.user, needed, kVotersPerPage, page * kVotersPerPage});
}

/// Who has yelled for the player's entrant.
void getVoter(Call& call) {
    const Shown shown = contestAsked(call);
    const int page = call.form.integer("p", 0, 1'000'000);
    const int sortKind = call.form.integer("sort_kind", 0, 1);
    const std::optional<int> own = entrantOf(call, shown.id, call.user);
    std::vector<int> voters;
    std::int64_t count = 0;
    if (own) {
        voters = votersOnPage(call, shown.id, *own, sortKind, page);
        count = call.db.number("SELECT voters FROM contest_voter_counts WHERE contest = ? AND entrant = ?",
                               {shown.id, *own});
    }
    const auto pages = (count + kVotersPerPage - 1) / kVotersPerPage;
    Json users = Json::array();
    for (const UserId voter : voters) {
        const std::optional<int> theirs = entrantOf(call, shown.id, voter);
        Json row = entrantUser(call, shown.id, voter, theirs.value_or(-1), 0);
        row["entry"] = theirs && hasEntered(call, shown.id, *theirs) ? 1 : 0;
        row["score"] =
            call.db.number("SELECT yells FROM contest_voters WHERE contest = ? AND entrant = ? AND voter = ?",
                           {shown.id, *own, voter});
        row["limit"] = theirs ? yellsToday(call, call.user, shown.id, *theirs) : 0;
        row["friendship"] = std::max<std::int64_t>(friendship(call, call.user, voter), 0);
        users.push_back(std::move(row));
    }
    call.reply["users"] = std::move(users);
    call.reply["total_pages"] = pages;
}

// Yells

/// A paid yell, worth the score of its price row. The row is named by its place in the list.
void seriousYell(Call& call, int contest, int entrant) {
    const Json& costs = call.content.rows("ranking_cost");
    const int row = call.form.integer("cost_id", 0, static_cast<int>(costs.size()) - 1);
    const int score = costs[row].value("score", 0);
    if (call.form.integer("num") != score) refuseMalformed("num");
    const int price = costs[row].value("cost", 0);
    require(pay(call, call.user, {ItemKind::Gold, 0, price}, ConsumeType::ContestSeriousYell), kGoldShort);
    addScore(call, contest, entrant, score);
    call.reply["score"] = score;
    call.reply["limit"] = yellsToday(call, call.user, contest, entrant);
    call.reply["reward"] = Json::array();
}

void plainYell(Call& call, int contest, int entrant, const std::vector<UserId>& members) {
    const std::int64_t earlier = yellsToday(call, call.user, contest, entrant);
    require(contestTickets(call, contest) > 0, kNoTicket);
    require(earlier < kMostYells, kTooManyYells);
    changeContestTickets(call, contest, -1);
    recordYell(call, call.user, contest, entrant);
    call.reply["score"] = 1;
    call.reply["limit"] = earlier + 1;
    if (earlier == 0) {
        rewardYell(call, members, kYellFriendship);
        give(call, call.user, kYellReward);
        call.reply["reward"] = Json::array({kYellReward});
    }
}

// The neighbours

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

/// The next hour in which a contest runs whose hours are not played yet.
std::optional<Time> nextHour(Call& call) {
    const std::optional<Time> last = lastHour(call);
    if (!last) return std::nullopt;
    std::optional<Time> next;
    for (const AvatarContest& contest : kAvatarContests) {
        const ContestPeriod period = contestPeriod(call, contest.id);
        // Played ahead on the same hours, which are whole hours from the first.
        const Time from = std::max(*last, playedAhead(call, contest.id));
        const Time ahead = period.start - from;
        const Time at = from + (ahead <= kHour ? 1 : (ahead + kHour - 1) / kHour) * kHour;
        if (at < period.finish) next = std::min(next.value_or(at), at);
    }
    return next;
}

Time renewalOf(Call& call, int contest, const Json& row);

/// What a spell of hours gives one contest, gathered so that it is written once: each entrant's points, each voter's
/// yells for an entrant, and the yells themselves by day.
struct HoursGiven {
    std::map<int, std::int64_t> points;
    std::map<std::pair<UserId, int>, std::int64_t> voters;
    std::map<std::tuple<UserId, int, int>, std::int64_t> yells;

    /// As `recordYell` writes them one by one. Yells and voters go when the period comes round, and are not written
    /// when that falls within the walk: only the points stand in its results.
    void write(Call& call, int contest, bool keepYells) const {
        for (const auto& [entrant, gained] : points) addScore(call, contest, entrant, gained);
        if (!keepYells) return;
        for (const auto& [key, count] : yells) {
            const auto& [voter, entrant, day] = key;
            for (std::int64_t i = 0; i < count; ++i)
                call.db.run("INSERT INTO contest_yells VALUES (?, ?, ?, ?)", {voter, contest, entrant, day});
        }
        for (const auto& [key, count] : voters) {
            call.db.run(
                "INSERT INTO contest_voters VALUES (?1, ?2, ?3, ?4, "
                "IFNULL((SELECT last_login FROM users WHERE id = ?3), 0)) "
                "ON CONFLICT DO UPDATE SET yells = yells + ?4",
                {contest, key.second, key.first, count});
        }
    }
};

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
    for (const AvatarContest& contest : kAvatarContests) {
        const ContestPeriod period = contestPeriod(call, contest.id);
        const Time played = playedAhead(call, contest.id);
        std::vector<HourEntrant> all = hourEntrants(call, contest);
        const bool nobodyPlays = std::ranges::none_of(all, &HourEntrant::players);
        // The hours of the period are whole hours from `last`; the last of them comes before its finish.
        Time upTo = hours;
        const bool atOnce = nobodyPlays && period.finish <= call.walkingTo && period.finish > last + hours * kHour;
        if (atOnce) upTo = (period.finish - 1 - last) / kHour;
        if (period.finish <= last + kHour || period.start > last + upTo * kHour || last + upTo * kHour <= played)
            continue;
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
            // Once a day a neighbour who has stayed out enters after all.
            if (hour % 24 == 5 && contest.unit == ContestUnit::Single) {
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
            const UserId voter = neighbours[static_cast<std::size_t>(hour * 7 + contest.id) % neighbours.size()];
            int entrant = entrants[static_cast<std::size_t>(hour * 13 + contest.id) % entrants.size()];
            const bool forPlayers =
                !players.empty() && (hour % 3 == 0 || std::ranges::find(players, entrant) != players.end());
            if (forPlayers) entrant = players[static_cast<std::size_t>(turn++ % std::ssize(players))];
            // Nothing that falls due before `until` marries or parts anyone.
            auto found = members.find(entrant);
            if (found == members.end())
                found = members.emplace(entrant, membersOfEntrant(call, contest.id, entrant)).first;
            if (std::ranges::count(found->second, voter) != 0) continue;
            ++given.points[entrant];
            ++given.voters[{voter, entrant}];
            ++given.yells[{voter, entrant, dayOf(at)}];
        }
        given.write(call, contest.id,
                    !atOnce || renewalOf(call, contest.id,
                                         call.db.row("SELECT start, finish FROM contest_periods "
                                                     "WHERE contest = ?",
                                                     {contest.id})) > call.walkingTo);
        if (atOnce) {
            call.db.run("INSERT OR REPLACE INTO contest_hours_ahead VALUES (?, ?)", {contest.id, last + upTo * kHour});
        }
        if (turn != turnBefore) {
            call.db.run("INSERT OR REPLACE INTO contest_turns VALUES (?, ?)", {contest.id, turn});
        }
    }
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

/// What a neighbour, or a couple of two, starts a period with, and whether it enters (all stand in the room contest).
struct Seed {
    int entrant;
    std::int64_t score;
    bool enters;
};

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
void enterNeighbours(Call& call, int contest, const std::vector<Seed>& seeds) {
    for (const Seed& seed : seeds) {
        if (seed.enters) enterContest(call, contest, seed.entrant);
        call.db.run("INSERT INTO contest_scores VALUES (?, ?, ?) ON CONFLICT DO UPDATE SET score = excluded.score",
                    {contest, seed.entrant, seed.score});
    }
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

void seedContests(Call& call) {
    for (const int contest : kOwnedContests) seedPeriod(call, contest);
}

/// When the contest's period and rest are over, and it starts again.
Time renewalOf(Call& call, int contest, const Json& row) {
    const Time start = row.at("start");
    return daysLater(start, cycleOf(call, contest, nearestDay(row.at("finish").get<Time>()) - nearestDay(start)));
}

/// Whether any player has a part in the contest's period: an entry, a score, or a prize of its rankings still owed,
/// which its coming round may send to the gift box.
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

/// When the contest comes round next, as the walk takes it. The periods that begin and come round again within a
/// walk, the last but one aside, have no player in them: nobody can enter before the walk is over. What they leave
/// is their results, which the next ones' overwrite before anyone looks, where the same neighbours stand in each of
/// them, as they do in a contest that nobody enters late.
/// So where no player has a part in the period that is running, the walk goes from it to the last but one at once,
/// whose results stand at the walk's end, with whole cycles as a walk that came to it late does.
Time dueRenewal(Call& call, int contest, const Json& row) {
    const Time renewal = renewalOf(call, contest, row);
    // A single contest lets the neighbours who stayed out enter late, with nothing but the yells that come their way,
    // so one of them may stand in a period between and not in the last but one, and keep that result.
    const AvatarContest* avatar = findAvatarContest(contest);
    if (avatar && avatar->unit == ContestUnit::Single) return renewal;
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

std::optional<Time> nextRenewal(Call& call) {
    std::optional<Time> next;
    for (const int contest : kOwnedContests) {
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
    for (const int contest : kOwnedContests) {
        const Json row = call.db.row("SELECT * FROM contest_periods WHERE contest = ?", {contest});
        if (row.is_null()) continue;
        const Time start = row.at("start");
        const int cycle = cycleOf(call, contest, nearestDay(row.at("finish").get<Time>()) - nearestDay(start));
        if (call.now < dueRenewal(call, contest, row)) continue;
        if (!published) publishEndedRankings(call);
        published = true;
        // Whole cycles, should the walk come to it late: a world saved before, or a clock set on.
        int shift = (dayOf(call.now) - dayOf(start)) / cycle * cycle;
        if (call.now < daysLater(start, shift)) shift -= cycle;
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
    for (const int contest : kOwnedContests) {
        if (call.db.row("SELECT 1 FROM contest_periods WHERE contest = ?", {contest}).is_null())
            seedPeriod(call, contest);
    }
}

/// A world saved before the voters were tallied counts them once from the running periods' yells.
void countVoters(Call& call) {
    call.db.script("DELETE FROM contest_voters; DELETE FROM contest_voter_counts");
    for (const int contest : kOwnedContests) {
        call.db.run(
            "INSERT INTO contest_voters SELECT y.contest, y.entrant, y.user, COUNT(*), IFNULL(MAX(u.last_login), 0) "
            "FROM contest_yells y LEFT JOIN users u ON u.id = y.user WHERE y.contest = ? "
            "GROUP BY y.contest, y.entrant, y.user",
            {contest});
    }
}

/// A veteran has entered and already has yells of neighbours waiting.
void preparePlayer(Call& call, Preset preset) {
    if (preset != Preset::Veteran) return;
    enterContest(call, kSingleAvatarContest, call.user);
    const auto couple = coupleOf(call, call.user);
    if (couple) enterContest(call, kCoupleAvatarContest, couple->id);
    const std::vector<int> neighbours =
        call.db.numbers("SELECT id FROM users WHERE id < ? ORDER BY id LIMIT 12", {kFirstPlayerId});
    for (const int neighbour : neighbours) {
        recordYell(call, neighbour, kSingleAvatarContest, call.user);
        if (couple && neighbour % 2 == 0) recordYell(call, neighbour, kCoupleAvatarContest, couple->id);
    }
}

/// An ended couple's entry is withdrawn with its score and yells while the contest runs. Once it has finished, the
/// couple keeps the place that it stood in at the end, for its two, until the next period clears the contest.
void withdrawCouple(Call& call, const Deed& deed) {
    if (deed.kind != Deed::Kind::EndMarriage) return;
    if (call.now >= contestPeriod(call, kCoupleAvatarContest).finish) return;
    for (const char* sql : {"DELETE FROM contest_entries WHERE contest = ? AND entrant = ?",
                            "DELETE FROM contest_scores WHERE contest = ? AND entrant = ?",
                            "DELETE FROM contest_yells WHERE contest = ? AND entrant = ?",
                            "DELETE FROM contest_voters WHERE contest = ? AND entrant = ?",
                            "DELETE FROM contest_voter_counts WHERE contest = ? AND entrant = ?"}) {
        call.db.run(sql, {kCoupleAvatarContest, deed.subject});
    }
}

void setUpPeriod(Call& call) {
    const int contest = call.form.integer("id");
    if (!isOwnedContest(contest)) refuseMalformed("id");
    if (call.form.choice("state", {"running", "over"}) == 1) {
        call.db.run(
            "UPDATE contest_periods SET finish = ?2 - 1, entry_finish = MIN(entry_finish, ?2 - 1) "
            "WHERE contest = ?1",
            {contest, call.now});
    } else {
        call.db.run("UPDATE contest_periods SET finish = MAX(finish, ?2 + ?3) WHERE contest = ?1",
                    {contest, call.now, kDay});
    }
    rankingPeriodsMoved(call);
}

void setUpTickets(Call& call) {
    const int count = call.form.integer("count", 0);
    for (const AvatarContest& contest : kAvatarContests)
        changeContestTickets(call, contest.id, count - contestTickets(call, contest.id));
    changeContestTickets(call, kRoomContest, count - contestTickets(call, kRoomContest));
}

} // namespace

void rewardYell(Call& call, const std::vector<UserId>& members, std::int64_t friendship) {
    call.reply["kexp"] = kYellExp;
    if (Json levelUp = gainMarriageExp(call, call.user, kYellExp); !levelUp.is_null()) call.reply["klevelup"] = levelUp;
    for (const UserId member : members) {
        if (!areFriends(call, call.user, member)) continue;
        befriend(call, call.user, member, friendship);
        call.reply["friendship"] = friendship;
    }
}

const AvatarContest* findAvatarContest(int id) {
    const auto found = std::ranges::find(kAvatarContests, id, &AvatarContest::id);
    return found == std::end(kAvatarContests) ? nullptr : &*found;
}

bool isOwnedContest(int id) {
    return findAvatarContest(id) || id == kRoomContest;
}

ContestPeriod contestPeriod(Call& call, int contest) {
    const Json row = call.db.row("SELECT * FROM contest_periods WHERE contest = ?", {contest});
    if (row.is_null()) return {};
    return {row["start"],        row["finish"],         row["entry_start"],
            row["entry_finish"], row["previous_start"], row["previous_finish"]};
}

std::optional<int> entrantOf(Call& call, int contest, UserId user) {
    const AvatarContest* avatar = findAvatarContest(contest);
    if (avatar && avatar->unit == ContestUnit::Couple) {
        const auto couple = coupleOf(call, user);
        return couple ? std::optional(couple->id) : std::nullopt;
    }
    return userExists(call, user) ? std::optional(user) : std::nullopt;
}

bool hasEntered(Call& call, int contest, int entrant) {
    if (contest == kRoomContest) return true;
    return call.db.number("SELECT count(*) FROM contest_entries WHERE contest = ? AND entrant = ?",
                          {contest, entrant}) > 0;
}

void enterContest(Call& call, int contest, int entrant) {
    call.db.run("INSERT OR IGNORE INTO contest_entries VALUES (?, ?, ?)", {contest, entrant, call.now});
}

std::vector<UserId> membersOfEntrant(Call& call, int contest, int entrant) {
    const AvatarContest* avatar = findAvatarContest(contest);
    if (avatar && avatar->unit == ContestUnit::Couple) {
        const auto couple = findCouple(call, entrant);
        return couple ? std::vector{couple->husband, couple->wife} : std::vector<UserId>{};
    }
    return userExists(call, entrant) ? std::vector{entrant} : std::vector<UserId>{};
}

std::int64_t contestTickets(Call& call, int contest) {
    return kContestDayTickets +
           call.db.number("SELECT change FROM contest_tickets WHERE user = ? AND contest = ? AND day = ?",
                          {call.user, contest, dayOf(call.now)});
}

void changeContestTickets(Call& call, int contest, std::int64_t change) {
    call.db.run("INSERT INTO contest_tickets VALUES (?, ?, ?, ?) ON CONFLICT DO UPDATE SET change = change + ?4",
                {call.user, contest, dayOf(call.now), change});
}

void voteInContest(Call& call) {
    const Shown shown = contestAsked(call);
    require(contestPeriod(call, shown.id).runs(call.now), kNotRunning);
    const int entrant = call.form.integer("tid");
    const std::vector<UserId> members = membersOfEntrant(call, shown.id, entrant);
    require(!members.empty() && hasEntered(call, shown.id, entrant), kNoSuchEntrant);
    require(std::ranges::count(members, call.user) == 0, kOwnEntrant);
    require(loadUser(call, call.user).level >= call.content.constant("PLAYER_BEGINNER_LEVEL"), kLevelTooLow);
    if (call.form.has("serious")) {
        seriousYell(call, shown.id, entrant);
    } else {
        plainYell(call, shown.id, entrant, members);
    }
    call.reply["ticket"] = contestTickets(call, shown.id);
}

void describeRoomContest(Call& call, UserId owner) {
    if (!contestPeriod(call, kRoomContest).runs(call.now)) return;
    call.reply["contest"] = {{"id", kRoomContest},
                             {"ticket", contestTickets(call, kRoomContest)},
                             {"ticket_price", kContestTicketPrice},
                             {"day_ticket", kContestDayTickets},
                             {"score", scoreOf(call, kRoomContest, owner)},
                             {"limit", yellsToday(call, call.user, kRoomContest, owner)}};
    describeSeriousYell(call);
}

void addAvatarContestModule(Registry& registry) {
    registry.tables(R"(
        CREATE TABLE IF NOT EXISTS contest_periods (
            contest INTEGER PRIMARY KEY, start INTEGER, finish INTEGER, entry_start INTEGER, entry_finish INTEGER,
            previous_start INTEGER DEFAULT 0, previous_finish INTEGER DEFAULT 0);
        CREATE TABLE IF NOT EXISTS contest_entries (
            contest INTEGER, entrant INTEGER, since INTEGER, PRIMARY KEY (contest, entrant));
        CREATE TABLE IF NOT EXISTS contest_clock (last INTEGER);
        -- How many of the neighbours' yells have gone round the players' entrants of each contest.
        CREATE TABLE IF NOT EXISTS contest_turns (contest INTEGER PRIMARY KEY, turn INTEGER);
        -- The last hour that a walk played of a period ahead of the world's hours, which are not played again.
        CREATE TABLE IF NOT EXISTS contest_hours_ahead (contest INTEGER PRIMARY KEY, until INTEGER);
        CREATE TABLE IF NOT EXISTS contest_voters (
            contest INTEGER, entrant INTEGER, voter INTEGER, yells INTEGER, seen INTEGER,
            PRIMARY KEY (contest, entrant, voter)) WITHOUT ROWID;
        CREATE TABLE IF NOT EXISTS contest_voter_counts (
            contest INTEGER, entrant INTEGER, voters INTEGER, PRIMARY KEY (contest, entrant)) WITHOUT ROWID;
        CREATE TRIGGER IF NOT EXISTS contest_voters_added AFTER INSERT ON contest_voters BEGIN
            INSERT INTO contest_voter_counts VALUES (new.contest, new.entrant, 1)
                ON CONFLICT DO UPDATE SET voters = voters + 1;
        END;
        CREATE TRIGGER IF NOT EXISTS contest_voters_removed AFTER DELETE ON contest_voters BEGIN
            UPDATE contest_voter_counts SET voters = voters - 1 WHERE contest = old.contest AND entrant = old.entrant;
        END;
        CREATE TRIGGER IF NOT EXISTS contest_voters_seen AFTER UPDATE OF last_login ON users
            WHEN new.id >= 1001 AND new.last_login IS NOT old.last_login BEGIN
            UPDATE contest_voters SET seen = new.last_login WHERE voter = new.id;
        END)");
    // A player's last login orders its voter rows; the neighbours' are read from their own rows instead.
    registry.index("contest_voters", "contest, entrant, seen DESC, voter");
    registry.index("contest_voters", "voter");
    registry.index("contest_entries", "contest, since, entrant");
    registry.seed("contest_voters", countVoters);
    registry.column("contest_periods", "previous_start", "INTEGER DEFAULT 0");
    registry.column("contest_periods", "previous_finish", "INTEGER DEFAULT 0");
    registry.seed("contest_periods", seedContests);
    registry.prepare(preparePlayer);
    registry.lastMoment(lastWalked);
    // The start takes the moment before its steps; the step is still recorded, as 135ef0ca and later recorded it, for
    // the order of a world's steps tells which releases opened it.
    registry.seed("world_clock", [](Call&) {});
    registry.onStart(seedNewContests);
    registry.due({"a contest's renewal", DueOrder::Opening, nextRenewal, renewContests});
    registry.due({"the neighbours' hours", DueOrder::Happening, nextHour, playNeighbours});
    registry.guard(startNeighboursHours);
    registry.listen(withdrawCouple);
    registry.command("contest.get_entrant", getEntrant);
    registry.command("contest.get_voter", getVoter);
    registry.setUp("avatar_contest", "id state", setUpPeriod);
    registry.setUp("contest_tickets", "count", setUpTickets);
}

} // namespace grelo::server

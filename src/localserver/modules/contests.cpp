/*
 * Keeps the list of contests and their tables, and answers who stands in a contest, when it runs,
 * and what a player has left for the day. An entrant is a user's id or, in a couple contest, a
 * couple's id; `entrantOf` and `membersOfEntrant` go from one to the other. Tickets and yells are
 * counted over the days that `countingDays` gives, today's and perhaps an earlier one that still
 * counts, and each write first moves the earlier day's rows to today. `addAvatarContestModule`
 * ties it together: tables and triggers, seeds, renewals, the neighbours' hours and the commands.
 */
#include "localserver/modules/contests.h"

#include <algorithm>

#include "localserver/core/own_days.h"
#include "localserver/modules/contest_parts.h"
#include "localserver/modules/ranking_scores.h"
#include "localserver/modules/relations.h"
#include "localserver/modules/service.h"
#include "localserver/modules/users.h"

// The contests' catalogue, their periods, entries and tickets, and the module that runs them.
namespace grelo::server {
namespace {

// The room contest is absent, so `findAvatarContest` gives null for it and callers then treat its
// entrants as single users. A contest added here needs its id in `kOwnedContests` too:
// `isOwnedContest` goes by this table, but seeding and renewal walk that list.
constexpr AvatarContest kAvatarContests[] = {
    {kSingleAvatarContest, "夏日浴衣穿搭賽", 0, ContestUnit::Single, 1005, 4},
    {kCoupleAvatarContest, "最佳情侶裝票選", 0, ContestUnit::Couple, 0, 0},
    {kMascotContest, "吉祥物選拔", 3, ContestUnit::Single, 0, 0},
    {kSuperCupContest, "超級農夫盃", 0, ContestUnit::Single, 0, 0},
};

/// Every contest that the server runs, in the order in which they were first seeded.
constexpr int kOwnedContests[] = {kSingleAvatarContest, kCoupleAvatarContest, kMascotContest, kRoomContest,
                                  kSuperCupContest};

constexpr int kNoSuchContest = 1;

// The trigger has 1001 written into its SQL text, where the constant cannot reach. Should the
// constant change, the build stops here; a world that already has the trigger would keep its old
// text, as it is made only if it does not exist.
static_assert(kFirstPlayerId == 1001, "contest_voters_seen names it");

/// A world saved before the voters were tallied counts them once from the running periods' yells.
void countVoters(Call& call) {
    // Both tables are emptied before the inserts below, whose trigger builds the counts anew.
    // Counts left standing would be added to.
    call.db.script("DELETE FROM contest_voters; DELETE FROM contest_voter_counts");
    for (const int contest : kOwnedContests) {
        // Grouping makes one row for each voter, so someone with three yells gives `yells` 3 but
        // adds 1 to the entrant's voters. The left join keeps voters who have no user row, with 0
        // as their last login.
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
    // These go straight to `recordYell`, so no tickets are spent and no rewards given. If the
    // neighbours' ids were 1 to 12, the player would get 12 yells and the couple 6, from the even
    // ids.
    for (const int neighbour : neighbours) {
        recordYell(call, neighbour, kSingleAvatarContest, call.user);
        if (couple && neighbour % 2 == 0) recordYell(call, neighbour, kCoupleAvatarContest, couple->id);
    }
}

/// An ended couple's entry is withdrawn with its score and yells while the contest runs. Once it has finished, the
/// couple keeps the place that it stood in at the end, for its two, until the next period clears the contest.
void withdrawCouple(Call& call, const Deed& deed) {
    if (deed.kind != Deed::Kind::EndMarriage) return;
    // The day's yells for it count no more.
    call.db.run("DELETE FROM last_counts WHERE count = 'contest_yells' AND b = ? AND c = ?",
                {kCoupleAvatarContest, deed.subject});
    if (call.now >= contestPeriod(call, kCoupleAvatarContest).finish) return;
    // Removing the voters brings their count down to 0 by trigger but leaves its row, which the
    // last statement takes away.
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
    // `choice` gives the place in the list, so 1 is "over". The period then ends just before now,
    // and entry with it, unless entry had closed earlier already.
    if (call.form.choice("state", {"running", "over"}) == 1) {
        call.db.run(
            "UPDATE contest_periods SET finish = ?2 - 1, entry_finish = MIN(entry_finish, ?2 - 1) "
            "WHERE contest = ?1",
            {contest, call.now});
    } else {
        // The period has at least a day left after this, and one that runs longer is not cut
        // short. Its start and its entry times stay as they are.
        call.db.run("UPDATE contest_periods SET finish = MAX(finish, ?2 + ?3) WHERE contest = ?1",
                    {contest, call.now, kDay});
    }
    // Follows a change to `contest_periods` here as it does in `seedPeriod` and `renewContests`;
    // the rankings have to hear of moved periods.
    rankingPeriodsMoved(call);
}

void setUpTickets(Call& call) {
    const int count = call.form.integer("count", 0);
    // Only a change can be written, so the count asked for is turned into a difference: with 5
    // tickets left and 3 wanted, the change is -2.
    for (const AvatarContest& contest : kAvatarContests)
        changeContestTickets(call, contest.id, count - contestTickets(call, contest.id));
    changeContestTickets(call, kRoomContest, count - contestTickets(call, kRoomContest));
}

} // namespace

std::span<const AvatarContest> avatarContests() {
    return kAvatarContests;
}

std::span<const int> ownedContests() {
    return kOwnedContests;
}

Shown contestAsked(Call& call) {
    const int id = call.form.integer("id");
    // The pointer is into the constant catalogue, so it stays valid for as long as the program
    // runs.
    if (const AvatarContest* contest = findAvatarContest(id)) return {contest, id, contest->unit};
    require(id == kRoomContest, kNoSuchContest);
    return {nullptr, id, ContestUnit::Single};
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
    // The values fill `ContestPeriod` by position, so their order must follow its fields. A
    // contest without a row gives a default period instead.
    return {row["start"],        row["finish"],         row["entry_start"],
            row["entry_finish"], row["previous_start"], row["previous_finish"]};
}

std::optional<int> entrantOf(Call& call, int contest, UserId user) {
    const AvatarContest* avatar = findAvatarContest(contest);
    if (avatar && avatar->unit == ContestUnit::Couple) {
        // A user who is in no couple has no entrant in a couple contest, which is told apart from
        // an id by the empty optional.
        const auto couple = coupleOf(call, user);
        return couple ? std::optional(couple->id) : std::nullopt;
    }
    return userExists(call, user) ? std::optional(user) : std::nullopt;
}

bool hasEntered(Call& call, int contest, int entrant) {
    // Nobody enters the room contest, and its seeds make no entry rows either, so a look into the
    // table would find no one.
    if (contest == kRoomContest) return true;
    return call.db.number("SELECT count(*) FROM contest_entries WHERE contest = ? AND entrant = ?",
                          {contest, entrant}) > 0;
}

void enterContest(Call& call, int contest, int entrant) {
    // Entering again keeps the first row and its `since`, so an entrant does not lose its place in
    // the order of entry.
    call.db.run("INSERT OR IGNORE INTO contest_entries VALUES (?, ?, ?)", {contest, entrant, call.now});
}

std::vector<UserId> membersOfEntrant(Call& call, int contest, int entrant) {
    const AvatarContest* avatar = findAvatarContest(contest);
    if (avatar && avatar->unit == ContestUnit::Couple) {
        const auto couple = findCouple(call, entrant);
        return couple ? std::vector{couple->husband, couple->wife} : std::vector<UserId>{};
    }
    // An empty list means that there is no such entrant; `voteInContest` refuses the vote on it.
    return userExists(call, entrant) ? std::vector{entrant} : std::vector<UserId>{};
}

std::int64_t contestTickets(Call& call, int contest) {
    // What is stored is the change from the day's allotment, not the tickets left. A day without
    // rows therefore starts with the full allotment, and nothing has to be reset at midnight.
    return kContestDayTickets + dayTicketsChanged(call, contest);
}

std::int64_t dayTicketsChanged(Call& call, int contest) {
    const CountingDays days = countingDays(call, {"contest_tickets", call.user, contest});
    // Where both days are the same, IN still matches a row once, so the change is not counted
    // twice.
    return call.db.number(
        "SELECT IFNULL(SUM(change), 0) FROM contest_tickets WHERE user = ? AND contest = ? AND day IN (?, ?)",
        {call.user, contest, days.today, days.earlier});
}

void changeContestTickets(Call& call, int contest, std::int64_t change) {
    const CountKey key{"contest_tickets", call.user, contest};
    const CountingDays days = countingDays(call, key);
    // What may lie on the right clock's day goes on counting in it; an earlier day's is done with.
    if (days.earlier != days.today)
        call.db.run("UPDATE OR IGNORE contest_tickets SET day = ? WHERE user = ? AND contest = ? AND day = ?",
                    {days.today, call.user, contest, days.earlier});
    // Tickets do not carry over, so rows of other days have no more use. This must come after the
    // move above, which saves the earlier day's row that still counts.
    call.db.run("DELETE FROM contest_tickets WHERE user = ? AND contest = ? AND day != ?",
                {call.user, contest, days.today});
    // Changes of one day gather in its row: two yells at -1 each leave -2 there.
    call.db.run("INSERT INTO contest_tickets VALUES (?, ?, ?, ?) ON CONFLICT DO UPDATE SET change = change + ?4",
                {call.user, contest, days.today, change});
    noteCount(call, key);
}

std::int64_t dayYells(Call& call, UserId user, int contest, int entrant) {
    // Each yell is a row of its own, so the rows are counted here, where the tickets' changes are
    // summed.
    const CountingDays days = countingDays(call, {"contest_yells", user, contest, entrant});
    return call.db.number(
        "SELECT count(*) FROM contest_yells WHERE user = ? AND contest = ? AND day IN (?, ?) AND entrant = ?",
        {user, contest, days.today, days.earlier, entrant});
}

void addDayYell(Call& call, UserId user, int contest, int entrant) {
    // The order of user, contest and entrant matters: `withdrawCouple` clears a couple's
    // `last_counts` by `b` as the contest and `c` as the entrant.
    const CountKey key{"contest_yells", user, contest, entrant};
    const CountingDays days = countingDays(call, key);
    if (days.earlier != days.today)
        call.db.run("UPDATE contest_yells SET day = ? WHERE user = ? AND contest = ? AND day = ? AND entrant = ?",
                    {days.today, user, contest, days.earlier, entrant});
    // Yells of days gone by are left in place, unlike the tickets' rows. `countVoters` tallies a
    // whole period from them, and `renewContests` clears them when the next one starts.
    call.db.run("INSERT INTO contest_yells VALUES (?, ?, ?, ?)", {user, contest, entrant, days.today});
    noteCount(call, key);
}

void addAvatarContestModule(Registry& registry) {
    // The added and removed triggers keep each entrant's row in `contest_voter_counts` in step
    // with `contest_voters`, so code that adds or deletes voters must not change the count itself.
    // `contest_voters_seen` carries a player's new login to all its voter rows; IS NOT also
    // notices a change from or to null, and a login written again unchanged touches nothing.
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
    // `contest_voters_seen` looks rows up by voter alone, which neither the primary key nor the
    // index above begins with. Without this one a player's login would go through the whole table.
    registry.index("contest_voters", "voter");
    registry.index("contest_entries", "contest, since, entrant");
    registry.seed("contest_voters", countVoters);
    // A table that already exists is not altered by the CREATE above, so older worlds get these
    // two columns here. At 0 they stand for a contest that has not come round yet.
    registry.column("contest_periods", "previous_start", "INTEGER DEFAULT 0");
    registry.column("contest_periods", "previous_finish", "INTEGER DEFAULT 0");
    registry.seed("contest_periods", seedContests);
    registry.prepare(preparePlayer);
    registry.lastMoment(lastWalked);
    // The start takes the moment before its steps; the step is still recorded, as 135ef0ca and later recorded it, for
    // the order of a world's steps tells which releases opened it.
    registry.seed("world_clock", [](Call&) {});
    // Unlike `seedContests`, this passes over contests that already have a period, so running it
    // at a start leaves those under way alone.
    registry.onStart(seedNewContests);
    // `nextRenewal` and `renewContests` both go by `dueRenewal`, so a contest named as due at some
    // time is also found due when that time is reached. Changing the reckoning in only one of them
    // would break this.
    registry.due({"a contest's renewal", DueOrder::Opening, nextRenewal, renewContests, true});
    registry.due({"the neighbours' hours", DueOrder::Happening, nextHour, playNeighbours});
    registry.guard(startNeighboursHours);
    registry.listen(withdrawCouple);
    registry.command("contest.get_entrant", getEntrant);
    registry.command("contest.get_voter", getVoter);
    registry.setUp("avatar_contest", "id state", setUpPeriod);
    registry.setUp("contest_tickets", "count", setUpTickets);
}

} // namespace grelo::server

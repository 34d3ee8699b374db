#include <set>

#include <gmock/gmock.h>

#include <fmt/format.h>

#include "localserver/core/database.h"
#include "localserver/core/world_past.h"
#include "localserver/core/world_time.h"

// Which release wrote a world, read from what each left, and the moments an older release dated by the machine moved
// onto the world's clock.
namespace grelo::server {
namespace {

/// The world's clock walked to `walked` and found behind when the machine's read `fromMachine`.
void keepLine(Database& db, Time walked, Time fromMachine) {
    db.script("CREATE TABLE settings (name TEXT PRIMARY KEY, value)");
    db.run("INSERT INTO settings VALUES ('world_clock', ?), ('world_slew_machine', ?), ('world_slew_world', ?)",
           {walked, fromMachine, walked});
}

/// The line of a mover that kept no bound, which the world keeps to as told: 8771f929's first start on a world a
/// release before 1f2f04ee made ran the date-moving steps an hour on, the world ahead on a line kept before it.
void keepMoversLine(Database& db, Time walked, Time fromMachine) {
    keepLine(db, walked, fromMachine);
    db.script("CREATE TABLE seeds (name TEXT PRIMARY KEY)");
    db.script(kWorldStartsTable);
    db.run("INSERT INTO seeds VALUES ('ranking_published_days'), ('devices_left'), ('divorces_dated_by_the_machine')");
    db.run("INSERT INTO world_starts (release, machine, world, zone) VALUES ('8771f929', ?, ?, 'Asia/Taipei')",
           {fromMachine + kHour, walked + kHour / 2});
}

/// A divorce falls due at the moment the world reaches, and a gift lapses after it: moved onto a mover's line, the
/// moment that the machine's reads at `at` comes neither a second before the machine's clock reaches `at`, nor more
/// than a second after. With a gap of an odd number of seconds from where the world was found behind, halving rounded
/// down gave the moment a second before. On any other line it comes no sooner.
TEST(WorldPast, AMovedMomentFallsDueNoSoonerThanTheMachinesClockReachesIt) {
    const Time walked = 1'800'000'000, fromMachine = walked - 31 * kDay;
    for (const Time gap : {Time{1}, Time{2}, Time{3}, Time{kHour + 1}, Time{3 * kDay + 7}, Time{40 * kDay + 1}}) {
        SCOPED_TRACE(gap);
        {
            Database db({}, false);
            keepLine(db, walked, fromMachine);
            const Time at = fromMachine + gap;
            const Time moved = whenTheMachineReads(db, fromMachine, at);
            EXPECT_LT(worldNow(db, at - 1, {0, at - 1}), moved) << "due a second early, on a line told nothing";
        }
        Database db({}, false);
        keepMoversLine(db, walked, fromMachine);
        const Time at = fromMachine + gap;
        const Time moved = whenTheMachineReads(db, fromMachine, at);
        EXPECT_LT(worldNow(db, at - 1, {0, at - 1}), moved) << "due a second early";
        EXPECT_GE(worldNow(db, at + 1, {0, at + 1}), moved) << "due more than a second late";
        // The one statement that a one-time step runs gives the same.
        const MachineLine line = *machineLine(db, fromMachine);
        const std::string sql = fmt::format("SELECT {}", whenTheMachineReadsSql(line, "at"));
        EXPECT_EQ(db.number(fmt::format("WITH m(at) AS (VALUES (?)) {} FROM m", sql).c_str(), {at}), moved);
    }
    Database db({}, false);
    keepLine(db, walked, fromMachine);
    EXPECT_EQ(whenTheMachineReads(db, fromMachine, fromMachine - kHour), fromMachine - kHour) << "long past";
}

/// The one-time steps that a start recorded, in order, and the release that recorded the start itself, if any.
struct Start {
    std::vector<const char*> steps;
    /// "8771f929" and "b41a07f2" recorded no steps with their starts; "this" is this release.
    const char* recordedBy = nullptr;
};

/// A world's starts, and what a start of this release reads of its past.
struct History {
    const char* what;
    std::vector<Start> starts;
    std::optional<Time> machineDatedTo;
    /// The periods were owed once by an older rule than this release's.
    bool paidOnceByAnEarlierRule = false;
    /// Steps recorded that no start ran.
    std::set<std::string> recordedUnrun = {};
    /// 0de2878f's rule owed them after the step that left one copy.
    bool keptForNobody = false;
};

TEST(WorldPast, TheReleasesAreToldApartByTheOrderOfTheirSteps) {
    const std::vector<std::string> afterPaidOnce = {"ranking_scores_in_their_periods", "world_clock", "neighbours",
                                                    "ranking_periods_paid_once_again"};
    const Time line = 1'801'962'000;
    const Start of135ef0ca{{"ranking_results", "ranking_published_twice", "world_clock", "neighbours"}};
    const Start of1f2f04ee{{"ranking_periods_paid_once", "ranking_scores_in_their_periods"}};
    const Start moved{
        {"divorces_dated_by_the_machine", "proposals_dated_by_the_machine", "gifts_dated_by_the_machine"}};
    const std::set<std::string> unmoved(moved.steps.begin(), moved.steps.end());
    // 8771f929's and b41a07f2's first steps on a world of 0de2878f or before.
    const Start of8771f929{{"store_account_salt", "receipt order ids kept", "ranking_periods_paid_once_again"},
                           "8771f929"};
    const Start ofB41a07f2{{"devices_left", "store_account_salt", "ranking_periods_paid_once_again"}, "b41a07f2"};
    const History histories[] = {
        {"a new world", {}, std::nullopt},
        {"135ef0ca's", {of135ef0ca}, kAllMachineDated},
        {"1f2f04ee's",
         {{{"ranking_results", "ranking_periods_paid_once", "ranking_scores_in_their_periods", "world_clock",
            "neighbours"}}},
         std::nullopt},
        // 1f2f04ee records its step whatever the world holds: the world's own are earlier.
        {"135ef0ca's, opened by 1f2f04ee", {of135ef0ca, of1f2f04ee}, line, true},
        // 0de2878f ran its date-moving steps before its rankings' steps, where 1f2f04ee had not recorded its own.
        {"135ef0ca's, opened by 0de2878f",
         {of135ef0ca,
          {{"divorces_dated_by_the_machine", "proposals_dated_by_the_machine", "gifts_dated_by_the_machine",
            "ranking_periods_paid_once", "ranking_scores_in_their_periods"}}},
         line,
         true,
         {},
         true},
        {"135ef0ca's, opened by 1f2f04ee and then by 0de2878f", {of135ef0ca, of1f2f04ee, moved}, line, true, unmoved},
        {"0de2878f's",
         {{{"ranking_results", "divorces_dated_by_the_machine", "gifts_dated_by_the_machine",
            "ranking_periods_paid_once", "ranking_scores_in_their_periods", "world_clock", "neighbours"}}},
         std::nullopt},
        // A start of this release reads the past before it, and runs what it owes; the next finds it run.
        {"135ef0ca's, opened by this release", {of135ef0ca, {{"ranking_periods_paid_once"}, "this"}}, kAllMachineDated},
        {"this release's", {{{"ranking_results", "ranking_periods_paid_once", "neighbours"}, "this"}}, std::nullopt},
        {"8771f929's",
         {{{"device_ages", "store_account_salt", "gifts_dated_by_the_machine", "ranking_results",
            "ranking_periods_paid_once", "ranking_scores_in_their_periods", "ranking_periods_paid_once_again"},
           "8771f929"}},
         std::nullopt},
        // 8771f929 ran the date-moving steps it found unrecorded, and owed the periods again where no date-moving step
        // was recorded.
        {"135ef0ca's, opened by 1f2f04ee and then by 8771f929",
         {of135ef0ca,
          of1f2f04ee,
          {{"store_account_salt", "divorces_dated_by_the_machine", "proposals_dated_by_the_machine",
            "gifts_dated_by_the_machine", "ranking_periods_paid_once_again"},
           "8771f929"}},
         line,
         true},
        // Recorded unrun by 0de2878f, and taken for run by 8771f929, and by b41a07f2 after it, which took any world
        // with a recorded start for one of its own.
        {"135ef0ca's, opened by 1f2f04ee, 0de2878f and 8771f929",
         {of135ef0ca, of1f2f04ee, moved, of8771f929},
         line,
         true,
         {"divorces_dated_by_the_machine", "proposals_dated_by_the_machine", "gifts_dated_by_the_machine",
          "ranking_periods_paid_once_again"}},
        {"135ef0ca's, opened by 1f2f04ee, 0de2878f, 8771f929 and b41a07f2",
         {of135ef0ca, of1f2f04ee, moved, of8771f929, {{"devices_left"}, "b41a07f2"}},
         line,
         true,
         {"divorces_dated_by_the_machine", "proposals_dated_by_the_machine", "gifts_dated_by_the_machine",
          "ranking_periods_paid_once_again"}},
        {"135ef0ca's, opened by 1f2f04ee, 0de2878f, 8771f929 and this release",
         {of135ef0ca, of1f2f04ee, moved, of8771f929, {{}, "this"}},
         line,
         true},
        {"135ef0ca's, opened by 0de2878f and then by 8771f929",
         {of135ef0ca,
          {{"divorces_dated_by_the_machine", "proposals_dated_by_the_machine", "gifts_dated_by_the_machine",
            "ranking_periods_paid_once", "ranking_scores_in_their_periods"}},
          of8771f929},
         line,
         true,
         {"ranking_periods_paid_once_again"},
         true},
        // b41a07f2 judged them again by the rule before this release's.
        {"135ef0ca's, opened by 0de2878f and then by b41a07f2",
         {of135ef0ca,
          {{"divorces_dated_by_the_machine", "proposals_dated_by_the_machine", "gifts_dated_by_the_machine",
            "ranking_periods_paid_once", "ranking_scores_in_their_periods"}},
          ofB41a07f2},
         line,
         true,
         {},
         true},
        // b41a07f2 ran what 0de2878f left unrun.
        {"135ef0ca's, opened by 1f2f04ee, 0de2878f and b41a07f2",
         {of135ef0ca, of1f2f04ee, moved, ofB41a07f2},
         line,
         true},
    };
    for (const History& history : histories) {
        SCOPED_TRACE(history.what);
        Database db({}, false);
        db.script("CREATE TABLE seeds (name TEXT PRIMARY KEY)");
        db.script(kWorldStartsTable);
        keepLine(db, line, line - 31 * kDay);
        for (const Start& start : history.starts) {
            const std::int64_t before = db.number("SELECT IFNULL(MAX(rowid), 0) FROM seeds");
            for (const char* step : start.steps) db.run("INSERT INTO seeds VALUES (?)", {step});
            if (!start.recordedBy) continue;
            if (start.recordedBy == std::string("this"))
                recordStart(db, line - 31 * kDay, line, "Asia/Taipei", before);
            else
                db.run("INSERT INTO world_starts (release, machine, world, zone) VALUES (?, ?, ?, 'Asia/Taipei')",
                       {start.recordedBy, line - 31 * kDay, line});
        }
        const WorldPast past = readWorldPast(db, afterPaidOnce);
        EXPECT_EQ(past.machineDatedTo, history.machineDatedTo);
        EXPECT_EQ(past.paidOnceByAnEarlierRule, history.paidOnceByAnEarlierRule);
        EXPECT_EQ(past.recordedUnrun, history.recordedUnrun);
        EXPECT_EQ(past.keptForNobody, history.keptForNobody);
    }
}

/// A world of 8771f929 or b41a07f2 gets the column that says what a start found, and its rows keep theirs.
TEST(WorldPast, AnEarlierReleasesStartsAreKept) {
    Database db({}, false);
    db.script(
        "CREATE TABLE world_starts (id INTEGER PRIMARY KEY, release TEXT NOT NULL, machine INTEGER NOT NULL, world "
        "INTEGER NOT NULL, zone TEXT NOT NULL)");
    db.script("CREATE TABLE seeds (name TEXT PRIMARY KEY)");
    db.script("CREATE TABLE settings (name TEXT PRIMARY KEY, value)");
    db.run("INSERT INTO world_starts (release, machine, world, zone) VALUES ('8771f929', 1, 2, 'Asia/Taipei')");
    keepStartsTable(db);
    keepStartsTable(db);
    recordStart(db, 3, 4, "Asia/Taipei", 7);
    EXPECT_EQ(db.rows("SELECT release, seeds_before FROM world_starts ORDER BY id").dump(),
              R"([{"release":"8771f929","seeds_before":null},{"release":")" + std::string(thisRelease()) +
                  R"(","seeds_before":7}])");
}

} // namespace
} // namespace grelo::server

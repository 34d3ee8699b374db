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

/// A divorce falls due at the moment the world reaches, and a gift lapses after it: moved onto the world's clock, the
/// moment that the machine's reads at `at` comes neither a second before the machine's clock reaches `at`, nor more
/// than a second after. With a gap of an odd number of seconds from where the world was found behind, halving rounded
/// down gave the moment a second before.
TEST(WorldPast, AMovedMomentFallsDueNoSoonerThanTheMachinesClockReachesIt) {
    const Time walked = 1'800'000'000, fromMachine = walked - 31 * kDay;
    for (const Time gap : {Time{1}, Time{2}, Time{3}, Time{kHour + 1}, Time{3 * kDay + 7}, Time{40 * kDay + 1}}) {
        SCOPED_TRACE(gap);
        Database db({}, false);
        keepLine(db, walked, fromMachine);
        const Time at = fromMachine + gap;
        const Time moved = whenTheMachineReads(db, fromMachine, at);
        EXPECT_LT(worldNow(db, at - 1), moved) << "due a second early";
        EXPECT_GE(worldNow(db, at + 1), moved) << "due more than a second late";
        // The one statement that a one-time step runs gives the same.
        const MachineLine line = *machineLine(db, fromMachine);
        const std::string sql = fmt::format("SELECT {}", whenTheMachineReadsSql(line, "at"));
        EXPECT_EQ(db.number(fmt::format("WITH m(at) AS (VALUES (?)) {} FROM m", sql).c_str(), {at}), moved);
    }
    Database db({}, false);
    keepLine(db, walked, fromMachine);
    EXPECT_EQ(whenTheMachineReads(db, fromMachine, fromMachine - kHour), fromMachine - kHour) << "long past";
}

/// The one-time steps as each release recorded them, in order; `starts` of this release on.
struct History {
    const char* what;
    std::vector<std::vector<const char*>> starts;
    bool recordedItself;
    std::optional<Time> machineDatedTo;
    /// The periods were owed once by an older rule than this release's.
    bool paidOnceByAnEarlierRule = false;
    /// Steps recorded that no start ran.
    std::set<std::string> recordedUnrun = {};
};

TEST(WorldPast, TheReleasesAreToldApartByTheOrderOfTheirSteps) {
    const std::vector<std::string> afterPaidOnce = {"ranking_scores_in_their_periods", "world_clock", "neighbours"};
    const Time line = 1'801'962'000;
    const History histories[] = {
        {"a new world", {}, false, std::nullopt},
        {"135ef0ca's", {{"ranking_published_twice", "world_clock", "neighbours"}}, false, kAllMachineDated},
        {"1f2f04ee's",
         {{"ranking_periods_paid_once", "ranking_scores_in_their_periods", "world_clock", "neighbours"}},
         false,
         std::nullopt},
        // 1f2f04ee records its step whatever the world holds: the world's own are earlier.
        {"135ef0ca's, opened by 1f2f04ee",
         {{"ranking_published_twice", "world_clock", "neighbours"},
          {"ranking_periods_paid_once", "ranking_scores_in_their_periods"}},
         false,
         line,
         true},
        // 0de2878f ran its date-moving steps before its rankings' steps, where 1f2f04ee had not recorded its own.
        {"135ef0ca's, opened by 0de2878f",
         {{"ranking_published_twice", "world_clock", "neighbours"},
          {"divorces_dated_by_the_machine", "proposals_dated_by_the_machine", "gifts_dated_by_the_machine",
           "ranking_periods_paid_once", "ranking_scores_in_their_periods"}},
         false,
         line,
         true},
        {"135ef0ca's, opened by 1f2f04ee and then by 0de2878f",
         {{"ranking_published_twice", "world_clock", "neighbours"},
          {"ranking_periods_paid_once", "ranking_scores_in_their_periods"},
          {"divorces_dated_by_the_machine", "proposals_dated_by_the_machine", "gifts_dated_by_the_machine"}},
         false,
         line,
         true,
         {"divorces_dated_by_the_machine", "proposals_dated_by_the_machine", "gifts_dated_by_the_machine"}},
        {"0de2878f's",
         {{"divorces_dated_by_the_machine", "gifts_dated_by_the_machine", "ranking_periods_paid_once",
           "ranking_scores_in_their_periods", "world_clock", "neighbours"}},
         false,
         std::nullopt},
        {"135ef0ca's, opened by this release",
         {{"ranking_published_twice", "world_clock", "neighbours"}, {"ranking_periods_paid_once"}},
         true,
         std::nullopt},
    };
    for (const History& history : histories) {
        SCOPED_TRACE(history.what);
        Database db({}, false);
        db.script("CREATE TABLE seeds (name TEXT PRIMARY KEY)");
        db.script(kWorldStartsTable);
        keepLine(db, line, line - 31 * kDay);
        for (const auto& start : history.starts)
            for (const char* step : start) db.run("INSERT INTO seeds VALUES (?)", {step});
        if (history.recordedItself) recordStart(db, line - 31 * kDay, line, "Asia/Taipei");
        const WorldPast past = readWorldPast(db, afterPaidOnce);
        EXPECT_EQ(past.machineDatedTo, history.machineDatedTo);
        EXPECT_EQ(past.paidOnceByAnEarlierRule, history.paidOnceByAnEarlierRule);
        EXPECT_EQ(past.recordedUnrun, history.recordedUnrun);
    }
}

} // namespace
} // namespace grelo::server

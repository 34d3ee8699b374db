#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>

#include <gmock/gmock.h>

#include "localserver/core/calendar.h"
#include "localserver/core/database.h"
#include "localserver/machine_zone.h"
#include "localserver/server_fixture.h"

// The world counts its days in its own zone: a change of summer time moves no period and no daily limit, and a
// restart under another TZ pays nothing again and skips nothing.
namespace grelo::server {
namespace {

/// A local moment, `days` after the date, in the machine's zone.
std::int64_t at(int year, int month, int day, int days, int hour, int minute) {
    std::tm parts{.tm_min = minute,
                  .tm_hour = hour,
                  .tm_mday = day + days,
                  .tm_mon = month - 1,
                  .tm_year = year - 1900,
                  .tm_isdst = -1};
    return std::mktime(&parts);
}

/// "yyyy-MM-dd HH:mm:ss" in the machine's zone.
std::string text(std::int64_t time) {
    const std::time_t seconds = time;
    std::tm local{};
    localtime_r(&seconds, &local);
    char out[32];
    std::strftime(out, sizeof out, "%Y-%m-%d %H:%M:%S", &local);
    return out;
}

struct Week {
    std::string start;
    std::string end;
    bool operator==(const Week&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Week& week) {
        return out << week.start << " to " << week.end;
    }
};

/// The running week of the weekly harvest ranking, as the list shows it.
Week harvestWeek(Device& device) {
    const Json row = rowWith(device.send("ranking.list").at("regular"), "id", 11);
    return {row.at("st_dttm"), row.at("ed_dttm")};
}

/// The ends under which the player is paid on opening a standing ranking's result, the weekly harvest ranking's by
/// default, until nothing more is owed.
std::vector<std::string> paidEnds(Device& device, const char* ranking = "11") {
    std::vector<std::string> ends;
    for (int open = 0; open < 12; ++open) {
        const Json reply = device.send("ranking.result", {{"rid", ranking}, {"invit", "126"}});
        if (reply.at("receive") != 1) break;
        ends.push_back(reply.at("ranking").at("ed_dttm"));
    }
    return ends;
}

void harvest(OpenWorld& world) {
    world.server.control().set("cell", {"5", "ripe", "1"});
    ASSERT_EQ(world.device.send("farm.harvest", {{"farm", "0"}, {"field", "5"}}).at("res_code"), 0);
}

/// Product 62 sells three a day.
int buyableToday(Device& device) {
    return rowWith(device.send("shop.get_product").at("products"), "id", 62).at("buyable");
}

void buy(Device& device, int count) {
    ASSERT_EQ(device.send("shop.buy", {{"id", "62"}, {"qty", std::to_string(count)}}).at("res_code"), 0);
}

/// A world made under a zone with summer time is played across a change, on a Sunday, and then restarted under two
/// other zones: the week of the change is one week paid once, a daily limit turns at each local midnight, and after
/// each restart the replies keep the world's times, nothing is paid again and the next week is paid once.
TEST(WorldZone, SummerTimeAndARestartUnderAnotherZoneMoveNoPeriodAndNoDailyLimit) {
    struct Change {
        const char* zone;
        int year, month, sunday;
        const char* restarts[2];
    };
    const Change changes[] = {{"Europe/Berlin", 2026, 3, 29, {"Asia/Taipei", "America/New_York"}},
                              {"Europe/Berlin", 2026, 10, 25, {"Asia/Taipei", "America/New_York"}},
                              {"America/New_York", 2026, 3, 8, {"Asia/Taipei", "Europe/Berlin"}},
                              {"America/New_York", 2026, 11, 1, {"Europe/Berlin", "Asia/Taipei"}}};
    for (const Change& change : changes) {
        SCOPED_TRACE(fmt::format("{} {}-{}-{}", change.zone, change.year, change.month, change.sunday));
        std::optional<MachineZone> machine(change.zone);
        const auto local = [&](int days, int hour, int minute = 0) {
            return at(change.year, change.month, change.sunday, days, hour, minute);
        };
        const Week ofChange{text(local(-6, 0)), text(local(1, 0) - 1)};
        const Week after{text(local(1, 0)), text(local(8, 0) - 1)};
        const Week next{text(local(8, 0)), text(local(15, 0) - 1)};
        const std::int64_t friday = local(-2, 10), saturday = local(-1, 23, 30), sunday = local(0, 0, 30),
                           sundayNight = local(0, 23, 30), monday = local(1, 0, 30), wednesday = local(3, 10),
                           nextMonday = local(8, 0, 30);
        ASSERT_NE(local(1, 0) - local(0, 0), kDay) << "a day of 23 or 25 hours";

        SavedWorld saved(fmt::format("zone-{}-{}", change.month, change.sunday));
        saved.options.time = friday;
        {
            LocalServer server(saved.options);
            saved.uuid = server.control().preparePlayer("farmer");
        }
        OpenWorld world(saved);
        Device& device = world.device;
        world.server.control().set("hold", {"money", "100000"});
        paidEnds(device); // the week before, in which the prepared player farmed
        EXPECT_EQ(harvestWeek(device), ofChange);
        harvest(world);

        world.server.control().setTime(saturday);
        buy(device, 3);
        world.server.control().setTime(sunday);
        EXPECT_EQ(buyableToday(device), 3) << "a new day";
        buy(device, 1);
        world.server.control().setTime(sundayNight);
        EXPECT_EQ(buyableToday(device), 2) << "the same day, whose midnight had the other offset";
        EXPECT_EQ(harvestWeek(device), ofChange);

        world.server.control().setTime(monday);
        EXPECT_EQ(buyableToday(device), 3);
        EXPECT_EQ(harvestWeek(device), after);
        EXPECT_EQ(paidEnds(device), std::vector{ofChange.end}) << "the week of the change, once";
        harvest(world);
        world.server.control().setTime(wednesday);
        EXPECT_EQ(paidEnds(device), std::vector<std::string>{});
        buy(device, 2);

        saved.options.time = wednesday + 60;
        for (const char* other : change.restarts) {
            SCOPED_TRACE(other);
            machine.emplace(other);
            OpenWorld again(saved);
            EXPECT_EQ(harvestWeek(again.device), after) << "in the world's zone";
            EXPECT_EQ(paidEnds(again.device), std::vector<std::string>{});
            EXPECT_EQ(buyableToday(again.device), 1) << "the day's limit";
            saved.options.time = *saved.options.time + 60;
        }
        saved.options.time = nextMonday;
        OpenWorld later(saved);
        EXPECT_EQ(harvestWeek(later.device), next);
        EXPECT_EQ(paidEnds(later.device), std::vector{after.end}) << "the week after, once";
        machine.reset();
    }
}

/// A world saved before it kept a zone takes the machine's, and its periods published then, known by their ends in
/// the offset of their day, are not published or paid again.
TEST(WorldZone, AWorldSavedBeforeItKeptAZoneKeepsItsPublishedPeriods) {
    const MachineZone machine("Europe/Berlin");
    SavedWorld saved("zone-older-world");
    // The Monday after summer time began.
    saved.options.time = at(2026, 3, 30, 0, 10, 0);
    {
        LocalServer server(saved.options);
        saved.uuid = server.control().preparePlayer("farmer");
        Device device(server.port());
        device.uuid = saved.uuid;
        device.login();
        ASSERT_EQ(paidEnds(device).size(), 1u) << "the week in which summer time began";
    }
    {
        // As an older world kept it: no zone, and the end counted an hour off, in the offset of the week's first day.
        Database db(saved.file);
        db.run("DELETE FROM settings WHERE name = 'time_zone'");
        db.run("DELETE FROM seeds WHERE name = 'ranking_published_spans'");
        for (const char* table : {"ranking_published", "ranking_results"})
            db.run(fmt::format("UPDATE {} SET ed = ed + 3600 WHERE ed = ?", table).c_str(),
                   {at(2026, 3, 30, 0, 0, 0) - 1});
        db.run("UPDATE ranking_published SET first_day = NULL, last_day = NULL");
    }
    saved.options.time = *saved.options.time + 3600;
    OpenWorld world(saved);
    EXPECT_EQ(paidEnds(world.device), std::vector<std::string>{});
    const Json result = world.device.send("ranking.result", {{"rid", "11"}});
    EXPECT_EQ(result.at("receive"), 2) << "its own result, received";
    EXPECT_EQ(Database(saved.file).row("SELECT value FROM settings WHERE name = 'time_zone'").at("value"),
              "Europe/Berlin");
}

/// A new world may be told its zone; one that keeps a zone keeps it, and a name that no zone has is refused.
TEST(WorldZone, TheOptionsNameTheZoneOfANewWorld) {
    const MachineZone machine("Europe/Berlin");
    SavedWorld saved("zone-named");
    saved.options.timeZone = "Asia/Taipei";
    {
        LocalServer server(saved.options);
        saved.uuid = server.control().preparePlayer("farmer");
    }
    saved.options.timeZone.clear();
    Week week;
    {
        OpenWorld world(saved);
        week = harvestWeek(world.device);
    }
    {
        const MachineZone taipei("Asia/Taipei");
        std::tm parts{};
        strptime(week.start.c_str(), "%Y-%m-%d %H:%M:%S", &parts);
        parts.tm_isdst = -1;
        const std::time_t start = std::mktime(&parts);
        std::tm back{};
        localtime_r(&start, &back);
        EXPECT_EQ(back.tm_wday, 1) << week.start << " is a Monday in Taipei";
        EXPECT_EQ(back.tm_hour, 0) << week.start;
    }
    for (const char* other : {"Europe/Berlin", "Nowhere/Atlantis"}) {
        saved.options.timeZone = other;
        EXPECT_THROW(LocalServer{saved.options}, std::runtime_error) << other;
    }
    saved.options.timeZone = "Asia/Taipei";
    OpenWorld same(saved);
    EXPECT_EQ(harvestWeek(same.device), week);
}

/// As the last release left a world: no zone kept, and its published periods known by their ends alone.
void toLastReleasesSchema(const std::filesystem::path& file) {
    Database db(file);
    db.run("DELETE FROM settings WHERE name = 'time_zone'");
    db.run(
        "DELETE FROM seeds WHERE name IN ('ranking_published_spans', 'ranking_periods_paid_once', "
        "'ranking_scores_in_their_periods')");
    db.script(
        "DROP INDEX ranking_published_by_ranking_special_first_day;"
        "ALTER TABLE ranking_published DROP COLUMN first_day;"
        "ALTER TABLE ranking_published DROP COLUMN last_day");
}

std::int64_t moneyOf(Device& device) {
    return device.send("user.return").at("user_param").at("money");
}

/// The player's own score in the running period of a standing ranking.
std::int64_t ownScore(Device& device, const char* ranking) {
    const Json rows = device.send("ranking.ranking", {{"rid", ranking}, {"disp", "0"}}).at("result");
    return rowWith(rows, "user_id", 1001).value("score", std::int64_t{0});
}

bool hasFirstDays(const std::filesystem::path& file) {
    const char* sql = "SELECT COUNT(*) FROM pragma_table_info('ranking_published') WHERE name = 'first_day'";
    return Database(file).number(sql) > 0;
}

/// A world that the last release kept in Taipei, first opened by this one where the machine or --time-zone names a
/// zone 13 or 8 hours away: the start is refused with the zone to name, and changes nothing; named, the world opens
/// in its own days, pays nothing again, and keeps the running week's scores, which it pays once at the week's end.
TEST(WorldZone, AnOlderWorldOpenedInAnotherZoneIsRefusedUntilItsOwnIsNamed) {
    SavedWorld saved("zone-moved");
    Week week;
    std::int64_t money = 0, score = 0;
    {
        const MachineZone taipei("Asia/Taipei");
        // The Monday after the couples' four weeks to 20 December.
        saved.options.time = at(2026, 12, 21, 0, 10, 0);
        {
            LocalServer server(saved.options);
            saved.uuid = server.control().preparePlayer("married");
        }
        OpenWorld world(saved);
        ASSERT_FALSE(paidEnds(world.device, "13").empty()) << "the couples' period to 20 December";
        for (const char* ranking : {"11", "12"}) paidEnds(world.device, ranking);
        harvest(world);
        money = moneyOf(world.device);
        score = ownScore(world.device, "11");
        week = harvestWeek(world.device);
        ASSERT_GT(score, 0);
    }
    toLastReleasesSchema(saved.file);
    saved.options.time = *saved.options.time + 2 * kDay;

    struct Move {
        const char* machine;
        const char* option;
    };
    for (const Move move : {Move{"America/New_York", ""}, Move{"UTC", ""}, Move{"Europe/Berlin", "America/New_York"},
                            Move{"Asia/Taipei", "UTC"}}) {
        SCOPED_TRACE(fmt::format("{} {}", move.machine, move.option));
        const MachineZone machine(move.machine);
        saved.options.timeZone = move.option;
        try {
            LocalServer server(saved.options);
            ADD_FAILURE() << "started";
        } catch (const std::runtime_error& refused) {
            EXPECT_THAT(refused.what(), testing::HasSubstr("Asia/Taipei"));
            EXPECT_THAT(refused.what(), testing::HasSubstr("--time-zone"));
            EXPECT_THAT(refused.what(), testing::HasSubstr("UTC+08:00"));
        }
        EXPECT_FALSE(hasFirstDays(saved.file)) << "nothing changed";
        EXPECT_TRUE(Database(saved.file).row("SELECT value FROM settings WHERE name = 'time_zone'").is_null());
    }

    const MachineZone machine("America/New_York");
    saved.options.timeZone = "Asia/Taipei";
    OpenWorld world(saved);
    for (const char* ranking : {"11", "12", "13"})
        EXPECT_EQ(paidEnds(world.device, ranking), std::vector<std::string>{});
    EXPECT_EQ(moneyOf(world.device), money) << "nothing paid again";
    EXPECT_EQ(harvestWeek(world.device), week);
    EXPECT_EQ(ownScore(world.device, "11"), score) << "the running week's scores";
    world.server.control().setTime(*saved.options.time + 5 * kDay);
    EXPECT_EQ(paidEnds(world.device, "11"), std::vector<std::string>{"2026-12-27 23:59:59"}) << "the week, once";
    EXPECT_EQ(world.device.send("ranking.result", {{"rid", "11"}}).at("result").at("score"), score);
}

/// A world lived in Apia (UTC+13) has its midnights at the moments of Pago Pago's (UTC−11), a day apart: opened
/// there, its first start is refused, naming Apia; named, the world pays nothing again.
TEST(WorldZone, AZoneADayAwayIsRefused) {
    SavedWorld saved("zone-day-away");
    std::int64_t money = 0;
    {
        const MachineZone apia("Pacific/Apia");
        saved.options.time = at(2026, 12, 21, 0, 10, 0);
        {
            LocalServer server(saved.options);
            saved.uuid = server.control().preparePlayer("married");
        }
        OpenWorld world(saved);
        ASSERT_FALSE(paidEnds(world.device, "13").empty()) << "the couples' period to 20 December";
        for (const char* ranking : {"11", "12"}) paidEnds(world.device, ranking);
        money = moneyOf(world.device);
    }
    toLastReleasesSchema(saved.file);
    saved.options.time = *saved.options.time + kDay;
    {
        const MachineZone machine("Pacific/Pago_Pago");
        try {
            LocalServer server(saved.options);
            ADD_FAILURE() << "started";
        } catch (const std::runtime_error& refused) {
            EXPECT_THAT(refused.what(), testing::HasSubstr("Pacific/Apia"));
            EXPECT_THAT(refused.what(), testing::HasSubstr("UTC+13:00"));
        }
        EXPECT_FALSE(hasFirstDays(saved.file)) << "nothing changed";
        saved.options.timeZone = "Pacific/Apia";
        OpenWorld world(saved);
        for (const char* ranking : {"11", "12", "13"})
            EXPECT_EQ(paidEnds(world.device, ranking), std::vector<std::string>{}) << ranking;
        EXPECT_EQ(moneyOf(world.device), money) << "nothing paid again";
    }
}

} // namespace
} // namespace grelo::server

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <ostream>

#include <gmock/gmock.h>

#include "localserver/core/calendar.h"
#include "localserver/core/database.h"
#include "localserver/core/own_days.h"
#include "localserver/machine_zone.h"
#include "localserver/older_worlds.h"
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

/// A world that an older release wrote: its players' devices, logged in to the server.
std::map<int, Device> devicesOf(const Unpacked& world, const LocalServer& server) {
    std::map<int, Device> devices;
    for (const auto& [user, uuid] : world.uuids) {
        Device& device = devices.try_emplace(user, server.port()).first->second;
        device.uuid = uuid;
        EXPECT_EQ(device.login().at("res_code"), 0) << user;
    }
    return devices;
}

/// Every standing ranking's results that each player is paid on opening them, until nothing more is owed.
std::vector<Payment> openAll(std::map<int, Device>& devices, const Zone& zone) {
    std::vector<Payment> paid;
    for (auto& [user, device] : devices) {
        for (const char* ranking : {"11", "12", "13"}) {
            for (int open = 0; open < 12; ++open) {
                const Json reply = device.send("ranking.result", {{"rid", ranking}, {"invit", "126"}});
                if (reply.at("receive") != 1) break;
                const std::string start = reply.at("ranking").at("st_dttm"), end = reply.at("ranking").at("ed_dttm");
                paid.push_back({user, std::stoi(ranking), momentOf(zone, start), momentOf(zone, end),
                                fmt::format("{} {}: {} - {}", user, ranking, start, end), true});
            }
        }
    }
    return paid;
}

/// The payments of this server for more than half a period that the older release had already paid the player.
std::vector<std::string> paidAgain(const Unpacked& world, const std::vector<Payment>& today) {
    std::vector<std::string> again;
    for (const Payment& paid : today)
        for (const Payment& before : world.payments)
            if (before.user == paid.user && before.ranking == paid.ranking &&
                overlap(paid.start, paid.end, before.start, before.end) * 2 > paid.end - paid.start)
                again.push_back(paid.text + ", paid " + before.text);
    return again;
}

/// What the older release owed and had not paid when it handed the world over.
std::vector<Payment> owedBy(const Unpacked& world) {
    std::vector<Payment> owed;
    for (const Json& row :
         Database(world.saved.file)
             .rows("SELECT user, ranking, st, ed FROM ranking_prizes WHERE special = 0 AND user >= 1001"))
        owed.push_back({row.at("user"), row.at("ranking"), row.at("st"), row.at("ed"), "", false});
    return owed;
}

/// The payments of this server for no prize that the older release owed.
std::vector<std::string> notOwed(const std::vector<Payment>& owed, const std::vector<Payment>& today) {
    std::vector<std::string> extra;
    for (const Payment& paid : today) {
        if (std::ranges::none_of(owed, [&](const Payment& prize) {
                return prize.user == paid.user && prize.ranking == paid.ranking &&
                       overlap(paid.start, paid.end, prize.start, prize.end) * 2 > paid.end - paid.start;
            }))
            extra.push_back(paid.text);
    }
    return extra;
}

/// This server pays nothing that the older release had paid already, and nothing that it did not owe.
void expectPaidAsOwed(const Unpacked& world, const std::vector<Payment>& owed, const std::vector<Payment>& today) {
    EXPECT_THAT(paidAgain(world, today), testing::IsEmpty());
    EXPECT_THAT(notOwed(owed, today), testing::IsEmpty());
}

std::string zoneKept(const std::filesystem::path& file) {
    const Json row = Database(file).row("SELECT value FROM settings WHERE name = 'time_zone'");
    return row.is_null() ? "" : row.at("value").get<std::string>();
}

/// What a first start must not change where it refuses: the seeds run, the zone kept, and the published periods'
/// first days, which an older release did not keep.
std::string keptByTheWorld(const std::filesystem::path& file) {
    Database db(file);
    return db.rows("SELECT name FROM seeds ORDER BY name").dump() + zoneKept(file) +
           std::to_string(db.number("SELECT COUNT(*) FROM pragma_table_info('ranking_published') WHERE name = "
                                    "'first_day'"));
}

/// The refusal of the world's first start, or "" where it started.
std::string refusal(const ServerOptions& options) {
    try {
        LocalServer server(options);
    } catch (const std::runtime_error& refused) {
        return refused.what();
    }
    return "";
}

/// Worlds that 8f66dc85 kept, without a zone, across a change of summer time, which published the week of the change
/// twice, its end an hour off: opened in the zone they were lived in, they keep it, pay nothing again and show the
/// player who had opened the week's result as received.
TEST(WorldZone, AWorldSavedBeforeItKeptAZoneKeepsItsPublishedPeriods) {
    for (const char* name : {"summer-london-2027-03-28", "summer-new-york-2026-11-01", "summer-sydney-2027-04-04"}) {
        SCOPED_TRACE(name);
        const Fixture fixture = fixtureNamed(name);
        Unpacked world(fixture);
        ASSERT_EQ(zoneKept(world.saved.file), "");
        ASSERT_GT(Database(world.saved.file)
                      .number("SELECT COUNT(*) FROM ranking_published AS p WHERE ranking = 11 AND special = 0 AND "
                              "EXISTS (SELECT 1 FROM ranking_published WHERE ranking = 11 AND special = 0 AND "
                              "ed = p.ed + 3600)"),
                  0)
            << "a week published twice, an hour apart";
        const std::vector<Payment> owed = owedBy(world);
        const MachineZone machine(fixture.zone);
        world.saved.options.time = fixture.opened;
        LocalServer server(world.saved.options);
        auto devices = devicesOf(world, server);
        const std::vector<Payment> today = openAll(devices, *Zone::named(fixture.zone));
        expectPaidAsOwed(world, owed, today);
        // 1005 opened the week of the change the day after it.
        EXPECT_EQ(devices.at(1005).send("ranking.result", {{"rid", "11"}}).at("receive"), 2)
            << "its own result, received";
        EXPECT_EQ(zoneKept(world.saved.file), fixture.zone);
    }
}

/// Such a world, opened while the machine's clock reads before the change to summer time that the world lived
/// through: the world was walked up to the last moment its release wrote, and its zone is judged there. It keeps the
/// zone it was lived in and pays as owed.
TEST(WorldZone, AWorldSavedBeforeItKeptAClockIsJudgedAtItsOwnMomentWhileTheMachineIsBehind) {
    const Fixture fixture = fixtureNamed("summer-london-2027-03-28");
    for (const Time behind : {33 * kHour, 5 * kDay}) {
        SCOPED_TRACE(fmt::format("{} hours behind", behind / kHour));
        Unpacked world(fixture);
        const Time last = lastWritten(world);
        ASSERT_NE(Zone::named(fixture.zone)->offsetAt(last), Zone::named(fixture.zone)->offsetAt(last - behind))
            << "the machine reads before the change";
        const std::vector<Payment> owed = owedBy(world);
        const MachineZone machine(fixture.zone);
        world.saved.options.time = last - behind;
        std::optional<LocalServer> server;
        try {
            server.emplace(world.saved.options);
        } catch (const std::runtime_error& refused) {
            FAIL() << "refused in its own zone: " << refused.what();
        }
        auto devices = devicesOf(world, *server);
        expectPaidAsOwed(world, owed, openAll(devices, *Zone::named(fixture.zone)));
        EXPECT_EQ(zoneKept(world.saved.file), fixture.zone);
    }
}

std::int64_t moneyOf(Device& device) {
    return device.send("user.return").at("user_param").at("money");
}

/// A world that 8f66dc85 kept in Taipei, first opened by this server where the machine or --time-zone names a zone 13
/// or 8 hours away: the start is refused with the zone to name, and changes nothing; named, the world opens in its own
/// days, pays nothing again, and keeps the running week's scores, which it pays once at the week's end.
TEST(WorldZone, AnOlderWorldOpenedInAnotherZoneIsRefusedUntilItsOwnIsNamed) {
    const Fixture fixture = fixtureNamed("taipei");
    Unpacked world(fixture);
    world.saved.options.time = fixture.opened;
    const std::string before = keptByTheWorld(world.saved.file);
    const std::vector<Payment> owed = owedBy(world);
    ASSERT_THAT(before, testing::EndsWith("0")) << "no first days";

    struct Move {
        const char* machine;
        const char* option;
    };
    for (const Move move : {Move{"America/New_York", ""}, Move{"UTC", ""}, Move{"Europe/Berlin", "America/New_York"},
                            Move{"Asia/Taipei", "UTC"}}) {
        SCOPED_TRACE(fmt::format("{} {}", move.machine, move.option));
        const MachineZone machine(move.machine);
        world.saved.options.timeZone = move.option;
        const std::string refused = refusal(world.saved.options);
        EXPECT_THAT(refused, testing::HasSubstr("Asia/Taipei"));
        EXPECT_THAT(refused, testing::HasSubstr("--time-zone"));
        EXPECT_THAT(refused, testing::HasSubstr("UTC+08:00"));
        EXPECT_EQ(keptByTheWorld(world.saved.file), before) << "nothing changed";
    }

    const MachineZone machine("America/New_York");
    world.saved.options.timeZone = "Asia/Taipei";
    LocalServer server(world.saved.options);
    auto devices = devicesOf(world, server);
    // The running week, from Monday 15 March, as 8f66dc85 kept its harvests.
    std::map<int, std::int64_t> money, score;
    {
        Database db(world.saved.file);
        for (auto& [user, device] : devices) {
            money[user] = moneyOf(device);
            score[user] = db.number(
                "SELECT IFNULL(SUM(score), 0) FROM ranking_scores WHERE ranking = 11 AND entrant = ? AND period = ?",
                {user, momentOf(*Zone::named("Asia/Taipei"), "2027-03-15 00:00:00")});
        }
    }
    ASSERT_GT(score.at(1006), 0);
    const std::vector<Payment> today = openAll(devices, *Zone::named("Asia/Taipei"));
    expectPaidAsOwed(world, owed, today);
    for (auto& [user, device] : devices) {
        SCOPED_TRACE(user);
        const Json week = rowWith(device.send("ranking.list").at("regular"), "id", 11);
        EXPECT_EQ(week.at("st_dttm"), "2027-03-15 00:00:00");
        EXPECT_EQ(week.at("ed_dttm"), "2027-03-21 23:59:59");
        EXPECT_EQ(ownScore(device, user, "11"), score.at(user)) << "the running week's scores";
        if (std::ranges::none_of(today, [&](const Payment& paid) { return paid.user == user; }))
            EXPECT_EQ(moneyOf(device), money.at(user)) << "nothing paid";
    }
    server.control().setTime(fixture.opened + 5 * kDay);
    EXPECT_EQ(paidEnds(devices.at(1006), "11"), std::vector<std::string>{"2027-03-21 23:59:59"}) << "the week, once";
    EXPECT_EQ(devices.at(1006).send("ranking.result", {{"rid", "11"}}).at("result").at("score"), score.at(1006));
}

/// Apia (UTC+13) and Pago Pago (UTC−11) have their midnights at the same moments, a day apart: a world 8f66dc85 lived
/// in one, opened in the other, is refused, naming its own; named, it pays nothing again.
TEST(WorldZone, AZoneADayAwayIsRefused) {
    struct Case {
        const char* fixture;
        const char* machine;
        const char* offset;
    };
    for (const Case one :
         {Case{"apia", "Pacific/Pago_Pago", "UTC+13:00"}, Case{"pago-pago", "Pacific/Apia", "UTC-11:00"}}) {
        SCOPED_TRACE(one.fixture);
        const Fixture fixture = fixtureNamed(one.fixture);
        Unpacked world(fixture);
        world.saved.options.time = fixture.opened;
        const std::string before = keptByTheWorld(world.saved.file);
        const std::vector<Payment> owed = owedBy(world);
        const MachineZone machine(one.machine);
        const std::string refused = refusal(world.saved.options);
        ASSERT_THAT(refused, testing::HasSubstr("--time-zone"));
        EXPECT_THAT(refused, testing::HasSubstr(one.offset));
        // The machine's zone is named as the one that counts other midnights; the advice names the world's alone.
        const std::string advice = refused.substr(refused.rfind("--time-zone"));
        EXPECT_THAT(advice, testing::HasSubstr(fixture.zone));
        EXPECT_THAT(advice, testing::Not(testing::HasSubstr(one.machine)));
        EXPECT_EQ(keptByTheWorld(world.saved.file), before) << "nothing changed";

        world.saved.options.timeZone = fixture.zone;
        LocalServer server(world.saved.options);
        auto devices = devicesOf(world, server);
        const std::vector<Payment> today = openAll(devices, *Zone::named(fixture.zone));
        expectPaidAsOwed(world, owed, today);
        EXPECT_EQ(zoneKept(world.saved.file), fixture.zone);
    }
}

/// The longest local day around a moment, by which a world on days of its own tells a new right day: one more hour
/// where summer time ends, half an hour on Lord Howe, none where the zone keeps its offset, whatever the season of the
/// moment. Before, four samples of the year mostly missed the day of the change.
TEST(WorldZone, TheLongestDayIsTheOneWhereTheClocksGoBack) {
    const struct {
        const char* zone;
        Time longest;
    } zones[] = {{"UTC", kDay},
                 {"Asia/Kolkata", kDay},
                 {"Asia/Taipei", kDay},
                 {"Europe/Berlin", kDay + kHour},
                 {"America/New_York", kDay + kHour},
                 {"Australia/Lord_Howe", kDay + kHour / 2},
                 {"Pacific/Chatham", kDay + kHour}};
    for (const auto& [name, longest] : zones) {
        SCOPED_TRACE(name);
        const Zone zone = *Zone::named(name);
        const ZoneScope scope(zone);
        // 1 September 2026, in winter and in summer, and on the day the clocks go back in Berlin and New York.
        for (const Time at : {Time{1'788'220'800}, Time{1'800'000'000}, Time{1'792'882'800}, Time{1'793'512'800}})
            EXPECT_EQ(longestDayAround(at), longest) << at;
    }
}

} // namespace
} // namespace grelo::server

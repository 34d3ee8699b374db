#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>

#include "localserver/core/calendar.h"
#include "localserver/core/database.h"
#include "localserver/server_fixture.h"

// The world counts its days in its own zone: a change of summer time moves no period and no daily limit, and a
// restart under another TZ pays nothing again and skips nothing.
namespace grelo::server {
namespace {

/// The machine's zone, as a server started while it lives finds it.
class MachineZone {
public:
    explicit MachineZone(const char* zone) {
        if (const char* was = std::getenv("TZ")) previous_ = was;
        setenv("TZ", zone, 1);
        tzset();
    }
    MachineZone(const MachineZone&) = delete;
    MachineZone& operator=(const MachineZone&) = delete;
    ~MachineZone() {
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> previous_;
};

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

/// The ends under which the player is paid on opening the weekly harvest ranking until nothing more is owed.
std::vector<std::string> paidEnds(Device& device) {
    std::vector<std::string> ends;
    for (int open = 0; open < 12; ++open) {
        const Json reply = device.send("ranking.result", {{"rid", "11"}, {"invit", "126"}});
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
        db.run("DELETE FROM seeds WHERE name = 'ranking_published_days'");
        for (const char* table : {"ranking_published", "ranking_results"})
            db.run(fmt::format("UPDATE {} SET ed = ed + 3600 WHERE ed = ?", table).c_str(),
                   {at(2026, 3, 30, 0, 0, 0) - 1});
        db.run("UPDATE ranking_published SET first_day = NULL");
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

} // namespace
} // namespace grelo::server

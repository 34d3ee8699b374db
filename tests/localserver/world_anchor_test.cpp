#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "localserver/core/calendar.h"
#include "localserver/core/database.h"
#include "localserver/core/world_time.h"
#include "localserver/machine_clock_file.h"
#include "localserver/server_fixture.h"
#include "localserver/server_process.h"
#include "localserver/town.h"

// A new world first started on a clock gone wrong told nobody anything true before its first trusted reading: there,
// what was done in it lands where it truly happened, and its periods are the right clock's that the spell's truly fell
// in; the world walks on from where the spell's last moment truly fell.
namespace grelo::server {
namespace {

constexpr Time kDeadBattery = 86'400;

/// Columns whose moments of the spell before the anchoring stay as they are, and why.
const std::map<std::string, std::string> kLeft = {
    {"command_keys.reply", "a kept reply is sent again as it was told"},
    {"world_starts.machine", "the machine's readings, not the world's moments"},
    {"world_starts.world", "the world's own moment at each start, where a later set-right reads its own days began"},
};
/// Settings that hold a moment of the spell and are left.
const std::map<std::string, std::string> kLeftSettings = {
    {"world_machine_from",
     "a reading of the machine's clock (or the world's, where it was not trusted), by which "
     "receipts the machine dated are judged"},
    {"world_machine_last_read", "the machine's last reading"},
    {"world_set_right_floor", "the least a right clock reads, on the machine's clock"},
    {"world_doubt_floor", "the least a right clock reads, on the machine's clock"},
};

/// A world begun on a dead battery, played by three prepared players over three days of its steady clock, then
/// opened with the clock right.
/// Where the world counts its days, unless a test names another: UTC+8, with no summer time.
constexpr const char* kZone = "Asia/Taipei";

/// Where a world begun on a clock gone wrong begins: the release's date, 1 January 2025, 00:00 UTC.
constexpr Time kBegun = 1'735'689'600;

struct DeadBatteryWorld {
    DeadBatteryWorld() : saved("anchor") {
        options = saved.options;
        options.time = kDeadBattery;
        options.steadySeconds = 1000;
        options.timeZone = kZone;
        // Made on the first day of 2025, where the world begins, two years before the right clock.
        options.releasedOn = kBegun;
        real = std::max(*saved.options.time, releasedOn()) + kHour;
    }

    SavedWorld saved;
    ServerOptions options;
    Time real = 0;
};

/// Unix seconds of a reply's "yyyy-MM-dd HH:mm:ss", which the world writes in its zone.
Time timeIn(const std::string& text, const std::string& zone = kZone) {
    std::tm parts{};
    std::istringstream(text) >> std::get_time(&parts, "%Y-%m-%d %H:%M:%S");
    const Time asUtc = timegm(&parts);
    const std::optional<Zone> named = Zone::named(zone);
    return asUtc - named->offsetAt(asUtc - named->offsetAt(asUtc));
}

/// Sends, whatever it answers: what the scan wants is the rows.
void any(Device& device, const std::string& api, Fields fields = {}) {
    device.send(api, std::move(fields));
}

/// The columns that count periods of days from a fixed day: the days of a row's period, as an expression of the row.
const std::map<std::string, std::string> kPeriodsOfDays = {
    {"coop_scores.period", "14"},
    // Each sweepstakes' rounds, as its catalogue gives them.
    {"sweep_entries.round", "CASE sweep WHEN 1 THEN 3 ELSE 7 END"},
};

/// Every integer of the world's tables that looks like a moment of [`from`, `to`], or a day of it in a column that
/// counts days (or periods of days), and every text that holds one, by table and column, as "table.column".
std::map<std::string, std::string> columnsDating(Database& db, Time from, Time to) {
    std::map<std::string, std::string> found;
    const Time firstDay = from / kDay - 2, lastDay = to / kDay + 2;
    // A number standing alone: a run of digits within a token (a session's, a key's) is no moment.
    static const std::regex number(R"((^|[^0-9A-Za-z])(\d{9,11})(?=[^0-9A-Za-z]|$))");
    for (const Json& table :
         db.rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")) {
        const std::string name = table.at("name");
        for (const Json& column : db.rows("SELECT name FROM pragma_table_info(?)", {name})) {
            const std::string col = column.at("name");
            const auto periods = kPeriodsOfDays.find(name + "." + col);
            const std::string every = periods != kPeriodsOfDays.end()        ? periods->second
                                      : col.find("day") != std::string::npos ? "1"
                                                                             : "0";
            const std::string sql = fmt::format("SELECT {} AS v, {} AS every{} FROM {}", col, every,
                                                name == "settings" ? ", name" : "", name);
            for (const Json& row : db.rows(sql.c_str())) {
                const Json& v = row.at("v");
                bool dates = false;
                if (v.is_number_integer()) {
                    const Time at = v.get<Time>();
                    const Time days = row.at("every");
                    dates = (at >= from && at <= to) || (days > 0 && at >= firstDay / days && at <= lastDay / days);
                } else if (v.is_string()) {
                    const std::string text = v;
                    for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator();
                         ++it) {
                        const Time at = std::stoll((*it)[2].str());
                        dates = dates || (at >= from && at <= to);
                    }
                    dates = dates || text.find(formatDate(kBegun).substr(0, 7)) != std::string::npos;
                }
                if (!dates) continue;
                if (name == "settings") {
                    const std::string setting = row.at("name");
                    if (!kLeftSettings.contains(setting)) found.emplace("settings " + setting, v.dump());
                } else {
                    found.emplace(name + "." + col, v.dump());
                }
            }
        }
    }
    return found;
}

/// The player's gifts, each as how long it has before it lapses.
std::multiset<Time> giftsLeft(Device& device, const std::string& zone = kZone) {
    const Json box = device.send("present.list");
    const Time now = timeIn(box.at("request_dttm"), zone);
    std::multiset<Time> left;
    for (const Json& gift : box.at("list")) {
        const std::string expiry = gift.at("expiry_dttm");
        left.insert(expiry.empty() ? -1 : timeIn(expiry, zone) - now);
    }
    return left;
}

/// How long the timed quest (10, a week from the finish of 12) has before it is locked, or -1 where it shows none.
Time questLeft(Device& device, const std::string& zone) {
    const Json list = device.send("quest.list");
    const Json quest = rowWith(list.at("quests"), "id", 10);
    if (quest.is_null() || !quest.contains("expiry_dttm")) return -1;
    return timeIn(quest.at("expiry_dttm"), zone) - timeIn(list.at("request_dttm"), zone);
}

TEST(NewWorldAnchor, WhatTheWorldDatedBeforeItsFirstTrustedReadingIsMovedOntoIt) {
    DeadBatteryWorld world;
    std::multiset<Time> before;
    Time walkedTo = 0;
    {
        LocalServer server(world.options);
        std::vector<std::unique_ptr<Device>> players;
        for (const char* preset : {"veteran", "married", "farmer"}) {
            Device& device = *players.emplace_back(std::make_unique<Device>(server.port()));
            device.uuid = server.control().preparePlayer(preset);
            device.login();
        }
        // And one who registers through the commands.
        Device& newcomer = *players.emplace_back(std::make_unique<Device>(server.port()));
        newcomer.login();
        ASSERT_EQ(registerNewcomer(newcomer, "新來的", 0).at("res_code"), 0);
        Device& me = *players[0];
        const auto set = [&](const std::string& words) {
            me.send("user.return");
            const std::vector<std::string> all = split(words, ' ');
            try {
                server.control().set(all.front(), {all.begin() + 1, all.end()});
            } catch (const std::exception& error) {
                ADD_FAILURE() << error.what();
            }
        };
        const Time steady = 1000;
        for (const Time at : {steady, steady + 2 * kHour, steady + kDay, steady + 3 * kDay}) {
            server.control().setSteady(at, 1);
            for (const char* words :
                 {"gift gold 10", "gift money 300", "present 1002 money 100", "proposal_to 1003 waiting 2",
                  "transfer_code ABCD1234", "daily_pack 小包 5 3", "history 1 耕了田", "event harvest_up 50 3600",
                  "sale 3", "coop_score 10", "good_given 1002", "cell 0 growing 1", "typhoon", "login_bonus 3 1",
                  "friend_request 1003", "chat_lines 3"})
                set(words);
            me.send("user.return", {}, fmt::format("key {}", at));
            for (const auto& device : players) {
                any(*device, "user.mypage2");
                any(*device, "ranking.result_list");
                any(*device, "farm.get_status2");
                any(*device, "contest.entry", {{"id", "201"}});
                any(*device, "contest.entry", {{"id", "202"}});
                any(*device, "contest.vote", {{"id", "201"}, {"tid", "1001"}});
                any(*device, "farm.plow_field", {{"farm", "0"}, {"field", "0,1,2"}});
                any(*device, "farm.harvest", {{"farm", "1"}, {"field", "5"}});
                any(*device, "friend.request", {{"tuid", "1002"}});
                any(*device, "friend.propose", {{"tuid", "41"}});
                any(*device, "present.send", {{"tuid", "42"}, {"id", "1"}, {"kind", "0"}, {"f", "0"}});
                any(*device, "user.good", {{"tuid", "1002"}});
                any(*device, "board.post_topic", {{"ouid", "1002"}, {"text", "話題"}});
                any(*device, "couple.chat", {{"log", "1"}, {"message", "早"}});
                any(*device, "gacha.exec", {{"pid", "102"}, {"sub", "1"}, {"qty", "1"}});
                any(*device, "blacklist.register", {{"ouid", "49"}});
                any(*device, "weather.forecast");
                any(*device, "present.list");
                any(*device, "quest.list");
                any(*device, "sweep.apply", {{"id", "1"}, {"num", "1"}});
                any(*device, "sweep.apply", {{"id", "2"}, {"num", "1"}});
            }
        }
        // A divorce asked just before the clock is set right: the spouse keeps the whole answer window.
        set("divorce asked");
        before = giftsLeft(me);
        walkedTo = timeIn(me.send("user.mypage2").at("request_dttm"));
        // Set right two minutes on.
        server.control().setSteady(steady + 3 * kDay + 2 * kMinute, 1);
        server.control().setTime(world.real);
        // Taken first by a set-up, so that no command has used up what the moving moved (a sweepstakes' round is
        // drawn by the next command once it is over) before the scan.
        server.control().set("ap", {"5"});
        ASSERT_GE(walkedTo, kBegun);
        ASSERT_LT(walkedTo, kBegun + 5 * kDay) << "began at the release's date";
        {
            Database db(world.saved.file);
            // What the spell dated, from the periods it began in to the lapses it dated ahead.
            std::vector<std::string> forgotten;
            for (const auto& [column, value] : columnsDating(db, kBegun - 60 * kDay, walkedTo + 400 * kDay))
                if (!kLeft.contains(column)) forgotten.push_back(fmt::format("{} ({})", column, value.substr(0, 200)));
            EXPECT_TRUE(forgotten.empty()) << "not moved: " << fmt::format("{}", fmt::join(forgotten, ", "));
        }
        EXPECT_EQ(timeIn(me.send("user.mypage2").at("request_dttm")), world.real) << "met";
        EXPECT_NE(me.send("user.return").at("user_param").at("couple_idx"), -1)
            << "the divorce asked still waits for its answer";
        // Those of the days walked after come beside them.
        const std::multiset<Time> after = giftsLeft(me);
        EXPECT_TRUE(std::ranges::includes(after, before)) << "every gift, with all of its lapse";
        for (const auto& device : players) EXPECT_EQ(device->send("user.return").at("res_code"), 0);
    }
}

/// What a walk of a cycle costs a world of one player begun on a right clock.
std::int64_t rightClocksCycleWalk() {
    DeadBatteryWorld right;
    right.options.time = right.real;
    LocalServer server(right.options);
    Device device(server.port());
    device.uuid = server.control().preparePlayer("farmer");
    device.login();
    device.send("user.mypage2");
    server.control().setSteady(1000 + 84 * kDay, 1);
    server.control().setTime(right.real + 84 * kDay);
    return stepsOf(server.control(), device, "user.mypage2");
}

/// Generated histories of a new world's first sessions on a dead battery's clock (1970, or 2000), each of one to
/// fifteen minutes, a reboot or a restart of the server between, a gift given in each; then the clock is right. The
/// first command on it is met at once, walking less than a cycle of the calendar, and every gift keeps all of its
/// lapse. A world that another release ran walks as before, and keeps its dates.
TEST(NewWorldAnchor, AFirstStartOnADeadBatteryIsMetWithoutWalkingItsYears) {
    const std::int64_t cycleWalk = rightClocksCycleWalk();
    std::mt19937 random(7);
    const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    for (int history = 0; history < 7; ++history) {
        const bool another = history == 4;
        // In a zone of summer time, set right in summer: its moments go on by local days, not seconds.
        const bool summer = history == 5;
        // West of UTC the world begins on 31 December, and a first session of six hours goes on into the new year.
        const bool westward = history == 6;
        const Time battery = pick(0, 1) == 1 ? kDeadBattery : 946'684'800;
        SCOPED_TRACE(testing::Message() << "history " << history << ", first start on " << battery);
        DeadBatteryWorld world;
        world.options.time = battery;
        const std::string zone = summer ? "Europe/Berlin" : westward ? "America/New_York" : kZone;
        world.options.timeZone = zone;
        if (summer) world.real += 182 * kDay;
        std::string uuid;
        std::multiset<Time> given;
        Time questWeek = 0;
        std::int64_t boot = 1;
        Time steady = 1000;
        for (int session = 0, sessions = westward ? 1 : pick(1, 4); session < sessions; ++session) {
            world.options.steadyBoot = boot;
            world.options.steadySeconds = steady;
            LocalServer server(world.options);
            const bool first = uuid.empty();
            if (first) uuid = server.control().preparePlayer("farmer");
            Device device(server.port());
            device.uuid = uuid;
            device.login();
            if (first) {
                device.send("user.return");
                server.control().set("quest", {"12", "cleared"});
                // Logged in the day before too (a prepared player has no days counted).
                server.control().set("login_bonus", {"3", "1"});
                EXPECT_EQ(device.send("quest.finish", {{"qid", "12"}}).at("res_code"), 0);
            }
            device.send("user.return");
            server.control().set("gift", {"gold", "10"});
            EXPECT_LT(timeIn(device.send("user.mypage2").at("request_dttm"), zone), kBegun + kDay)
                << "at the release's date";
            steady += westward ? 6 * kHour : pick(1, 15) * kMinute;
            server.control().setSteady(steady, boot);
            device.send("user.mypage2");
            given = giftsLeft(device, zone);
            questWeek = questLeft(device, zone);
            // A reboot, or the server started again in the same boot.
            if (pick(0, 1) == 1) ++boot, steady = 30;
        }
        if (another) {
            Database db(world.saved.file);
            db.run("UPDATE world_starts SET release = 'an older one'");
        }
        // Set right at a start after a reboot, or two minutes into a session begun on the dead battery, where the
        // command that first reads it is counted.
        const bool atStart = !another && (history % 2 == 1 || westward);
        if (atStart && steady != 30) ++boot, steady = 30;
        world.options.time = atStart ? world.real : battery;
        world.options.steadyBoot = boot;
        world.options.steadySeconds = steady;
        LocalServer server(world.options);
        // The days logged in, before a command logs another: moved at the start, they count in the month they are
        // moved into, though the spell went on into the new year.
        std::optional<std::pair<Time, Time>> days;
        if (atStart) {
            Database db(world.saved.file);
            days = std::pair{db.number("SELECT in_month FROM attendance WHERE user = 1001"),
                             db.number("SELECT total FROM attendance WHERE user = 1001")};
        }
        Device device(server.port());
        device.uuid = uuid;
        device.login();
        std::int64_t steps = 0;
        if (!atStart) {
            server.control().setSteady(steady + 2 * kMinute, boot);
            server.control().setTime(world.real);
            steps = stepsOf(server.control(), device, "user.mypage2");
        }
        EXPECT_EQ(timeIn(device.send("user.mypage2").at("request_dttm"), zone), world.real) << "met";
        Database db(world.saved.file);
        const Time registered = db.number("SELECT MIN(registered) FROM users WHERE id >= 1001");
        if (another) {
            EXPECT_LT(registered, kBegun + kDay) << "walked, with its dates";
            continue;
        }
        const int cycles = summer ? 6 : 1;
        // The moving costs about what a third of a cycle's walk does, beside what it walks.
        if (!atStart) EXPECT_LE(steps, 2 * cycles * cycleWalk) << "a cycle's walk at the most";
        EXPECT_GT(registered, world.real - cycles * 84 * kDay) << "registered within the cycles before the reading";
        EXPECT_TRUE(std::ranges::includes(giftsLeft(device, zone), given)) << "every gift, with all of its lapse";
        if (days) EXPECT_EQ(days->first, days->second) << "the days logged in this month, every one";
        // Its six hours cross the world's midnight, but where a right clock's fell in them nothing tells: one day.
        if (westward) EXPECT_EQ(days->second, 1) << "counted once, though on both sides of the world's new year";
        EXPECT_GT(questWeek, 6 * kDay);
        EXPECT_EQ(questLeft(device, zone), questWeek) << "the timed quest, with all of its week";
    }
}

/// In zones of summer time, a dead battery's spell of days set right at dates through a year: the world is moved to
/// where the spell truly was whatever the offsets on either side, a spell longer than a month too, and walks none of
/// it.
TEST(NewWorldAnchor, ASpellOfDaysInAZoneOfSummerTimeIsMovedThroughTheYear) {
    const std::int64_t cycleWalk = rightClocksCycleWalk();
    for (const char* zone : {"Europe/Berlin", "America/New_York"}) {
        for (const int spell : {3, 12, 20, 33}) {
            for (const int later : {0, 61, 122, 183, 244, 305}) {
                SCOPED_TRACE(testing::Message() << zone << ", a spell of " << spell << " days, set right " << later
                                                << " days after the release");
                DeadBatteryWorld world;
                world.options.timeZone = zone;
                world.real += later * kDay;
                std::multiset<Time> given;
                std::int64_t steps = 0;
                {
                    LocalServer server(world.options);
                    Device device(server.port());
                    device.uuid = server.control().preparePlayer("farmer");
                    device.login();
                    device.send("user.return");
                    server.control().set("gift", {"gold", "10"});
                    for (int day = 1; day <= spell; ++day) {
                        server.control().setSteady(1000 + day * kDay, 1);
                        device.send("user.mypage2");
                    }
                    given = giftsLeft(device, zone);
                    server.control().setSteady(1000 + spell * kDay + 2 * kMinute, 1);
                    server.control().setTime(world.real);
                    steps = stepsOf(server.control(), device, "user.mypage2");
                    EXPECT_EQ(timeIn(device.send("user.mypage2").at("request_dttm"), zone), world.real) << "met";
                    EXPECT_TRUE(std::ranges::includes(giftsLeft(device, zone), given))
                        << "every gift, with all of its lapse";
                }
                Database db(world.saved.file);
                const Time began = db.number("SELECT value FROM settings WHERE name = 'world_begun_truly'");
                EXPECT_GT(began, world.real - (spell + 1) * kDay) << "moved to where it truly began";
                EXPECT_LE(steps, cycleWalk) << "less than a cycle's walk";
            }
        }
    }
}

/// A release's date of the tests' own: the right clocks below read past it, the wrong ones before it.
constexpr Time kReleased = 1'788'220'800; // 1 September 2026, 00:00 UTC

/// The local day of a reply's "yyyy-MM-dd ...", which the world writes in its zone, counted from 1 January 1970.
int dayIn(const std::string& text) {
    int year = 0, month = 0, day = 0;
    std::sscanf(text.c_str(), "%d-%d-%d", &year, &month, &day);
    const int y = year - (month <= 2 ? 1 : 0), era = (y >= 0 ? y : y - 399) / 400, yoe = y - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    return era * 146'097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719'468;
}

/// The local day of a moment in a zone, counted from 1 January 1970.
int localDay(Time at, const std::string& zone) {
    const Time local = at + Zone::named(zone)->offsetAt(at);
    return static_cast<int>(local >= 0 ? local / kDay : (local - kDay + 1) / kDay);
}

/// The longest local day of the zone within a year of `at`: 24 hours, and one more where summer time ends.
Time longestDay(Time at, const std::string& zone) {
    const std::optional<Zone> named = Zone::named(zone);
    int low = named->offsetAt(at), high = low;
    for (const int quarter : {91, 182, 273}) {
        const int offset = named->offsetAt(at + Time{quarter} * kDay);
        low = std::min(low, offset), high = std::max(high, offset);
    }
    return kDay + high - low;
}

/// Days from one of a contest's periods to the next: its ranking's cycle in the catalogue, and at least its length with
/// two days of rest.
int contestCycle(const ServerOptions& options, int contest, int length) {
    std::ifstream file(options.contentDir / "server" / "rankings.json");
    const Json catalogue = Json::parse(file);
    int cycle = 0;
    for (const char* family : {"special", "super", "mascot"})
        for (const Json& row : catalogue.value(family, Json::array()))
            if (row.value("zazazo_id", -1) == contest) cycle = row.value("cycle", 0);
    return std::max(cycle, length + 2);
}

/// What is wrong with the contests' periods at `now`, against a world begun truly on one of `firstDays`: each was
/// seeded three days before it and comes round every cycle since, so none opens, closes, publishes or pays early or
/// late. Where the line just set right is still `doubted`, its days are the world's own, and a period due to come
/// round that day may wait until it is believed.
std::vector<std::string> contestsAgainstRightClock(const ServerOptions& options, Database& db, Time now,
                                                   const std::string& zone, std::initializer_list<int> firstDays,
                                                   bool doubted) {
    std::vector<std::string> wrong;
    const int today = localDay(now, zone);
    for (const Json& row : db.rows("SELECT contest, start, finish FROM contest_periods ORDER BY contest")) {
        const int contest = row.at("contest");
        const Time start = row.at("start");
        const int first = localDay(start, zone), length = localDay(row.at("finish"), zone) - first;
        const int cycle = contestCycle(options, contest, length);
        const bool aligned = std::ranges::any_of(firstDays, [&](int day) { return (first - day + 3) % cycle == 0; });
        const bool midnight = localDay(start - 1, zone) != first;
        if (!aligned || !midnight || first > today || today >= first + cycle + (doubted ? 1 : 0))
            wrong.push_back(fmt::format("contest {} runs from day {} where a right clock has one from day {} every {}",
                                        contest, first, *firstDays.begin() - 3, cycle));
    }
    return wrong;
}

/// What is wrong with the rankings' published periods and prizes at `now`: no two published periods of one ranking
/// overlap, nor two of a player's prizes of one ranking, and each contest's results published are of the period the
/// contest holds or one before it, a whole number of its cycles from it, and within its days, so that each of a right
/// clock's contest periods pays once (the contests' periods are held to a right clock's above).
std::vector<std::string> periodsPaidAgainstRightClock(const ServerOptions& options, Database& db,
                                                      const std::string& zone) {
    std::vector<std::string> wrong;
    std::optional<Json> last;
    for (const Json& row :
         db.rows("SELECT ranking, special, first_day, last_day FROM ranking_published ORDER BY ranking, special, "
                 "first_day")) {
        if (last && last->at("ranking") == row.at("ranking") && last->at("special") == row.at("special") &&
            row.at("first_day").get<int>() <= last->at("last_day").get<int>())
            wrong.push_back(fmt::format("ranking {} published days {} to {} and {} to {}", row.at("ranking").dump(),
                                        last->at("first_day").dump(), last->at("last_day").dump(),
                                        row.at("first_day").dump(), row.at("last_day").dump()));
        last = row;
    }
    last.reset();
    for (const Json& row :
         db.rows("SELECT user, ranking, special, st, ed FROM ranking_prizes ORDER BY user, ranking, special, st")) {
        if (last && last->at("user") == row.at("user") && last->at("ranking") == row.at("ranking") &&
            last->at("special") == row.at("special") && row.at("st").get<Time>() <= last->at("ed").get<Time>())
            wrong.push_back(fmt::format("player {}: two prizes of ranking {} over one stretch", row.at("user").dump(),
                                        row.at("ranking").dump()));
        last = row;
    }
    std::ifstream file(options.contentDir / "server" / "rankings.json");
    const Json catalogue = Json::parse(file);
    for (const char* family : {"special", "super", "mascot"}) {
        for (const Json& ranking : catalogue.value(family, Json::array())) {
            const int contest = ranking.value("zazazo_id", -1);
            const Json running = db.row("SELECT start, finish FROM contest_periods WHERE contest = ?", {contest});
            if (contest < 0 || running.is_null()) continue;
            const int first = localDay(running.at("start"), zone), finish = localDay(running.at("finish"), zone);
            const int cycle = contestCycle(options, contest, finish - first);
            for (const Json& row :
                 db.rows("SELECT first_day, last_day FROM ranking_published WHERE ranking = ? AND special = 1",
                         {ranking.at("id").get<int>()})) {
                const int from = row.at("first_day"), to = row.at("last_day");
                if ((first - from) % cycle != 0 || from > first || to - from >= finish - first)
                    wrong.push_back(fmt::format("contest {}'s results of days {} to {} beside a period from day {}",
                                                contest, from, to, first));
            }
        }
    }
    return wrong;
}

/// Whether each gift of `given` is still in `left` with no less than it had, less the time that truly went by since
/// (none may lapse sooner than on a right clock), and no more.
bool keepsEveryLapse(const std::multiset<Time>& given, std::multiset<Time> left, Time since) {
    for (auto gift = given.rbegin(); gift != given.rend(); ++gift) {
        auto kept = left.upper_bound(*gift);
        if (kept == left.begin() || *std::prev(kept) < (*gift < 0 ? *gift : *gift - since)) return false;
        left.erase(std::prev(kept));
    }
    return true;
}

/// One look of a player at its farm: the reply, and when it truly came, as a right clock reads it, and as far as the
/// machine's steady clock tells (it tells nothing of the time a machine lay off between two boots).
struct Look {
    Json reply;
    Time truly = 0;
    Time told = 0;
    bool inSpell = false;
    /// Not a look but a pack bought, whose first share the purchase pays at once.
    int packBought = 0;
    /// The gifts for coming back it paid, as the box shows them (a reply names the gift once however many it pays).
    std::optional<int> giftsBack;
};

/// The pack that each player bought the day before the spell, and the store's pack that one buys in it.
constexpr const char* kFirstPack = "小包";
constexpr const char* kStorePack = "daily_7";
constexpr std::int64_t kStorePackPrice = 150;

/// The message of the gift for coming back, by which the box tells how many a look paid.
constexpr const char* kGiftForComingBack = "回歸獎勵";

/// The type of the daily bonus that every day counted pays a step of, so that a reply pays as many days as it holds.
constexpr int kDayCountedBonus = 3;

/// What a right clock pays a player for the days it plays: the daily bonus and a daily pack's share on the first look
/// of each day of the right clock, and with them the gift for coming back after 14 days away. A world on days of its
/// own may hold a right day back only where it could not tell that day from the last one paid: in its spell, less
/// than the longest day after it, or where the steady clock placed the last one paid on that day. It pays that day
/// later, once: at the same right day's next look, or at the first look once its days are believed, beside that
/// look's own, with the day's pack shares and the gift for coming back where that day was due one.
struct RightClockDays {
    std::string zone;
    Time longest = kDay;
    /// Until then (on the steady clock) the line just set right is doubted, and may have been set short of the right
    /// clock: its midnights are as unsure as the spell's.
    Time doubtedUntil = 0;
    std::optional<int> paid;
    Time paidTold = 0;
    /// The right day of the last look, from which the days away count.
    std::optional<int> looked;
    /// The days each pack paid a share for.
    std::map<int, std::set<int>> shared;
    /// Where the world pays more than the right clock does, or less, as "day: what".
    std::vector<std::string> wrong;
    /// Whether the player holds the pack bought the day before, which pays with the daily bonus.
    bool firstPack = true;
    std::optional<int> firstPackId;

    /// The right days held back that must be paid later, since the steady clock tells them from the last one paid;
    /// those it could not tell, which may be paid later; and the gifts for coming back those days were due.
    std::set<int> owed, mayBeOwed;
    int giftsOwed = 0;
    /// The pack bought before the spell, by right day: where the daily bonus was held back, paid, or paid where the
    /// pack's share could not be told from the last.
    std::set<int> heldDays, bonusDays, shareUntoldDays;
    std::optional<Time> sharedTold;

    /// The player played the day before its first look.
    void playedTheDayBefore(const Look& first) {
        paid = looked = localDay(first.truly - kDay, zone);
        paidTold = first.told - kDay;
    }

    void look(const Look& look) {
        const Json& reply = look.reply;
        const int day = localDay(look.truly, zone);
        if (look.packBought != 0) {
            shared[look.packBought].insert(day);
            return;
        }
        int counted = 0;
        for (const Json& record : reply.value("login_bonus", Json::array()))
            if (record.value("type", 0) == kDayCountedBonus) ++counted;
        const bool back = look.giftsBack ? *look.giftsBack > 0 : reply.contains("comeback_bonus");
        const bool due = !paid || day > *paid;
        const auto untoldSince = [&](Time since) {
            return ((look.inSpell || look.told < doubtedUntil) && look.told - since < longest) ||
                   localDay(since, zone) >= localDay(look.told, zone);
        };
        const bool bonus = due && counted > 0;
        // Days held back before, paid now: those the steady clock told apart first.
        std::vector<int> late;
        for (int extra = counted - (bonus ? 1 : 0); extra > 0; --extra) {
            std::set<int>& from = !owed.empty() ? owed : mayBeOwed;
            if (from.empty() || *from.begin() >= day) {
                wrong.push_back(fmt::format("{}: a second daily bonus", day));
                break;
            }
            late.push_back(*from.begin());
            bonusDays.insert(*from.begin());
            from.erase(from.begin());
        }
        // Each pack's shares: one for each day paid late that it has none for, then this day's.
        std::map<int, int> shares;
        for (const Json& pack : reply.value("daily_pack_result", Json::array())) {
            // The pack bought the day before the spell pays with the daily bonus; one bought later, once a day.
            if (pack.at("name") == kFirstPack) firstPackId = pack.at("id").get<int>();
            ++shares[pack.at("id").get<int>()];
        }
        bool share = false;
        for (auto [id, count] : shares) {
            std::set<int>& days = shared[id];
            for (const int lateDay : late)
                if (count > 0 && !days.contains(lateDay)) days.insert(lateDay), --count;
            if (count > 1 || (count == 1 && !days.empty() && *days.rbegin() >= day))
                wrong.push_back(fmt::format("{}: a pack's second share", day));
            if (count > 0) days.insert(day), share = share || id == firstPackId;
        }
        const bool mayMiss = due && paid && untoldSince(paidTold);
        const bool backDue = due && looked && day - *looked >= 14;
        if (!bonus && due && !mayMiss) wrong.push_back(fmt::format("{}: no daily bonus", day));
        // Gifts for coming back paid late go with the days held back that were due them. Where the box tells how
        // many a look paid, the day's own comes first and each of the rest pays one held back; where only the reply
        // tells, it names the gift once however many it pays.
        const bool backToday = back && bonus && backDue;
        if (look.giftsBack) {
            const int late = *look.giftsBack - (backToday ? 1 : 0);
            if (late > giftsOwed) wrong.push_back(fmt::format("{}: a gift for coming back", day));
            giftsOwed -= std::min(late, giftsOwed);
        } else if (back && giftsOwed > 0) {
            giftsOwed = 0;
        } else if (back && !backToday) {
            wrong.push_back(fmt::format("{}: a gift for coming back", day));
        }
        // Counted on days of its own, the days away may be one more than the right clock's: the gift may wait until
        // the days are believed.
        const bool backMayWait = (look.inSpell || look.told < doubtedUntil) && looked && day - *looked <= 15;
        if ((look.giftsBack ? !backToday : !back) && backDue && (bonus || mayMiss)) {
            if (backMayWait || mayMiss)
                ++giftsOwed;
            else
                wrong.push_back(fmt::format("{}: no gift for coming back", day));
        }
        if (!bonus && mayMiss) {
            heldDays.insert(day);
            (localDay(paidTold, zone) < localDay(look.told, zone) ? owed : mayBeOwed).insert(day);
        }
        if (bonus) {
            paid = day, paidTold = look.told;
            bonusDays.insert(day);
            owed.erase(day), mayBeOwed.erase(day);
        }
        if (bonus && !share && sharedTold && untoldSince(*sharedTold)) shareUntoldDays.insert(day);
        if (share) sharedTold = look.told;
        looked = day;
    }

    /// Every day held back that the steady clock told apart is paid, and every gift for coming back. A pack's share
    /// comes on a day its bonus does, at the same look or another: its first at the first look after it was bought,
    /// whether that look counts a day or holds it back.
    void finish() {
        for (const int day : owed) wrong.push_back(fmt::format("{}: no daily bonus, held back and never paid", day));
        if (giftsOwed > 0) wrong.push_back(fmt::format("{} gifts for coming back never paid", giftsOwed));
        if (!firstPack) return;
        const std::set<int> shareDays = shared[firstPackId.value_or(-1)];
        for (const int day : shareDays)
            if (!bonusDays.contains(day) && !heldDays.contains(day))
                wrong.push_back(fmt::format("{}: a lone pack's share", day));
        for (const int day : bonusDays)
            if (!shareDays.contains(day) && !shareUntoldDays.contains(day))
                wrong.push_back(fmt::format("{}: no pack's share", day));
    }
};

/// The most topics that a player writes on one board in a day, and what the players write.
constexpr int kTopicsADay = 30;
/// The most marriage experience and friendship that writing on a friend's board pays in a day.
constexpr std::int64_t kPostsExpADay = 60, kPostsFriendshipADay = 12;
/// The ranking that counts a farm's visitors, once a day each.
constexpr int kVisitsRanking = 12;
/// Topics on a friend's board at a time: past both, and short of the day's bound of topics.
constexpr int kPaidTopics = 8;
constexpr const char* kTopic = "今天也來囉";
/// A farm's contest: the tickets a day and the yells a day for one farm, and the refusal for want of a ticket.
constexpr int kDayTickets = 10, kMostYells = 20, kNoTicket = 5;
/// What a purchase of 30 of money costs, which the month's spending counts.
constexpr std::int64_t kPurchasePrice = 30;

/// The local calendar month of a moment in a zone, as months from year 0.
int localMonth(Time at, const std::string& zone) {
    const std::time_t local = at + Zone::named(zone)->offsetAt(at);
    std::tm parts{};
    gmtime_r(&local, &parts);
    return (parts.tm_year + 1900) * 12 + parts.tm_mon;
}

/// A cell watered on a friend's farm counts in the cooperation's fortnight, local days 14 at a time from day 0.
constexpr std::int64_t kCoopPointsPerCell = 10;
constexpr int kCoopDays = 14;

/// Where a player's ranks of the cooperation were paid more often by some moment than the right clock's fortnights
/// had reached them by then, counting each help in the fortnight it truly fell in (`helped`: when and how much, as the
/// steady clock places it on the right clock). A rank is known by its reward, and the gift box keeps when each came.
std::vector<std::string> coopRanksAgainstRightClock(const ServerOptions& options, Database& db, int user,
                                                    const std::vector<std::pair<Time, std::int64_t>>& helped,
                                                    const std::string& zone) {
    std::ifstream file(options.contentDir / "server" / "coop_bonus.json");
    const Json ranks = Json::parse(file).at("ranks");
    std::map<int, int> paid;
    for (const Json& gift : db.rows("SELECT kind, item, num, sent FROM gifts WHERE user = ? AND message LIKE ? ORDER "
                                    "BY sent, id",
                                    {user, "合作獎勵%"})) {
        std::size_t rank = 0;
        while (rank < ranks.size() && !(ranks[rank].at("reward_item_kind") == gift.at("kind") &&
                                        ranks[rank].at("reward_item_id") == gift.at("item") &&
                                        ranks[rank].at("reward_item_num") == gift.at("num")))
            ++rank;
        if (rank == ranks.size()) return {fmt::format("player {}: a reward of no rank", user)};
        const Time sent = gift.at("sent");
        // The help of the same command may be placed a little after the gift, by a reboot's minute.
        std::map<int, std::int64_t> scored;
        for (const auto& [at, points] : helped)
            if (at <= sent + kMinute) scored[localDay(at, zone) / kCoopDays] += points;
        const auto reached = std::ranges::count_if(
            scored, [&](const auto& fortnight) { return fortnight.second >= ranks[rank].at("score"); });
        if (++paid[static_cast<int>(rank)] > reached)
            return {
                fmt::format("player {}: the cooperation's rank {} paid {} times by day {}, reached in {} "
                            "fortnights",
                            user, rank + 1, paid[static_cast<int>(rank)], localDay(sent, zone), reached)};
    }
    return {};
}

/// Where a history is played: the game's own server in this process, or the `grelo-server` program on a machine clock
/// of the test's, in the zone it is told or the one its environment names.
enum class PlayedOn { ThisProcess, Program, ProgramInItsZone };

/// A history's server for one session: its readings of the machine, and the players it prepares with their set-ups.
class HistoryServer {
public:
    virtual ~HistoryServer() = default;
    virtual int port() const = 0;
    virtual void setTime(Time calendar) = 0;
    /// Within the boot it was started in.
    virtual void setSteady(Time seconds, std::int64_t boot) = 0;
    /// With its set-ups, which need no command of the player's first.
    virtual std::string preparePlayer(const std::string& preset,
                                      const std::vector<std::vector<std::string>>& setUps) = 0;
    /// What the server did since it was last asked, counted: SQLite's steps here, the bytes moved by a process.
    virtual std::int64_t workSince() = 0;

    /// A device of this server's, added to `devices`, which follows the server if it moves to another port.
    Device& device(std::vector<std::unique_ptr<Device>>& devices) {
        Device& made = *devices.emplace_back(std::make_unique<Device>(port()));
        held_.push_back(&made);
        return made;
    }

protected:
    std::vector<Device*> held_;
};

class ServerInThisProcess final : public HistoryServer {
public:
    explicit ServerInThisProcess(const ServerOptions& options) : server_(options) {}
    int port() const override { return server_.port(); }
    void setTime(Time calendar) override { server_.control().setTime(calendar); }
    void setSteady(Time seconds, std::int64_t boot) override { server_.control().setSteady(seconds, boot); }
    std::string preparePlayer(const std::string& preset, const std::vector<std::vector<std::string>>& setUps) override {
        const std::string uuid = server_.control().preparePlayer(preset);
        for (const std::vector<std::string>& words : setUps)
            server_.control().set(words.front(), {words.begin() + 1, words.end()});
        return uuid;
    }
    std::int64_t workSince() override {
        std::int64_t steps = 0;
        for (const Work& work : server_.control().takeWork()) steps += work.steps;
        return steps;
    }

private:
    LocalServer server_;
};

/// The program has no set-ups: a player is prepared by a server of this process started on its world at the same
/// readings, as a restart of the program within the boot, and the devices keep the sessions they had.
class ServerProgram final : public HistoryServer {
public:
    ServerProgram(const ServerOptions& options, std::filesystem::path world, MachineClockFile& clock, ZoneBy zoneBy)
        : options_(options), world_(std::move(world)), clock_(clock), zoneBy_(zoneBy) {
        clock_.set(*options.time, *options.steadySeconds);
        start();
    }
    int port() const override { return process_->port(); }
    void setTime(Time calendar) override { clock_.set(calendar, clock_.boot()); }
    void setSteady(Time seconds, std::int64_t boot) override {
        EXPECT_EQ(boot, options_.steadyBoot) << "a new boot is a new start";
        clock_.set(clock_.calendar(), seconds);
    }
    std::string preparePlayer(const std::string& preset, const std::vector<std::vector<std::string>>& setUps) override {
        std::string uuid;
        bridge([&](LocalServer& server) {
            uuid = server.control().preparePlayer(preset);
            for (const std::vector<std::string>& words : setUps)
                server.control().set(words.front(), {words.begin() + 1, words.end()});
        });
        return uuid;
    }
    std::int64_t workSince() override {
        const std::int64_t moved = process_->bytesMoved();
        return moved - std::exchange(moved_, moved);
    }

private:
    void start() {
        // On the port it had, unless another socket has taken it since.
        try {
            process_.emplace(options_.dataDir, clock_, options_.steadyBoot, options_.timeZone, zoneBy_, port_);
        } catch (const std::runtime_error&) {
            if (port_ == 0) throw;
            process_.emplace(options_.dataDir, clock_, options_.steadyBoot, options_.timeZone, zoneBy_);
            for (Device* device : held_) device->moveTo(process_->port());
        }
        port_ = process_->port();
        moved_ = process_->bytesMoved();
    }
    template <typename SetUp>
    void bridge(const SetUp& setUp) {
        std::vector<std::pair<std::string, std::optional<std::string>>> sessions;
        for (const Json& row : Database(world_).rows("SELECT id, session FROM devices")) {
            const Json& session = row.at("session");
            sessions.emplace_back(row.at("id"),
                                  session.is_string() ? std::optional<std::string>(session) : std::nullopt);
        }
        process_.reset();
        {
            ServerOptions here = options_;
            here.time = clock_.calendar();
            here.steadySeconds = clock_.boot();
            LocalServer server(here);
            setUp(server);
        }
        {
            Database db(world_);
            for (const auto& [id, session] : sessions) {
                if (session)
                    db.run("UPDATE devices SET session = ? WHERE id = ?", {*session, id});
                else
                    db.run("UPDATE devices SET session = NULL WHERE id = ?", {id});
            }
        }
        start();
    }

    ServerOptions options_;
    std::filesystem::path world_;
    MachineClockFile& clock_;
    ZoneBy zoneBy_;
    std::optional<ServerProcess> process_;
    int port_ = 0;
    std::int64_t moved_ = 0;
};

/// A new world's first start on a wrong clock: sessions of its spell (on the steady clock), each after a reboot or a
/// restart of the server, played by a few players; then the clock set right, in one step, in several (through another
/// wrong reading), or at a boot.
struct FirstStart {
    enum class SetRight { OneStep, Steps, AtBoot };

    Time first = kDeadBattery;
    std::string zone = kZone;
    int players = 2;
    std::vector<Time> sessions = {2 * kMinute};
    std::vector<bool> reboots = {};
    SetRight setRight = SetRight::OneStep;
    /// The right clock as it is set right.
    Time real = kReleased + 100 * kDay + 9 * kHour;
    /// Moments into each session at which a player looks again, and one of the last session at which the clock is
    /// stepped to another wrong reading (`Steps`).
    std::vector<std::vector<Time>> looks = {{}};
    Time stepAt = 0, stepTo = 946'684'800;
    /// A set-right by hand in steps before the right clock, each after its spell of the steady clock: to a reading
    /// of its own, and one player looks.
    std::vector<std::pair<Time, Time>> byHand = {};
    /// The step by hand before which the machine is shut down for `byHandOff` and comes up again, its spell run out
    /// in the boot before: its reading is the new boot's first.
    std::size_t byHandBoot = std::numeric_limits<std::size_t>::max();
    Time byHandOff = kMinute;
    /// How long the machine ran after its last command before it was shut down, which nothing records.
    Time unseen = 0;
    /// The steady clock at the first reading: under the trust spell, a boot that has just come up.
    Time steady = 1000;
    /// The right clock when a set-right by hand that overshot was first corrected, if one was.
    Time corrected = 0;
    /// The steady clock's spell from the last step by hand to the set-right.
    Time lastSpell = 2 * kMinute;
    unsigned seed = 1;
    /// The release's date, which the program takes from its build.
    Time released = kReleased;
    /// A world with a history: begun on a right clock at `begunRight`, in a boot long up, and played on it for
    /// `playedBefore`, then shut down for `off` until the boot whose clock reads `first`.
    Time begunRight = 0, playedBefore = 0, off = 0;
};

/// What the commands of a played history cost, counted: the looks of every player on the set-right, and on a
/// plain day after.
struct PlayedCosts {
    std::int64_t setRight = 0, plain = 0;
};

/// Where the generated histories are played: here, or with GRELO_CLOCK_HISTORIES=program (tools/clock-program.sh) on
/// the program, in turn in the zone its flag names and in its environment's.
PlayedOn generatedOn(int number) {
    const char* named = std::getenv("GRELO_CLOCK_HISTORIES");
    if (named == nullptr || std::string_view(named) != "program") return PlayedOn::ThisProcess;
    return number % 2 == 0 ? PlayedOn::Program : PlayedOn::ProgramInItsZone;
}

/// The seed of a generator of histories: the committed one, or GRELO_HISTORIES_SEED's, so that a rule can be tried on
/// histories it was not mended on.
unsigned historiesSeed(unsigned committed) {
    const char* named = std::getenv("GRELO_HISTORIES_SEED");
    return named == nullptr || *named == 0 ? committed : static_cast<unsigned>(std::strtoul(named, nullptr, 10));
}

/// The release's date of the generated histories: the tests' own, or the build's, which the program takes.
Time generatedRelease() {
    return generatedOn(0) == PlayedOn::ThisProcess ? kReleased : releasedOn();
}

/// What the AP bar held once run low, and how far it was into its next minute, which comes back sooner.
struct ApLeft {
    Time left = 0, into = 0;
};

/// Waters the own farm of `user` a cell at a time until the AP bar pays for no more, as a player runs it low.
ApLeft runApLow(Device& device, int user, const std::filesystem::path& world) {
    const Json farm = device.send("farm.get_status2", {{"farm", "0"}, {"ouid", std::to_string(user)}});
    Time left = farm.at("user_param").at("ap_now");
    std::vector<std::string> cells;
    for (const Json& crop : farm.at("farm").value("crop", Json::array()))
        cells.push_back(std::to_string(crop.at("field_id").get<int>()));
    EXPECT_FALSE(cells.empty()) << "nothing to water";
    for (std::size_t i = 0; i < 400 && !cells.empty(); ++i) {
        const Json watered = device.send("farm.water", {{"farm", "0"}, {"field", cells[i % cells.size()]}});
        if (watered.at("res_code") != 0) break;
        left = watered.at("user_param").at("ap_now");
    }
    // How far the bar was into its next minute, by the world's moment at the last command.
    const Json row = Database(world).row(
        "SELECT (SELECT value FROM settings WHERE name = 'world_clock') - ap_time AS partly FROM users WHERE id = ?",
        {user});
    return {left, std::clamp<Time>(row.at("partly").get<Time>(), 0, kMinute - 1)};
}

/// Plays a first start and the three days after the set-right; what broke, each as a sentence.
std::vector<std::string> play(const FirstStart& history, PlayedOn on = PlayedOn::ThisProcess,
                              PlayedCosts* costs = nullptr) {
    std::vector<std::string> broke;
    SavedWorld saved("anchor-first-start");
    ServerOptions options = saved.options;
    options.timeZone = history.zone;
    options.releasedOn = history.released;
    std::optional<MachineClockFile> clockFile;
    if (on != PlayedOn::ThisProcess) {
        EXPECT_EQ(history.released, releasedOn()) << "the program's release is its build's";
        options.releasedOn.reset();
        std::filesystem::create_directories(saved.folder);
        clockFile.emplace(saved.folder / "machine-clock");
    }
    const auto serve = [&]() -> std::unique_ptr<HistoryServer> {
        if (on == PlayedOn::ThisProcess) return std::make_unique<ServerInThisProcess>(options);
        return std::make_unique<ServerProgram>(options, saved.file, *clockFile,
                                               on == PlayedOn::Program ? ZoneBy::Flag : ZoneBy::Environment);
    };
    std::mt19937 random(history.seed);
    std::vector<std::string> uuids;
    // Each player's looks, the steps of a set-right by hand among them. Their moments are kept as the time gone by,
    // truly and as the steady clock tells, until the moment of the set-right places them.
    std::vector<std::vector<Look>> looks(history.players);
    Time truly = 0, told = 0, setRightTruly = 0, setRightTold = 0, apSetTruly = 0;
    // What a right clock placed before the wrong one, by the steady clock's count: the world knew its moments.
    Time rightUntilTold = -1;
    // From the last look of those to the shutdown, nobody asked the world anything: it was told nothing of that time.
    Time quietBefore = 0;
    // As the steady clock places a deed, but where a right clock did.
    const auto placedTold = [&](Time toldAt) {
        return toldAt + history.real - (toldAt <= rightUntilTold ? setRightTruly : setRightTold);
    };
    // What the AP bar held when the first player had run it low.
    ApLeft apLeft;
    std::optional<int> firstDay;
    std::multiset<Time> given;
    Time givenTruly = 0;
    bool toldTurn = false;
    // How long the proposal from the second player to the first has left to be answered, at the spell's end.
    Time proposalLeft = 0;
    const auto proposal = [&](Time now) {
        Database db(saved.file);
        const Json row = db.row("SELECT expiry - ? AS left FROM proposals WHERE sender = 1002 AND status = 1", {now});
        return row.is_null() ? -1 : row.at("left").get<Time>();
    };
    Time machine = history.first, steady = history.steady;
    std::int64_t boot = 1;
    const auto passes = [&](Time seconds, bool toldBySteadyClock) {
        truly += seconds;
        if (toldBySteadyClock) told += seconds;
    };
    // The week's visits ranking, at each point of the play: what each player had scored in it in all, and how much of
    // that the world had published, by the moment it truly was. A publishing is new rows of its periods, which a
    // set-right may move but never reorders: the newest are the latest.
    struct Tally {
        Time truly = 0;
        int host = 0;
        std::int64_t scored = 0;
        std::int64_t published = 0;
    };
    std::vector<Tally> tallies;
    std::int64_t periodsPublished = 0;
    std::map<int, std::int64_t> publishedOf;
    const auto tally = [&] {
        Database db(saved.file);
        const std::int64_t rows =
            db.number("SELECT COUNT(*) FROM ranking_published WHERE ranking = ? AND special = 0", {kVisitsRanking});
        const Json fresh = db.rows(
            "SELECT first_day, last_day FROM ranking_published WHERE ranking = ? AND special = 0 ORDER BY first_day "
            "DESC LIMIT ?",
            {kVisitsRanking, std::max<std::int64_t>(0, rows - periodsPublished)});
        periodsPublished = rows;
        for (int host = 1001; host < 1001 + history.players; ++host) {
            std::int64_t scored = 0;
            for (const Json& row : db.rows("SELECT period, score FROM ranking_scores WHERE ranking = ? AND entrant = ?",
                                           {kVisitsRanking, host})) {
                const std::int64_t score = row.at("score");
                scored += score;
                const int day = localDay(row.at("period"), history.zone);
                for (const Json& span : fresh)
                    if (day >= span.at("first_day").get<int>() && day <= span.at("last_day").get<int>())
                        publishedOf[host] += score;
            }
            tallies.push_back({truly, host, scored, publishedOf[host]});
        }
    };
    // The last gift for coming back each player was seen to hold, by its id, which only grows.
    std::vector<std::int64_t> lastGiftBack(history.players, 0);
    const auto keep = [&](int player, const Json& reply, bool inSpell) {
        const Json paid = Database(saved.file)
                              .row(
                                  "SELECT COUNT(*) AS n, IFNULL(MAX(id), 0) AS last FROM gifts WHERE user = ? AND "
                                  "message = ? AND id > ?",
                                  {1001 + player, kGiftForComingBack, lastGiftBack[player]});
        lastGiftBack[player] = std::max<std::int64_t>(lastGiftBack[player], paid.at("last"));
        looks[player].push_back(
            {.reply = reply, .truly = truly, .told = told, .inSpell = inSpell, .giftsBack = paid.at("n").get<int>()});
        tally();
        if (inSpell) firstDay = firstDay.value_or(dayIn(reply.at("request_dttm")));
    };
    // What is counted once a day or bounded a day without a moment shown to the player, by what, player and when it
    // truly came: a suggestion of a friend, a toss into a friend's fountain, a yell and a ticket bought,
    // and the neighbours' visits counted for the player.
    std::vector<std::tuple<std::string, int, Time>> dayCounts;
    // The days of the neighbours' visits counted for each player, which grow each time they are counted.
    std::vector<std::optional<Time>> neighboursCounted(history.players);
    const auto noteNeighbours = [&](int who) {
        const Time days = Database(saved.file)
                              .number("SELECT IFNULL(SUM(days), 0) FROM neighbour_visits WHERE user = ?", {1001 + who});
        if (neighboursCounted[who] && *neighboursCounted[who] < days) dayCounts.emplace_back("neighbours", who, truly);
        neighboursCounted[who] = days;
    };
    const auto lookAll = [&](std::vector<std::unique_ptr<Device>>& devices, bool inSpell) {
        for (int i = 0; i < history.players; ++i) {
            keep(i, devices[i]->send("user.mypage2"), inSpell);
            noteNeighbours(i);
            devices[i]->send("coop.coop_bonus_confirm", {{"uid", std::to_string(1001 + i)}});
        }
    };
    // What writing on a friend's board paid, by player and when it truly came: marriage experience and friendship.
    std::vector<std::tuple<int, Time, std::int64_t, std::int64_t>> postsPaid;
    // The purchases, by buyer, when the steady clock placed them and what each cost.
    std::vector<std::tuple<int, Time, std::int64_t>> bought;
    // The cooperation's points of each help on a friend's farm, by helper and when the steady clock placed it.
    std::vector<std::tuple<int, Time, std::int64_t>> coopHelped;
    // The visits to a friend's farm that the week's ranking counted, by visitor and when they truly came.
    std::vector<std::pair<int, Time>> visitsCounted;
    // A good to each friend, topics on the own board until the day's bound refuses them, and on a friend's board
    // more than the day pays for.
    const auto busy = [&](std::vector<std::unique_ptr<Device>>& devices, int who) {
        for (int other = 0; other < history.players; ++other)
            if (other != who) devices[who]->send("user.good", {{"tuid", std::to_string(1001 + other)}});
        for (int i = 0; i <= kTopicsADay; ++i)
            if (devices[who]
                    ->send("board.post_topic", {{"ouid", std::to_string(1001 + who)}, {"text", kTopic}})
                    .at("res_code") != 0)
                break;
        // A friend's farm, which counts in the week's visits once a day.
        const int host = who == 0 ? 1002 : 1001;
        const auto visits = [&]() {
            return Database(saved.file)
                .number(
                    "SELECT IFNULL(SUM(score), 0) FROM ranking_scores WHERE ranking = ? AND "
                    "entrant = ?",
                    {kVisitsRanking, host});
        };
        const std::int64_t before = visits();
        const Json farm = devices[who]->send("farm.get_status2", {{"farm", "0"}, {"ouid", std::to_string(host)}});
        if (visits() > before) visitsCounted.emplace_back(who, truly);
        const std::string friends = std::to_string(host);
        // Help on two cells of the friend's farm, for the cooperation's points, and take the ranks reached.
        std::vector<std::string> crops;
        for (const Json& crop : farm.at("farm").value("crop", Json::array()))
            if (crops.size() < 2) crops.push_back(std::to_string(crop.at("field_id").get<int>()));
        if (!crops.empty() &&
            devices[who]
                    ->send("farm.water",
                           {{"farm", "0"}, {"field", fmt::format("{}", fmt::join(crops, ","))}, {"ouid", friends}})
                    .at("res_code") == 0)
            coopHelped.emplace_back(who, told, kCoopPointsPerCell * static_cast<std::int64_t>(crops.size()));
        devices[who]->send("coop.coop_bonus_confirm", {{"uid", std::to_string(1001 + who)}});
        // A purchase, which counts in the month's spending.
        const std::string order = fmt::format("order-{}-{}", who, bought.size());
        if (devices[who]
                ->send("billing.verify", {{"id", "1"},
                                          {"data", sandboxReceipt(order, "gold_30", kEarliestTrusted)},
                                          {"signature", "sandbox"}})
                .at("res_code") == 0)
            bought.emplace_back(who, told, kPurchasePrice);
        for (int i = 0; i < kPaidTopics; ++i) {
            const Json posted = devices[who]->send("board.post_topic", {{"ouid", friends}, {"text", kTopic}});
            if (posted.at("res_code") != 0) break;
            postsPaid.emplace_back(who, truly, posted.value("kexp", 0), posted.value("friendship", 0));
        }
        tally();
        if (devices[who]->send("friend.list").contains("suggestion")) dayCounts.emplace_back("suggestion", who, truly);
        if (devices[who]->send("fountain.toss_money", {{"fountain_owner_user_id", friends}}).at("res_code") == 0)
            dayCounts.emplace_back("toss", who, truly);
        // Yells for a neighbour's farm until the day's bound refuses them, a ticket bought whenever the day's are gone.
        for (int i = 0; i < 2 * kMostYells; ++i) {
            const int yelled = devices[who]->send("contest.vote", {{"id", "1"}, {"tid", "77"}}).at("res_code");
            if (yelled == 0) dayCounts.emplace_back("yell", who, truly);
            if (yelled == 0) continue;
            if (yelled != kNoTicket || devices[who]->send("contest.buy_ticket", {{"id", "1"}}).at("res_code") != 0)
                break;
            dayCounts.emplace_back("ticket bought", who, truly);
        }
        noteNeighbours(who);
    };
    const auto allBusy = [&](std::vector<std::unique_ptr<Device>>& devices) {
        for (int i = 0; i < history.players; ++i) busy(devices, i);
    };
    const auto logIn = [&](HistoryServer& server) {
        std::vector<std::unique_ptr<Device>> devices;
        for (int i = 0; i < history.players; ++i) {
            const bool made = uuids.size() <= static_cast<std::size_t>(i);
            if (made) {
                // Played the day before, and bought a pack of shares for a month of days.
                std::vector<std::vector<std::string>> setUps = {
                    {"away", "1"}, {"daily_pack", kFirstPack, "5", "40"}, {"advice"}, {"give", "gold", "1000"}};
                // The second may propose to the first, and has a seed to give.
                if (i > 0) setUps.push_back({"friend", "1001", i == 1 ? "900" : "0"});
                if (i == 1) setUps.push_back({"klevel", "10"}), setUps.push_back({"hold", "seed", "5", "1"});
                uuids.push_back(server.preparePlayer("farmer", setUps));
            }
            Device& device = server.device(devices);
            device.uuid = uuids[i];
            device.login();
            if (made)
                device.send(
                    "fountain.install",
                    {{"farm", "Single"}, {"farm_owner_user_id", std::to_string(1001 + i)}, {"object_id", "101"}});
        }
        return devices;
    };
    const auto setRight = [&](HistoryServer& server, std::vector<std::unique_ptr<Device>>& devices) {
        setRightTruly = truly, setRightTold = told;
        // Three days on, and once more past the end of the week running at the set-right.
        Time lastDay = 0;
        for (const Time day : {0, 1, 2, 9}) {
            if (day > 0) {
                passes((day - lastDay) * kDay - (lastDay == 0 ? kTrustSpell : 0), true);
                server.setSteady(steady + day * kDay, boot);
                server.setTime(history.real + day * kDay);
            }
            lastDay = day;
            server.workSince();
            lookAll(devices, false);
            if (costs != nullptr && (day == 0 || day == 2))
                (day == 0 ? costs->setRight : costs->plain) = server.workSince();
            // The set-right's day holds what the spell did on it.
            if (day == 0) allBusy(devices);
            const Time now = timeIn(looks[0].back().reply.at("request_dttm"), history.zone);
            // Where the overshoot closed or opened a period past the right clock (its results published, its next
            // begun), the world would stand at what it told, ahead of the right clock: that alone is named.
            if (day == 0 && history.corrected != 0 && now > history.real) {
                Database db(saved.file);
                toldTurn = db.number("SELECT COUNT(*) FROM settings WHERE name = 'world_calendar_turned' AND value > ?",
                                     {history.corrected}) != 0;
            }
            {
                Database db(saved.file);
                if (db.number("SELECT COUNT(*) FROM ranking_published WHERE ed > ?", {now}) != 0)
                    broke.push_back(fmt::format("day {}: a period published before its end", day));
                if (db.number("SELECT COUNT(*) FROM ranking_prizes WHERE ed > ?", {now}) != 0)
                    broke.push_back(fmt::format("day {}: a period's prize paid before its end", day));
                for (const std::string& wrong : periodsPaidAgainstRightClock(options, db, history.zone))
                    broke.push_back(fmt::format("day {}: {}", day, wrong));
                for (const std::string& wrong :
                     toldTurn ? std::vector<std::string>{}
                              : contestsAgainstRightClock(options, db, now, history.zone,
                                                          {localDay(history.real - setRightTruly, history.zone),
                                                           localDay(history.real - setRightTold, history.zone)},
                                                          day == 0))
                    broke.push_back(fmt::format("day {}: {}", day, wrong));
            }
            // Each month's spending holds what was bought in it, where each purchase truly came.
            for (int i = 0; i < history.players; ++i) {
                std::int64_t spent = 0;
                for (const auto& [who, boughtTold, price] : bought)
                    if (who == i && localMonth(placedTold(boughtTold), history.zone) == localMonth(now, history.zone))
                        spent += price;
                if (const std::int64_t shown = devices[i]->send("billing.get_item").at("monthly_amount");
                    shown != spent && !toldTurn)
                    broke.push_back(fmt::format("day {}: player {} spent {} this month where {} truly fell in it", day,
                                                i, shown, spent));
            }
            if (day > 0) continue;
            if (toldTurn) return;
            if (now != history.real) broke.push_back(fmt::format("not met: {} s off", now - history.real));
            // Once the line set right is believed, a day it held back is paid.
            const auto lookOnceBelieved = [&] {
                passes(kTrustSpell, true);
                server.setSteady(steady + kTrustSpell, boot);
                server.setTime(history.real + kTrustSpell);
                lookAll(devices, false);
            };
            if (!keepsEveryLapse(given, giftsLeft(*devices[0], history.zone), truly - givenTruly))
                broke.push_back("a gift lapsed, or lost some of its lapse");
            if (const Time left = proposal(now); left > proposalLeft || left < proposalLeft - (truly - givenTruly))
                broke.push_back("the proposal lapsed, or lost some of its window");
            // The serial campaigns' days count from the world's first start, where it truly was: no later than the
            // steady clock places it, which tells nothing of a reboot's minute, nor of how long the machine ran after
            // its last command.
            const Time began = Database(saved.file).number("SELECT started FROM serial_world");
            if (began < history.real - setRightTruly || began > history.real - setRightTold + history.unseen)
                broke.push_back(fmt::format("the campaigns begin {} s from where the world did",
                                            began - (history.real - setRightTruly)));
            const Time ap = looks[0].back().reply.at("user_param").at("ap_now");
            if (ap > apLeft.left + (truly - apSetTruly + apLeft.into) / kMinute)
                broke.push_back(fmt::format("the AP bar came back to {} in {} s", ap, truly - apSetTruly));
            lookOnceBelieved();
        }
    };
    if (history.playedBefore > 0) {
        options.time = history.begunRight;
        options.steadySeconds = 3000;
        options.steadyBoot = boot;
        const std::unique_ptr<HistoryServer> serving = serve();
        HistoryServer& server = *serving;
        std::vector<std::unique_ptr<Device>> devices = logIn(server);
        lookAll(devices, false);
        // A look every few days at the same hour, far from a midnight; on the last, everyone busy.
        for (Time at = 0;;) {
            const Time step = std::uniform_int_distribution<Time>(1, 4)(random) * kDay;
            if (at + step > history.playedBefore) break;
            at += step;
            passes(step, true);
            server.setSteady(3000 + at, boot);
            server.setTime(history.begunRight + at);
            lookAll(devices, false);
            if (at + 4 * kDay > history.playedBefore) allBusy(devices);
        }
        rightUntilTold = told;
        quietBefore = history.playedBefore - truly;
        passes(quietBefore, true);
        passes(history.off, false);
        ++boot;
    }
    for (std::size_t session = 0; session < history.sessions.size(); ++session) {
        options.time = machine;
        options.steadySeconds = steady;
        options.steadyBoot = boot;
        std::unique_ptr<HistoryServer> serving = serve();
        HistoryServer* server = serving.get();
        std::vector<std::unique_ptr<Device>> devices = logIn(*server);
        lookAll(devices, true);
        const bool last = session + 1 == history.sessions.size();
        // Who sent the latest command, for whom a set-up is.
        int lastSent = history.players - 1;
        Time into = 0;
        for (const Time at : history.looks[session]) {
            if (last && history.setRight == FirstStart::SetRight::Steps && into < history.stepAt &&
                history.stepAt <= at) {
                // Stepped to another reading, as wrong.
                machine = history.stepTo - (history.stepAt - into);
            }
            passes(at - into, true);
            machine += at - into, steady += at - into, into = at;
            server->setSteady(steady, boot);
            server->setTime(machine);
            const int who = std::uniform_int_distribution<int>(0, history.players - 1)(random);
            keep(who, devices[who]->send("user.mypage2"), true);
            busy(devices, who);
            lastSent = who;
        }
        passes(history.sessions[session] - into, true);
        machine += history.sessions[session] - into, steady += history.sessions[session] - into;
        server->setSteady(steady, boot);
        server->setTime(machine);
        // The player who sent the latest command buys a pack after the day's count, as the game does: the store's
        // page, then the store's receipt, which pays the first share at once.
        if (last) {
            Device& buyer = *devices[lastSent];
            const Json store = buyer.send("billing.get_item");
            const std::string receipt =
                sandboxReceipt(fmt::format("pack-{}", lastSent), kStorePack, machine, store.at("store_account"));
            EXPECT_EQ(buyer.send("billing.verify", {{"id", "21"}, {"data", receipt}, {"signature", "sandbox"}})
                          .at("res_code"),
                      0)
                << "a pack bought";
            bought.emplace_back(lastSent, told, kStorePackPrice);
            const auto pack =
                Database(saved.file).number("SELECT MAX(id) FROM daily_packs WHERE user = ?", {1001 + lastSent});
            looks[lastSent].push_back(
                {.truly = truly, .told = told, .inSpell = true, .packBought = static_cast<int>(pack)});
        }
        lookAll(devices, true);
        allBusy(devices);
        if (last) {
            // A proposal and a present from the second player to the first, and the first's AP bar run low by
            // watering the own farm; it comes back at one a minute.
            EXPECT_EQ(devices[1]->send("friend.propose", {{"tuid", "1001"}}).at("res_code"), 0) << "proposed";
            EXPECT_EQ(devices[1]
                          ->send("present.send", {{"tuid", "1001"}, {"kind", "0"}, {"id", "1"}, {"num", "1"}})
                          .at("res_code"),
                      0)
                << "a present sent";
            apLeft = runApLow(*devices[0], 1001, saved.file);
            apSetTruly = truly;
            given = giftsLeft(*devices[0], history.zone);
            givenTruly = truly;
            const Json back = devices[0]->send("user.return");
            keep(0, back, true);
            proposalLeft = proposal(timeIn(back.at("request_dttm"), history.zone));
            for (std::size_t step = 0; step < history.byHand.size(); ++step) {
                const auto& [spellOf, reading] = history.byHand[step];
                passes(spellOf, true);
                steady += spellOf;
                if (step == history.byHandBoot) {
                    // Shut down, and up again on the reading.
                    devices.clear();
                    serving.reset();
                    passes(history.byHandOff, false);
                    ++boot, steady = 30;
                    options.time = reading;
                    options.steadySeconds = steady;
                    options.steadyBoot = boot;
                    serving = serve();
                    server = serving.get();
                    devices = logIn(*server);
                }
                server->setSteady(steady, boot);
                server->setTime(reading);
                const int who = std::uniform_int_distribution<int>(0, history.players - 1)(random);
                keep(who, devices[who]->send("user.mypage2"), true);
            }
            if (history.setRight != FirstStart::SetRight::AtBoot) {
                passes(history.lastSpell, true);
                steady += history.lastSpell;
                server->setSteady(steady, boot);
                server->setTime(history.real);
                setRight(*server, devices);
            }
        }
        // A reboot takes a minute of the calendar, and a restart a few seconds of both clocks.
        if (last || history.reboots.at(session)) {
            ++boot, steady = 30, machine += 60;
            passes(kMinute, false);
        } else {
            steady += 5, machine += 5;
            passes(5, true);
        }
    }
    if (history.setRight == FirstStart::SetRight::AtBoot) {
        options.time = history.real;
        options.steadySeconds = steady;
        options.steadyBoot = boot;
        const std::unique_ptr<HistoryServer> serving = serve();
        std::vector<std::unique_ptr<Device>> devices = logIn(*serving);
        setRight(*serving, devices);
    }
    if (toldTurn) {
        broke.push_back("stands at a period it published or opened on the overshoot");
        return broke;
    }
    // No right day holds more of the spell's goods or topics than its bound, where they truly fell.
    {
        // Where a right clock placed it, which counts the time the machine lay off.
        const auto placed = [&](Time trulyAt) { return trulyAt + history.real - setRightTruly; };
        Database db(saved.file);
        std::map<std::tuple<int, int, int>, int> goods, topics;
        for (const Json& row : db.rows("SELECT giver, target, given FROM goods WHERE giver >= 1001 AND target >= 1001"))
            ++goods[{row.at("giver"), row.at("target"), localDay(row.at("given"), history.zone)}];
        for (const Json& row : db.rows("SELECT writer, owner, posted FROM board_topics WHERE text = ?", {kTopic}))
            ++topics[{row.at("writer"), row.at("owner"), localDay(row.at("posted"), history.zone)}];
        for (const auto& [key, count] : goods)
            if (count > 1) broke.push_back(fmt::format("day {}: {} goods to one friend", std::get<2>(key), count));
        // The day's pay for writing on friends' boards, on the right day each post truly came.
        std::map<std::pair<int, int>, std::pair<std::int64_t, std::int64_t>> paid;
        for (const auto& [who, postTruly, exp, friendship] : postsPaid) {
            auto& [exps, points] = paid[{who, localDay(placed(postTruly), history.zone)}];
            exps += exp, points += friendship;
        }
        std::map<std::pair<int, int>, int> visited;
        for (const auto& [who, visitTruly] : visitsCounted)
            ++visited[{who, localDay(placed(visitTruly), history.zone)}];
        for (const auto& [key, count] : visited)
            if (count > 1) broke.push_back(fmt::format("day {}: {} visits to one farm counted", key.second, count));
        for (const auto& [key, sums] : paid)
            if (sums.first > kPostsExpADay || sums.second > kPostsFriendshipADay)
                broke.push_back(fmt::format("day {}: {} experience and {} friendship for posts", key.second, sums.first,
                                            sums.second));
        for (const auto& [key, count] : topics)
            if (count > kTopicsADay)
                broke.push_back(fmt::format("day {}: {} topics on one board", std::get<2>(key), count));
        std::map<std::tuple<std::string, int, int>, int> counted;
        for (const auto& [what, who, countTruly] : dayCounts)
            ++counted[{what, who, localDay(placed(countTruly), history.zone)}];
        for (const auto& [key, count] : counted) {
            const auto& [what, who, day] = key;
            const int most = what == "yell" || what == "ticket bought" ? kMostYells : 1;
            const auto bought = counted.find({"ticket bought", who, day});
            const int free = what != "yell" ? 0 : count - (bought != counted.end() ? bought->second : 0);
            if (count > most || free > kDayTickets)
                broke.push_back(fmt::format("day {}: player {}, {} {}", day, who, count, what));
        }
    }
    // No rank of the cooperation's fortnight is paid twice in a right fortnight, nor before it truly reached it.
    {
        Database db(saved.file);
        for (int i = 0; i < history.players; ++i) {
            std::vector<std::pair<Time, std::int64_t>> helped;
            for (const auto& [who, helpTold, points] : coopHelped)
                if (who == i) helped.emplace_back(placedTold(helpTold), points);
            for (const std::string& wrong : coopRanksAgainstRightClock(options, db, 1001 + i, helped, history.zone))
                broke.push_back(wrong);
        }
    }
    // Nothing of the week's visits is published before the right clock's week that it truly fell in has ended, nor
    // twice: at each point, what was published is no more than what was scored in weeks ended by then.
    {
        const auto week = [&](Time at) {
            // Weeks begin on Mondays, and day 0 was a Thursday.
            const int day = localDay(at, history.zone) - 4;
            return (day >= 0 ? day : day - 6) / 7;
        };
        std::map<int, std::vector<std::pair<Time, std::int64_t>>> scoredOf;
        std::map<int, std::int64_t> lastScored;
        std::set<int> reported;
        for (const Tally& each : tallies) {
            const Time at = each.truly + history.real - setRightTruly;
            auto& scored = scoredOf[each.host];
            std::int64_t& last = lastScored[each.host];
            scored.emplace_back(at, std::max<std::int64_t>(0, each.scored - last));
            last = each.scored;
            std::int64_t ended = 0;
            for (const auto& [when, score] : scored)
                if (week(when) < week(at)) ended += score;
            if (each.published > ended && reported.insert(each.host).second)
                broke.push_back(
                    fmt::format("player {}: {} of the week's visits published by day {}, of {} scored in "
                                "weeks ended by then",
                                each.host - 1001, each.published, localDay(at, history.zone), ended));
        }
    }
    // No release ran before it was made: the world begins at the release's date, whatever the wrong clock read.
    if (history.playedBefore == 0 && history.first < history.released &&
        (!firstDay || *firstDay > localDay(history.released, history.zone) + 1))
        broke.push_back("begun where the wrong clock read");
    for (int i = 0; i < history.players; ++i) {
        RightClockDays days{.zone = history.zone,
                            .longest = longestDay(history.real, history.zone),
                            .doubtedUntil = history.real + kTrustSpell};
        for (Look look : looks[i]) {
            look.truly += history.real - setRightTruly;
            look.told += history.real - setRightTold + (look.told <= rightUntilTold ? quietBefore : 0);
            if (!days.paid) days.playedTheDayBefore(look);
            days.look(look);
        }
        days.finish();
        for (const std::string& wrong : days.wrong) broke.push_back(fmt::format("player {}, day {}", i, wrong));
    }
    return broke;
}

/// Two players on a new world first started on 1970 log in, and the clock is set right two minutes later: on a right
/// clock the two minutes and the first command after are one day, so nothing more is paid then, and the days after
/// pay as they come. Before, the set-right paid the daily bonus again (money 700 to 900, the count a day on) with a
/// pack's next share, since the move lands the spell by whole cycles of 84 days up to 84 days before the reading; and
/// a spell of days paid the gift for coming back after 14 days away to players who had played minutes before.
TEST(NewWorldAnchor, TheDayTheClockIsSetRightIsTheDayLastPlayedForWhatIsPaidADay) {
    FirstStart minutes;
    const std::vector<std::string> broke = play(minutes);
    EXPECT_TRUE(broke.empty()) << fmt::format("{}", fmt::join(broke, "; "));
    FirstStart days;
    days.zone = "America/New_York";
    days.sessions = {9 * kDay};
    days.looks = {{kDay, 3 * kDay, 5 * kDay}};
    days.setRight = FirstStart::SetRight::AtBoot;
    const std::vector<std::string> brokeOverDays = play(days);
    EXPECT_TRUE(brokeOverDays.empty()) << fmt::format("{}", fmt::join(brokeOverDays, "; "));
}

/// A board that restores its clock from its last shutdown reads a moment before the release was made: that clock is
/// wrong, as a dead battery's. Before, it was taken at once, and the set-right months later was a leap that lapsed
/// every friend's gift in the box.
TEST(NewWorldAnchor, AFirstReadingBeforeTheReleasesDateIsHeldAndMovedAtTheRightClock) {
    FirstStart restored;
    restored.first = kReleased - 200 * kDay;
    restored.sessions = {10 * kMinute};
    restored.real = kReleased + 30 * kDay;
    const std::vector<std::string> broke = play(restored);
    EXPECT_TRUE(broke.empty()) << fmt::format("{}", fmt::join(broke, "; "));
}

/// A new world played on a dead battery through a spell in which a player scores in the weekly visits ranking (12),
/// then set right: the week running on the right clock holds what the spell scored, nothing is published or paid at
/// the set-right, and that week is paid once at its end, its period apart from every one published before. Before,
/// the spell's week was moved by whole cycles of 84 days to weeks before the reading, and the walk published it at
/// the set-right, a week or more early.
TEST(NewWorldAnchor, TheWeekRunningWhenTheClockIsSetRightHoldsTheSpellsScoreAndIsPaidOnceAtItsEnd) {
    struct Case {
        const char* zone;
        Time spell;
        /// The right clock at the set-right, local: a Wednesday, a Monday just after midnight, a Sunday just before
        /// it, a Friday.
        const char* real;
    };
    const Case cases[] = {{"Asia/Taipei", 3 * kDay, "2026-12-09 10:00:00"},
                          {"America/New_York", 10 * kDay, "2026-12-14 00:30:00"},
                          {"Europe/Berlin", 2 * kHour, "2026-12-13 23:30:00"},
                          {"Asia/Kolkata", 20 * kDay, "2026-12-11 15:00:00"}};
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.zone << ", a spell of " << each.spell << " s, set right at "
                                        << each.real);
        SavedWorld saved("anchor-week");
        ServerOptions options = saved.options;
        options.timeZone = each.zone;
        options.releasedOn = kReleased;
        options.time = kDeadBattery;
        options.steadySeconds = 1000;
        options.steadyBoot = 1;
        const Time real = timeIn(each.real, each.zone);
        const Zone named = *Zone::named(each.zone);
        const ZoneScope zone(named);
        LocalServer server(options);
        Device device(server.port());
        device.uuid = server.control().preparePlayer("farmer");
        device.login();
        for (Time at = 0; at <= each.spell; at += std::min<Time>(each.spell, kDay)) {
            server.control().setSteady(1000 + at, 1);
            device.send("user.mypage2");
        }
        const auto rows = [&](const char* sql) {
            Database db(saved.file);
            std::multiset<std::string> found;
            for (const Json& row : db.rows(sql)) found.insert(row.dump());
            return found;
        };
        // What was published and paid, apart from its dates, which the set-right moves.
        const char* results =
            "SELECT contest, special, rank, score FROM ranking_results WHERE user = 1001 ORDER BY special, contest";
        const char* prizes =
            "SELECT ranking, rank, score, items FROM ranking_prizes WHERE user = 1001 ORDER BY ranking, st";
        const std::multiset<std::string> resultsBefore = rows(results), prizesBefore = rows(prizes);
        const auto score = [&]() {
            Database db(saved.file);
            return db.row(
                "SELECT period, score FROM ranking_scores WHERE ranking = 12 AND entrant = 1001 ORDER BY "
                "period DESC LIMIT 1");
        };
        const Json spellScore = score();
        ASSERT_FALSE(spellScore.is_null());
        ASSERT_GT(spellScore.at("score").get<Time>(), 0);

        server.control().setSteady(1000 + each.spell + 2 * kMinute, 1);
        server.control().setTime(real);
        device.send("user.mypage2");
        EXPECT_EQ(rows(results), resultsBefore) << "nothing published at the set-right";
        // A prize owed before may be paid at the look, none new.
        EXPECT_TRUE(std::ranges::includes(prizesBefore, rows(prizes))) << "nothing paid at the set-right";
        const Json running = score();
        const Time week = running.at("period");
        EXPECT_LE(week, real);
        EXPECT_GT(week, real - 7 * kDay) << "the right clock's running week";
        EXPECT_EQ(localTime(week).hour, 0);
        EXPECT_GE(running.at("score").get<Time>(), spellScore.at("score").get<Time>()) << "with what the spell scored";

        // Two days past the week's end, when its results are out.
        const Time later = wallClockDaysLater(week, 9) - real;
        server.control().setSteady(1000 + each.spell + 2 * kMinute + later, 1);
        server.control().setTime(real + later);
        device.send("user.mypage2");
        Database db(saved.file);
        EXPECT_EQ(db.number("SELECT COUNT(*) FROM ranking_results WHERE user = 1001 AND contest = 12 AND special = 0 "
                            "AND score >= ? AND ed = ?",
                            {running.at("score").get<Time>(), wallClockDaysLater(week, 7) - 1}),
                  1)
            << "published with its week";
        std::optional<Time> lastDay;
        for (const Json& period :
             db.rows("SELECT first_day, last_day FROM ranking_published WHERE ranking = 12 ORDER BY first_day")) {
            if (lastDay) EXPECT_GT(period.at("first_day").get<Time>(), *lastDay) << "periods that overlap";
            lastDay = period.at("last_day").get<Time>();
        }
    }
}

/// A new world first started on a clock a day before the release's date, which it holds, and shut down; the next boot
/// reads a right clock days on, on a Sunday evening: the world is moved onto it, and doubts it for that boot in case it
/// is set right again. The week that ends in that boot is published at its end, as on a right clock. Before, it waited
/// for the next boot: no period closed on a line doubted in its boot, and a clock right from then on published its
/// periods a boot late.
TEST(NewWorldAnchor, AWeekEndingInTheBootAHeldClockWasMovedAtIsPublishedAtItsEnd) {
    SavedWorld saved("anchor-held-week");
    ServerOptions options = saved.options;
    options.timeZone = kZone;
    options.releasedOn = kReleased;
    options.time = kReleased - kDay;
    options.steadySeconds = 3000;
    options.steadyBoot = 1;
    const Zone named = *Zone::named(kZone);
    const ZoneScope zone(named);
    std::string uuid;
    {
        LocalServer server(options);
        Device device(server.port());
        device.uuid = uuid = server.control().preparePlayer("farmer");
        device.login();
        server.control().setSteady(3000 + kHour, 1);
        server.control().setTime(kReleased - kDay + kHour);
        device.send("user.mypage2");
    }
    const Time right = timeIn("2026-09-06 21:00:00"), monday = timeIn("2026-09-07 00:00:00");
    options.time = right;
    options.steadyBoot = 2;
    LocalServer server(options);
    Device device(server.port());
    device.uuid = uuid;
    device.login();
    device.send("user.mypage2");
    const auto published = [&] {
        return Database(saved.file)
            .number("SELECT COUNT(*) FROM ranking_published WHERE ranking = 12 AND special = 0 AND ed = ?",
                    {monday - 1});
    };
    EXPECT_EQ(published(), 0) << "before its end";
    server.control().setSteady(3000 + (monday - right) + kHour, 2);
    server.control().setTime(monday + kHour);
    device.send("user.mypage2");
    EXPECT_EQ(published(), 1) << "an hour past its end, in the boot it was moved at";
}

/// A new world first started on a clock a day before the release's date, which it holds, with a prepared player who has
/// farmed in the harvest fair's (114) last period, long over at the world's own first day; the clock is set right days
/// or months on, in the fair's next period (12/31 to 1/6), or weeks on, past that period's results. A right clock's
/// world begun then never held the earlier period, so it is neither published nor paid, nor counted in the next; that
/// next one, which the world truly lived through, is published, with nothing of the player's in it. Before, the earlier
/// period went to the next, whose results paid the player as 19th, a place nobody played for; and with nothing moved
/// into it, a period whose results came out in the spell was never published.
TEST(NewWorldAnchor, APeriodOverBeforeTheWorldTrulyBeganIsNeitherPublishedNorPaid) {
    struct Case {
        Time gap;
        /// How long the spell ran, by the steady clock, before the set-right.
        Time spell;
    };
    const Time begun = timeIn("2027-01-02 10:00:00"), nextEnd = timeIn("2027-01-07 00:00:00") - 1;
    for (const Case& each : {Case{3 * kDay, 5 * kMinute}, Case{90 * kDay, 5 * kMinute}, Case{3 * kDay, 21 * kDay}}) {
        SCOPED_TRACE(testing::Message() << "made " << each.gap / kDay << " days before, a spell of " << each.spell
                                        << " s");
        SavedWorld saved("anchor-period-before");
        ServerOptions options = saved.options;
        options.timeZone = kZone;
        const Time released = begun - each.gap;
        options.releasedOn = released;
        options.time = released - kDay;
        options.steadySeconds = 3000;
        options.steadyBoot = 1;
        const Zone named = *Zone::named(kZone);
        const ZoneScope zone(named);
        LocalServer server(options);
        Device device(server.port());
        device.uuid = server.control().preparePlayer("farmer");
        device.login();
        const auto prepared = [&] {
            return Database(saved.file)
                .row("SELECT period FROM ranking_scores WHERE ranking = 114 AND entrant = 1001 AND score > 0");
        };
        const Json before = prepared();
        ASSERT_FALSE(before.is_null());
        ASSERT_LT(before.at("period").get<Time>() + 7 * kDay, released) << "a period over at the first day";
        const auto look = [&](Time after) {
            server.control().setSteady(3000 + after, 1);
            server.control().setTime(after < each.spell + kHour ? released - kDay + after : begun + after);
            device.send("user.mypage2");
        };
        look(each.spell);
        look(each.spell + kHour);
        EXPECT_TRUE(prepared().is_null()) << "counted in the next period";
        look(std::max(each.spell + 2 * kHour, timeIn("2027-01-08 10:00:00") - begun));
        device.send("present.list");
        Database db(saved.file);
        EXPECT_EQ(db.number("SELECT COUNT(*) FROM ranking_published WHERE ranking = 114 AND ed < ?", {begun}), 0)
            << "published before the world truly began";
        EXPECT_EQ(db.number("SELECT COUNT(*) FROM ranking_published WHERE ranking = 114 AND ed = ?", {nextEnd}), 1)
            << "the period the world truly lived through, published";
        EXPECT_EQ(db.number("SELECT COUNT(*) FROM ranking_results WHERE contest = 114 AND special = 1 AND user = 1001"),
                  0)
            << "ranked";
        EXPECT_EQ(db.number("SELECT (SELECT COUNT(*) FROM ranking_prizes WHERE ranking = 114 AND user = 1001) + "
                            "(SELECT COUNT(*) FROM gifts WHERE user = 1001 AND message LIKE ?)",
                            {"%春日豐收祭%"}),
                  0)
            << "owed or paid";
    }
}

/// A new world played on a dead battery, in which a player enters the day's sweepstakes: its spell of 17 hours crosses
/// the world's own midnight, but truly lies within one right day. Nothing is drawn in the spell or at the set-right,
/// and the round is drawn once the right day is over. Before, it was drawn at the world's own midnight, hours before
/// the right day's round ended.
TEST(NewWorldAnchor, ASweepstakesRoundThatEndsInASpellIsDrawnOnceTheRightRoundEnds) {
    SavedWorld saved("anchor-sweepstakes");
    ServerOptions options = saved.options;
    options.timeZone = kZone;
    options.releasedOn = kReleased;
    options.time = kDeadBattery;
    options.steadySeconds = 1000;
    options.steadyBoot = 1;
    // 20:00 in Taipei: the spell truly began at 03:00 that day, and the world's own day at 08:00.
    const Time real = timeIn("2026-12-09 20:00:00");
    LocalServer server(options);
    Device device(server.port());
    device.uuid = server.control().preparePlayer("farmer");
    device.login();
    // The sweepstakes of one day's rounds.
    ASSERT_EQ(device.send("sweep.apply", {{"id", "3"}, {"num", "2"}}).at("res_code"), 0);
    const auto drawn = [&](Time steady, Time machine) {
        server.control().setSteady(steady, 1);
        server.control().setTime(machine);
        return device.send("user.mypage2").contains("sweep_confirm_result");
    };
    for (Time at = kHour; at <= 17 * kHour; at += kHour)
        EXPECT_FALSE(drawn(1000 + at, kDeadBattery + at)) << "drawn " << at << " s into the spell";
    const Time steady = 1000 + 17 * kHour + kMinute;
    EXPECT_FALSE(drawn(steady, real)) << "drawn at the set-right";
    EXPECT_FALSE(drawn(steady + kTrustSpell, real + kTrustSpell)) << "drawn before the right day is over";
    EXPECT_TRUE(drawn(steady + 5 * kHour, real + 5 * kHour)) << "not drawn once the right day is over";
    EXPECT_FALSE(drawn(steady + 5 * kHour + kMinute, real + 5 * kHour + kMinute)) << "drawn twice";
}

/// Generated first starts: any wrong first reading (a dead battery's 1970, 2000, 2010, or a moment from 2024 to the
/// release's date), spells of a minute to five weeks in up to three sessions with reboots or restarts between, two or
/// three players, zones of summer time and of half hours, set right in one step, in two or at a boot, from the
/// release's date to a year after. Each is held to a right clock, every look on the day it truly came: no day pays the
/// daily bonus, a pack's share or the gift for coming back twice, nor leaves them unpaid where the steady clock could
/// tell, no gift or proposal lapses sooner, the AP bar comes back no faster, the serial campaigns count from where the
/// world truly began, each contest's period stands where a world begun on its true first day has it, no right day
/// holds two goods to one friend or more than 30 topics on one board, a pack bought after the day's count pays once a
/// right day, and the world is at the right clock. Before, all 64 broke: the AP bar was full two minutes after the
/// set-right (88 of 88 for 2 and 4), the campaigns began 57 to 80 days before the world did, and 8 paid a day's bonus
/// twice (a spell over the world's midnight within one day of the right clock) or not at all. With the contests moved
/// by whole cycles and the day's bounds counted on the world's own days, all 64 broke again: every contest stood days
/// off a right clock's, 6 took 60 topics and two goods on one right day, and 2 paid the later pack twice on a day.
TEST(NewWorldAnchor, GeneratedFirstStartsOnWrongClocksPayEachDayOnceAndLapseNothingSooner) {
    const Time released = generatedRelease();
    const char* zones[] = {"UTC",          "Europe/Berlin",  "America/New_York", "Australia/Lord_Howe",
                           "Asia/Kolkata", "Pacific/Chatham"};
    constexpr int kHistories = 64;
    std::mt19937 random(historiesSeed(146));
    const auto pick = [&](Time from, Time to) { return std::uniform_int_distribution<Time>(from, to)(random); };
    std::vector<std::string> broken;
    for (int number = 0; number < kHistories; ++number) {
        FirstStart history;
        history.seed = static_cast<unsigned>(number);
        history.released = released;
        const Time wrong[] = {kDeadBattery, 946'684'800, 1'262'304'000, pick(kEarliestTrusted, released - kHour)};
        history.first = wrong[pick(0, 3)];
        history.zone = zones[pick(0, 5)];
        history.players = static_cast<int>(pick(2, 3));
        const Time spells[] = {pick(kMinute, 2 * kMinute), pick(2 * kMinute, 15 * kMinute), pick(kHour, 20 * kHour),
                               pick(kDay, 35 * kDay)};
        const Time spell = spells[pick(0, 3)];
        const auto sessions = static_cast<std::size_t>(spell < 10 * kMinute ? 1 : pick(1, 3));
        history.sessions.assign(sessions, spell / static_cast<Time>(sessions));
        history.looks.assign(sessions, {});
        for (std::size_t session = 0; session < sessions; ++session) {
            history.reboots.push_back(pick(0, 1) == 1);
            std::vector<Time>& looks = history.looks[session];
            for (Time i = 0, n = pick(0, 3); i < n; ++i) looks.push_back(pick(1, history.sessions[session] - 1));
            std::ranges::sort(looks);
        }
        history.setRight = static_cast<FirstStart::SetRight>(pick(0, 2));
        if (history.setRight == FirstStart::SetRight::Steps) {
            history.stepAt = history.sessions.back() / 2;
            history.looks.back().push_back(history.stepAt + 1);
            std::ranges::sort(history.looks.back());
            history.stepTo = history.first < kEarliestTrusted ? pick(kEarliestTrusted, released - kDay) : 946'684'800;
        }
        // The world was truly begun at the release's date at the earliest.
        history.real = released + spell + kHour + pick(0, 365 * kDay);
        const std::vector<std::string> broke = play(history, generatedOn(number));
        if (!broke.empty())
            broken.push_back(
                fmt::format("history {} (first on {}, {}, {} players, a spell of {} s in {}, set right {} "
                            "at {}): {}",
                            number, history.first, history.zone, history.players, spell, sessions,
                            static_cast<int>(history.setRight), history.real, fmt::join(broke, "; ")));
    }
    EXPECT_TRUE(broken.empty()) << broken.size() << " of " << kHistories << " histories broke:\n"
                                << fmt::format("{}", fmt::join(broken, "\n"));
}

/// The first moments of the local days from `from` to `to` on which the zone's clocks go back (`back`) or on.
std::vector<Time> daysOfChange(const std::string& zone, Time from, Time to, bool back) {
    const std::optional<Zone> named = Zone::named(zone);
    std::vector<Time> days;
    for (Time at = from; at < to; at += kHour) {
        const int before = named->offsetAt(at), after = named->offsetAt(at + kHour);
        if (before != after && (after < before) == back) days.push_back(named->startOfDay(localDay(at + kHour, zone)));
    }
    return days;
}

/// Generated first starts on a wrong clock whose spell of a day or two truly runs over a day of summer time's end
/// (25 hours, or 24.5 on Lord Howe), its start (23 or 23.5 hours) or an ordinary midnight, in zones with summer time,
/// half-hour offsets or neither. The clock is a dead battery's, one held before the release's date, or one just before
/// the date that runs on past it; the spell is played in one to three boots or starts, and set right in one step,
/// through another wrong reading, or at a boot. A look comes early on that day and another a day or a little more
/// later, with a few others at random; each is held to a right clock's days as above: one daily bonus and one pack's
/// share a right day, no day's bound passed. Before, with the longest day found by four samples of the year, a spell
/// over a 25-hour day paid it twice and let it hold 60 topics on one board.
TEST(NewWorldAnchor, GeneratedSpellsOverADayOfSummerTimesChangePayEachRightDayOnce) {
    const Time released = generatedRelease();
    struct Where {
        const char* zone;
        bool changes;
    };
    const Where zones[] = {
        {"Europe/Berlin", true}, {"America/New_York", true}, {"Australia/Lord_Howe", true}, {"Pacific/Chatham", true},
        {"UTC", false},          {"Asia/Kolkata", false}};
    const char* kinds[] = {"over the clocks going back", "over the clocks going on", "over a midnight"};
    constexpr int kHistories = 48;
    std::mt19937 random(historiesSeed(1517));
    const auto pick = [&](Time from, Time to) { return std::uniform_int_distribution<Time>(from, to)(random); };
    std::vector<std::string> broken;
    for (int number = 0; number < kHistories; ++number) {
        const Where& where = zones[pick(0, 5)];
        const int kind = !where.changes || number % 5 == 4 ? 2 : number % 2;
        FirstStart history;
        history.seed = static_cast<unsigned>(number);
        history.released = released;
        history.zone = where.zone;
        history.players = static_cast<int>(pick(2, 3));
        const std::optional<Zone> zone = Zone::named(where.zone);
        Time day = 0;
        if (kind == 2) {
            day = zone->startOfDay(localDay(released + pick(kDay, 365 * kDay), where.zone));
        } else {
            const std::vector<Time> days = daysOfChange(where.zone, released, released + 365 * kDay, kind == 0);
            day = days.at(static_cast<std::size_t>(pick(0, static_cast<Time>(days.size()) - 1)));
        }
        const Time length = zone->startOfDay(localDay(day, where.zone) + 1) - day;
        // The spell's first look early on that day, or just before it; a second a day on, give or take the time by
        // which the day is longer or shorter; the set-right within the day after or later.
        const Time slack = length != kDay ? std::abs(length - kDay) : kHour;
        const Time into = pick(-slack / 4, slack), start = day + into;
        const Time spell = kDay + pick(2 * kHour, 30 * kHour);
        std::vector<Time> looks = {kDay + pick(-slack / 4, slack - std::max<Time>(into, 0))};
        for (Time i = 0, n = pick(0, 2); i < n; ++i) looks.push_back(pick(kMinute, spell - kMinute));
        std::ranges::sort(looks);
        const int clock = static_cast<int>(pick(0, 4));
        const char* clocks[] = {"1970", "2000", "2010", "held before the release's date", "run on past that date"};
        const Time wrong[] = {kDeadBattery, 946'684'800, 1'262'304'000,
                              pick(kEarliestTrusted, released - spell - 2 * kDay), released - pick(kHour, kDay)};
        history.first = wrong[clock];
        // Cut into sessions at moments of the spell, a reboot's minute or a restart's few seconds between.
        const auto sessions = static_cast<std::size_t>(pick(1, 3));
        std::vector<Time> cuts = {0};
        for (std::size_t i = 1; i < sessions; ++i) cuts.push_back(pick(kHour, spell - kHour));
        cuts.push_back(spell);
        std::ranges::sort(cuts);
        history.sessions.clear(), history.reboots.clear(), history.looks.assign(sessions, {});
        Time between = 0;
        for (std::size_t i = 0; i < sessions; ++i) {
            history.sessions.push_back(cuts[i + 1] - cuts[i]);
            history.reboots.push_back(pick(0, 1) == 1);
            if (i + 1 < sessions) between += history.reboots.back() ? kMinute : 5;
            for (const Time at : looks)
                if (at > cuts[i] && at < cuts[i + 1]) history.looks[i].push_back(at - cuts[i]);
        }
        // In one step or at the next boot; a dead battery's also through another wrong reading before it.
        const FirstStart::SetRight ways[] = {FirstStart::SetRight::OneStep, FirstStart::SetRight::AtBoot,
                                             FirstStart::SetRight::Steps};
        history.setRight = ways[pick(0, clock < 3 ? 2 : 1)];
        if (history.setRight == FirstStart::SetRight::Steps) {
            history.stepAt = history.sessions.back() / 2;
            history.looks.back().push_back(history.stepAt + 1);
            std::ranges::sort(history.looks.back());
            history.stepTo = pick(kEarliestTrusted, released - 2 * kDay);
        }
        history.real =
            start + spell + between + (history.setRight == FirstStart::SetRight::AtBoot ? kMinute : history.lastSpell);
        const std::vector<std::string> broke = play(history, generatedOn(number));
        if (!broke.empty())
            broken.push_back(fmt::format(
                "history {} ({}, {}: a day of {} s, first look {} s into it, a spell of {} s on {} in {} sessions "
                "cut at {}, set right {}, looks at {}): {}",
                number, kinds[kind], where.zone, length, into, spell, clocks[clock], sessions, fmt::join(cuts, ", "),
                static_cast<int>(history.setRight), fmt::join(looks, ", "), fmt::join(broke, "; ")));
    }
    EXPECT_TRUE(broken.empty()) << broken.size() << " of " << kHistories << " histories broke:\n"
                                << fmt::format("{}", fmt::join(broken, "\n"));
}

/// Generated first starts on a wrong clock whose players look in at moments a right clock places minutes before or
/// after its midnights, or 23.5 to 25 hours apart, over days of 23, 24, 24.5 and 25 hours, and one player back after
/// some 14 days, set right an hour or months past the world's own moment; in zones with summer time and half-hour
/// offsets. On its own days the world cannot tell such looks' right days apart, and holds back a day it cannot tell
/// from the last one paid: each is held to a right clock's days as above, every right day looked in on paid one daily
/// bonus and one pack's share, once, and the gift for coming back for the right day it was due. Before, a day held
/// back and passed by a later count on another right day was never paid (looks at 20:00, at 19:30 the day after and
/// at 20:30 the day after that paid the first and third), and the gift for 14 days away could wait for good.
TEST(NewWorldAnchor, GeneratedLooksAroundRightMidnightsPayEachRightDayOnce) {
    const char* zones[] = {"Europe/Berlin",   "America/New_York", "Australia/Lord_Howe",
                           "Pacific/Chatham", "Asia/Kolkata",     "UTC"};
    constexpr int kHistories = 40;
    std::mt19937 random(historiesSeed(1513));
    const auto pick = [&](Time from, Time to) { return std::uniform_int_distribution<Time>(from, to)(random); };
    std::vector<std::string> broken;
    for (int number = 0; number < kHistories; ++number) {
        FirstStart history;
        history.seed = static_cast<unsigned>(number);
        history.zone = zones[pick(0, 5)];
        const std::optional<Zone> zone = Zone::named(history.zone);
        const Time wrong[] = {kDeadBattery, 946'684'800, 1'262'304'000};
        history.first = wrong[pick(0, 2)];
        const bool away = number % 4 == 3;
        const Time spell = away ? 14 * kDay + pick(2 * kHour, 20 * kHour) : pick(2 * kDay, 5 * kDay);
        // An hour past the world's own moment, which begins at the release's date, or months; the days around the
        // clocks' changes come up among the months.
        history.real =
            kReleased + spell + 2 * kMinute + (pick(0, 1) == 0 ? pick(kHour, 2 * kHour) : pick(30 * kDay, 300 * kDay));
        const Time begun = history.real - 2 * kMinute - spell;
        // Right midnights by minutes either side, or looks a day apart give or take an hour.
        const auto nearMidnight = [&](Time at) {
            const Time midnight = zone->startOfDay(localDay(at + 12 * kHour, history.zone));
            return midnight + (pick(0, 1) == 0 ? -1 : 1) * pick(kMinute, 40 * kMinute);
        };
        std::vector<Time> looks;
        Time at = begun + pick(kMinute, 20 * kHour);
        if (away) {
            looks.push_back(nearMidnight(at));
            looks.push_back(nearMidnight(looks.back() + 14 * kDay));
        } else {
            for (; at < begun + spell; at += pick(23 * kHour + 30 * kMinute, 25 * kHour))
                looks.push_back(pick(0, 2) == 0 ? nearMidnight(at) : at);
        }
        std::vector<Time>& into = history.looks[0];
        for (const Time look : looks)
            if (look - begun > 0 && look - begun < spell) into.push_back(look - begun);
        std::ranges::sort(into);
        history.sessions = {spell};
        history.reboots = {false};
        history.players = 2;
        const std::vector<std::string> broke = play(history);
        if (!broke.empty())
            broken.push_back(fmt::format("history {} ({}, first on {}, a spell of {} s from {}, looks at {}): {}",
                                         number, history.zone, history.first, spell, begun, fmt::join(into, ", "),
                                         fmt::join(broke, "; ")));
    }
    EXPECT_TRUE(broken.empty()) << broken.size() << " of " << kHistories << " histories broke:\n"
                                << fmt::format("{}", fmt::join(broken, "\n"));
}

/// Generated first starts on a clock whose line the world has cause to doubt, each held to a right clock as above:
/// - a first reading just before the release's date, on a clock that runs on past it within a session, in one boot
///   or after others, and on through shutdowns, set right in one step or at a boot months later: the reading past the
///   date is on the line of one the world did not trust, and no truer for having run on;
/// - a board without a clock battery, up a minute or a few, whose clock reads its last shutdown (an hour to months
///   back, past the release's date), set right by a time daemon minutes later;
/// - a clock gone wrong set right by hand in two or three steps minutes apart, the first past the release's date but
///   short of the right clock.
TEST(NewWorldAnchor, GeneratedFirstStartsOnADoubtedLineAreMovedOntoTheRightClock) {
    const Time released = generatedRelease();
    const char* zones[] = {"UTC",          "Europe/Berlin",  "America/New_York", "Australia/Lord_Howe",
                           "Asia/Kolkata", "Pacific/Chatham"};
    constexpr int kHistories = 48;
    std::mt19937 random(historiesSeed(151));
    const auto pick = [&](Time from, Time to) { return std::uniform_int_distribution<Time>(from, to)(random); };
    const char* kinds[] = {"run past the release's date", "a restored shutdown time", "set right by hand in steps"};
    std::vector<std::string> broken;
    for (int number = 0; number < kHistories; ++number) {
        FirstStart history;
        history.seed = static_cast<unsigned>(number);
        history.released = released;
        history.zone = zones[pick(0, 5)];
        history.players = static_cast<int>(pick(2, 3));
        const int kind = number % 3;
        Time spell = 0;
        std::size_t sessions = 1;
        if (kind == 1) {
            const Time back[] = {pick(kHour, 3 * kHour), pick(kDay, 3 * kDay), 40 * kDay, pick(40 * kDay, 200 * kDay)};
            const Time shutdown = back[pick(0, 3)];
            history.steady = pick(20, 4 * kMinute);
            spell = pick(kMinute, 6 * kMinute);
            history.real = released + shutdown + spell + 2 * kMinute + pick(0, 365 * kDay);
            history.first = history.real - shutdown - spell - 2 * kMinute;
            history.sessions = {spell};
            history.reboots = {false};
            history.looks = {{}};
            for (Time i = 0, n = pick(0, 2); i < n; ++i) history.looks[0].push_back(pick(1, spell - 1));
            std::ranges::sort(history.looks[0]);
        } else {
            const Time spells[] = {pick(kHour, 20 * kHour), pick(kDay, 35 * kDay)};
            spell = spells[pick(0, 1)];
            sessions = static_cast<std::size_t>(pick(1, 3));
            history.sessions.assign(sessions, spell / static_cast<Time>(sessions));
            history.looks.assign(sessions, {});
            for (std::size_t session = 0; session < sessions; ++session) {
                history.reboots.push_back(pick(0, 1) == 1);
                std::vector<Time>& looks = history.looks[session];
                for (Time i = 0, n = pick(0, 3); i < n; ++i) looks.push_back(pick(1, history.sessions[session] - 1));
                std::ranges::sort(looks);
            }
            history.real = released + spell + kHour + pick(30 * kDay, 365 * kDay);
            history.setRight = pick(0, 1) == 1 ? FirstStart::SetRight::AtBoot : FirstStart::SetRight::OneStep;
        }
        if (kind == 0) {
            // The clock passes the release's date within any session, a reboot or a restart being a minute or a few
            // seconds of it, so it may run on through shutdowns before it is set right. A right clock is past the
            // release's date all along.
            const auto crossing = static_cast<std::size_t>(pick(0, static_cast<Time>(sessions) - 1));
            history.real += spell + kHour;
            Time before = 0;
            for (std::size_t session = 0; session < crossing; ++session)
                before += history.sessions[session] + (history.reboots[session] ? 60 : 5);
            history.first = released - before - pick(1, history.sessions[crossing] - 1);
        }
        if (kind == 2) {
            const Time wrong[] = {kDeadBattery, 946'684'800, 1'262'304'000,
                                  pick(kEarliestTrusted, released - 40 * kDay)};
            history.first = wrong[pick(0, 3)];
            history.setRight = FirstStart::SetRight::OneStep;
            std::vector<Time> middles;
            for (Time i = 0, n = pick(1, 2); i < n; ++i) middles.push_back(pick(released, history.real - 10 * kMinute));
            std::ranges::sort(middles);
            for (const Time middle : middles) history.byHand.emplace_back(pick(20, 3 * kMinute), middle);
        }
        const std::vector<std::string> broke = play(history, generatedOn(number));
        if (!broke.empty())
            broken.push_back(
                fmt::format("history {} ({}: first on {}, {}, {} players, a spell of {} s in {}, set "
                            "right {} at {}): {}",
                            number, kinds[kind], history.first, history.zone, history.players, spell, sessions,
                            static_cast<int>(history.setRight), history.real, fmt::join(broke, "; ")));
    }
    EXPECT_TRUE(broken.empty()) << broken.size() << " of " << kHistories << " histories broke:\n"
                                << fmt::format("{}", fmt::join(broken, "\n"));
}

/// A dead battery's spell of 17.5 days in three sessions, set right by hand through a step three months short: the
/// contests' next periods truly came round on the right clock a day and a half before the set-right, in the last day
/// of the spell, when the world on its own days could not yet tell so. Before, they waited for the line just set right
/// to be believed, and at the set-right stood a period behind a right clock's; now the steady clock, which tells how
/// long the world has run since its first day, brings them round at once.
TEST(NewWorldAnchor, AContestThatCameRoundInTheSpellIsRenewedAtASetRightInSteps) {
    FirstStart history;
    history.zone = "UTC";
    history.seed = 8;
    history.sessions = {503'221, 503'221, 503'221};
    history.reboots = {false, true, false};
    history.looks = {{17'504, 134'247, 392'115}, {11'508}, {454'542}};
    history.real = 1'798'104'250;
    history.byHand = {{100, history.real - 7'732'175}};
    const std::vector<std::string> broke = play(history);
    EXPECT_TRUE(broke.empty()) << fmt::format("{}", fmt::join(broke, "; "));
}

/// Generated first starts on a clock just before the release's date that runs on past it in its first or second
/// session and on through one to four shutdowns, a minute of it each, set right in the last session or at a boot, an
/// hour past what the clock lags or months later; two or three players, zones of summer time and of half hours. Each
/// is held to a right clock as above. A shutdown moves the held clock on by less than it lags, so every boot after
/// the one that took it still lags as much, and setting it right in any of them is moved onto.
TEST(NewWorldAnchor, GeneratedHeldClocksRunOnThroughShutdownsAreMovedOntoTheRightClockInAnyBoot) {
    const Time released = generatedRelease();
    const char* zones[] = {"UTC",          "Europe/Berlin",  "America/New_York", "Australia/Lord_Howe",
                           "Asia/Kolkata", "Pacific/Chatham"};
    constexpr int kHistories = 32;
    std::mt19937 random(historiesSeed(1515));
    const auto pick = [&](Time from, Time to) { return std::uniform_int_distribution<Time>(from, to)(random); };
    std::vector<std::string> broken;
    for (int number = 0; number < kHistories; ++number) {
        FirstStart history;
        history.seed = static_cast<unsigned>(number);
        history.released = released;
        history.zone = zones[pick(0, 5)];
        history.players = static_cast<int>(pick(2, 3));
        const Time spells[] = {pick(2 * kHour, 20 * kHour), pick(kDay, 20 * kDay)};
        const Time spell = spells[pick(0, 1)];
        const auto sessions = static_cast<std::size_t>(pick(2, 5));
        history.sessions.assign(sessions, spell / static_cast<Time>(sessions));
        history.looks.assign(sessions, {});
        for (std::size_t session = 0; session < sessions; ++session) {
            history.reboots.push_back(true);
            std::vector<Time>& looks = history.looks[session];
            for (Time i = 0, n = pick(0, 2); i < n; ++i) looks.push_back(pick(1, history.sessions[session] - 1));
            std::ranges::sort(looks);
        }
        history.setRight = pick(0, 1) == 1 ? FirstStart::SetRight::AtBoot : FirstStart::SetRight::OneStep;
        const auto crossing = static_cast<std::size_t>(pick(0, 1));
        Time before = 0;
        for (std::size_t session = 0; session < crossing; ++session) before += history.sessions[session] + kMinute;
        // More than a shutdown's minute short of the date, so no shutdown reads as the clock set right.
        history.first = released - before - pick(2 * kMinute, history.sessions[crossing] - 1);
        // A right clock is past the release's date all along: at the first reading, by an hour or by months.
        const Time ran = spell + static_cast<Time>(sessions) * kMinute;
        history.real = released + ran + (pick(0, 1) == 1 ? kHour : pick(30 * kDay, 200 * kDay));
        const std::vector<std::string> broke = play(history, generatedOn(number));
        if (!broke.empty())
            broken.push_back(
                fmt::format("history {} (first on {}, {}, {} players, a spell of {} s in {}, crossing in {}, "
                            "set right {} at {}): {}",
                            number, history.first, history.zone, history.players, spell, sessions, crossing,
                            static_cast<int>(history.setRight), history.real, fmt::join(broke, "; ")));
    }
    EXPECT_TRUE(broken.empty()) << broken.size() << " of " << kHistories << " histories broke:\n"
                                << fmt::format("{}", fmt::join(broken, "\n"));
}

/// Generated worlds with a history: begun on a right clock after the release's date and played on it for one to six
/// weeks, then shut down for minutes to weeks, and brought up on a wrong clock: a dead battery's 1970, 2000 or 2010, a
/// moment before the release's date, the last shutdown's time restored in a young boot, or a clock behind the right
/// one by hours to months. The spell runs minutes to weeks in one to three boots or starts, and is set right in one
/// step, through another wrong reading, or at a boot. Each is held to a right clock's days as above, the weeks before
/// the wrong clock among them.
TEST(NewWorldAnchor, GeneratedWorldsWithAHistoryBroughtUpOnAWrongClockMeetTheRightOne) {
    // A world with a history still walks the time its machine lay off, rather than moving the spell onto it
    // (docs/robustness.md): played where asked, here with GRELO_CLOCK_HISTORIES=here, on the program by
    // tools/clock-program.sh.
    if (std::getenv("GRELO_CLOCK_HISTORIES") == nullptr)
        GTEST_SKIP() << "a world with a history walks its machine's time off: GRELO_CLOCK_HISTORIES=here plays it";
    const Time released = generatedRelease();
    const char* zones[] = {"UTC",          "Europe/Berlin",  "America/New_York", "Australia/Lord_Howe",
                           "Asia/Kolkata", "Pacific/Chatham"};
    const char* kinds[] = {"a dead battery", "before the release's date", "a restored shutdown time", "behind"};
    constexpr int kHistories = 24;
    std::mt19937 random(historiesSeed(1516));
    const auto pick = [&](Time from, Time to) { return std::uniform_int_distribution<Time>(from, to)(random); };
    std::vector<std::string> broken;
    for (int number = 0; number < kHistories; ++number) {
        FirstStart history;
        history.seed = static_cast<unsigned>(number);
        history.released = released;
        history.zone = zones[pick(0, 5)];
        history.players = static_cast<int>(pick(2, 3));
        // At eleven in the morning, so that the looks a whole number of days apart fall far from a midnight.
        const std::optional<Zone> zone = Zone::named(history.zone);
        history.begunRight = zone->startOfDay(localDay(released + pick(kDay, 200 * kDay), history.zone)) + 11 * kHour;
        history.playedBefore = pick(7 * kDay, 42 * kDay);
        const Time offs[] = {pick(kMinute, kHour), pick(kHour, kDay), pick(kDay, 20 * kDay)};
        history.off = offs[pick(0, 2)];
        const Time upAt = history.begunRight + history.playedBefore + history.off;
        const int kind = number % 4;
        Time spell = 0;
        if (kind == 2) {
            history.first = history.begunRight + history.playedBefore;
            history.steady = pick(20, 4 * kMinute);
            spell = pick(kMinute, 6 * kMinute);
            history.sessions = {spell};
            history.reboots = {false};
            history.looks = {{}};
            if (pick(0, 1) == 1) history.looks[0].push_back(pick(1, spell - 1));
        } else {
            const Time wrong[] = {kDeadBattery, 946'684'800, 1'262'304'000};
            history.first = kind == 0   ? wrong[pick(0, 2)]
                            : kind == 1 ? pick(kEarliestTrusted, released - 40 * kDay)
                                        : upAt - std::min<Time>(pick(kHour, 90 * kDay), upAt - released - kDay);
            history.steady = pick(30, 1000);
            const Time spells[] = {pick(2 * kMinute, 15 * kMinute), pick(kHour, 20 * kHour), pick(kDay, 20 * kDay)};
            spell = spells[pick(0, 2)];
            const auto sessions = static_cast<std::size_t>(spell < 10 * kMinute ? 1 : pick(1, 3));
            history.sessions.assign(sessions, spell / static_cast<Time>(sessions));
            history.looks.assign(sessions, {});
            for (std::size_t session = 0; session < sessions; ++session) {
                history.reboots.push_back(pick(0, 1) == 1);
                std::vector<Time>& looks = history.looks[session];
                for (Time i = 0, n = pick(0, 2); i < n; ++i) looks.push_back(pick(1, history.sessions[session] - 1));
                std::ranges::sort(looks);
            }
            const FirstStart::SetRight ways[] = {FirstStart::SetRight::OneStep, FirstStart::SetRight::AtBoot,
                                                 FirstStart::SetRight::Steps};
            history.setRight = ways[pick(0, kind == 0 ? 2 : 1)];
            if (history.setRight == FirstStart::SetRight::Steps) {
                history.stepAt = history.sessions.back() / 2;
                history.looks.back().push_back(history.stepAt + 1);
                std::ranges::sort(history.looks.back());
                history.stepTo = pick(kEarliestTrusted, released - 2 * kDay);
            }
        }
        // The sessions' spells and what lay between them.
        Time ran = 0;
        for (std::size_t i = 0; i < history.sessions.size(); ++i)
            ran += history.sessions[i] + (i + 1 == history.sessions.size() ? 0 : history.reboots[i] ? kMinute : 5);
        history.real = upAt + ran + (history.setRight == FirstStart::SetRight::AtBoot ? kMinute : history.lastSpell);
        const std::vector<std::string> broke = play(history, generatedOn(number));
        if (!broke.empty())
            broken.push_back(fmt::format(
                "history {} (begun at {}, {}, {} players, played {} s, off {} s, then {} at {}, a spell of {} s in {}, "
                "set right {} at {}): {}",
                number, history.begunRight, history.zone, history.players, history.playedBefore, history.off,
                kinds[kind], history.first, spell, history.sessions.size(), static_cast<int>(history.setRight),
                history.real, fmt::join(broke, "; ")));
    }
    EXPECT_TRUE(broken.empty()) << broken.size() << " of " << kHistories << " histories broke:\n"
                                << fmt::format("{}", fmt::join(broken, "\n"));
}

/// A new world's players are prepared with harvests in the week they begin and the one before, and the spell moves onto
/// a Monday morning. A first reading that overshoots into that week from a Sunday evening is corrected minutes later:
/// the world stands where the boot clock tells, on the Sunday, with the running week's scores. Before, the world's
/// first walk published the week before its own date, which once moved had not ended on the right clock, so what the
/// overshoot told stood, the world a day ahead; before that, the correction moved the running week's scores back into
/// that published week, and the move failed on the scores' key.
TEST(NewWorldAnchor, AnOvershootIntoTheNextWeekIsMovedBackOntoTheWeekItTrulyFellIn) {
    FirstStart history;
    history.zone = "Europe/Berlin";
    history.sessions = {32'160};
    // Sunday 4 October 2026, 20:00 in Berlin, a whole number of the calendar's cycles of 84 days after the Monday on
    // which the world's own date begins; the overshoot reads the Monday noon after.
    history.real = 1'791'136'800;
    history.byHand = {{kMinute, history.real + 16 * kHour}, {kMinute, history.real - 2 * kMinute}};
    history.corrected = history.real - 2 * kMinute;
    const std::vector<std::string> broke = play(history);
    EXPECT_TRUE(broke.empty()) << fmt::format("{}", fmt::join(broke, "; "));
}

/// Generated first starts on a wrong clock set right by hand that overshoots: a reading a minute to three days past the
/// right clock, perhaps after one short of it, corrected within the spell in which a clock is set in steps or minutes
/// to days later in the same boot, once or twice; and a third of them stepped back onto a clock before the release's
/// date, after the overshoot or after its correction, and set right minutes later; and a third corrected at a later
/// boot, the overshoot run on through a shutdown or the boot come up corrected. The step back to where a right
/// clock may read is the overshoot corrected: the world stands where the boot clock tells, held to a right clock's
/// days as above, with every gift and the proposal keeping all they had; the step back before the release's date is a
/// clock gone wrong, and moves nothing back. No period of the week's visits is published before the right clock's week
/// it truly fell in has ended, and no period closes or opens on the overshoot, so none stands in the way of moving it
/// back. Before, 3 of 48 (4 and 5 at two other seeds) stood at a period that the overshoot published or opened, up to
/// a day ahead of the right clock, and 4 published a week's visits before its end.
TEST(NewWorldAnchor, GeneratedSetRightsByHandThatOvershootStandWhereTheBootClockTells) {
    const Time released = generatedRelease();
    const char* zones[] = {"UTC",          "Europe/Berlin",  "America/New_York", "Australia/Lord_Howe",
                           "Asia/Kolkata", "Pacific/Chatham"};
    constexpr int kHistories = 48;
    std::mt19937 random(historiesSeed(1514));
    const auto pick = [&](Time from, Time to) { return std::uniform_int_distribution<Time>(from, to)(random); };
    // As evenly over the orders of size as over each.
    const auto between = [&](Time from, Time to) {
        return static_cast<Time>(
            std::exp(std::uniform_real_distribution<double>(std::log(double(from)), std::log(double(to)))(random)));
    };
    // From a minute to three days.
    const auto overshoot = [&] { return between(kMinute, 3 * kDay); };
    // What a correction at a later boot draws comes from a generator of its own, so that the rest of each history is
    // drawn as without it.
    std::mt19937 boots(historiesSeed(1514) + 1);
    const auto bootPick = [&](Time from, Time to) { return std::uniform_int_distribution<Time>(from, to)(boots); };
    const auto bootBetween = [&](Time from, Time to) {
        return static_cast<Time>(
            std::exp(std::uniform_real_distribution<double>(std::log(double(from)), std::log(double(to)))(boots)));
    };
    std::vector<std::string> broken;
    for (int number = 0; number < kHistories; ++number) {
        FirstStart history;
        history.seed = static_cast<unsigned>(number);
        history.released = released;
        history.zone = zones[pick(0, 5)];
        history.players = static_cast<int>(pick(2, 3));
        const Time wrong[] = {kDeadBattery, 946'684'800, 1'262'304'000, pick(kEarliestTrusted, released - 40 * kDay)};
        history.first = wrong[pick(0, 3)];
        const Time spells[] = {pick(2 * kMinute, 15 * kMinute), pick(kHour, 20 * kHour), pick(kDay, 10 * kDay)};
        const Time spell = spells[pick(0, 2)];
        const auto sessions = static_cast<std::size_t>(spell < 10 * kMinute ? 1 : pick(1, 3));
        history.sessions.assign(sessions, spell / static_cast<Time>(sessions));
        history.looks.assign(sessions, {});
        for (std::size_t session = 0; session < sessions; ++session) history.reboots.push_back(pick(0, 1) == 1);
        history.real = released + pick(30 * kDay, 365 * kDay);
        // Each step's spell and what it reads: short of the right clock, past it, right, or a clock no right one
        // reads (before the release's date).
        enum class Reads { Short, Past, Right, Wrong };
        struct Step {
            Time spell;
            Reads reads;
            Time past = 0;
            /// The machine is shut down at the end of the spell, and the reading is the next boot's first.
            bool boot = false;
        };
        std::vector<Step> steps;
        if (pick(0, 1) == 1) steps.push_back({pick(20, 2 * kMinute), Reads::Short});
        // A third are corrected at a later boot, the machine shut down 20 s to a minute after the last command: the
        // overshoot run on through a shutdown of a minute to a day and corrected in the boot after, or the boot after
        // come up corrected, the machine off for less than the overshoot (longer, the reading is past what the world
        // told, and nothing tells it from the overshoot run on).
        const bool atBoot = bootPick(0, 2) == 0;
        for (Time i = 0, n = pick(1, 2); i < n; ++i) {
            const Time past = overshoot();
            steps.push_back({pick(20, 2 * kMinute), Reads::Past, past});
            // Corrected within the spell in which a clock is set in steps, or minutes to days later, though sooner than
            // a calendar's drift from the steady clock would hide the overshoot in.
            const Time later = pick(0, 1) == 1 ? pick(20, 3 * kMinute)
                                               : between(kTrustSpell, std::min<Time>(3 * kDay, (past - 3) * 1000));
            if (i + 1 < n || !atBoot) {
                steps.push_back({later, Reads::Right});
                continue;
            }
            const Time tail = bootPick(20, kMinute);
            history.unseen = tail;
            if (past > tail + 3 * kMinute && bootPick(0, 1) == 1) {
                history.byHandOff = bootBetween(kMinute, static_cast<Time>(past - tail - kMinute));
                steps.push_back({tail, Reads::Right, 0, true});
            } else {
                history.byHandOff = bootBetween(kMinute, kDay);
                steps.push_back({tail, Reads::Past, past, true});
                steps.push_back({later, Reads::Right});
            }
        }
        // Stepped back onto a wrong clock after the overshoot or after its correction, and set right later.
        if (pick(0, 2) == 0) {
            const Step wrong{pick(20, 3 * kMinute), Reads::Wrong};
            if (pick(0, 1) == 1)
                steps.insert(steps.end() - 1, wrong);
            else
                steps.push_back(wrong);
            history.lastSpell = pick(2 * kMinute, kHour);
        }
        // The right clock at each step, back from the set-right after the last.
        Time at = history.real - history.lastSpell;
        std::vector<Time> rightAt(steps.size());
        for (std::size_t i = steps.size(); i-- > 0;)
            rightAt[i] = at, at -= steps[i].spell + (steps[i].boot ? history.byHandOff : 0);
        std::string shape;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Step& step = steps[i];
            if (step.boot) {
                history.byHandBoot = i;
                shape += fmt::format(", off {} s", history.byHandOff);
            }
            const Time reading = step.reads == Reads::Past    ? rightAt[i] + step.past
                                 : step.reads == Reads::Right ? rightAt[i]
                                 : step.reads == Reads::Wrong ? pick(kEarliestTrusted, released - kDay)
                                                              : pick(released, rightAt[i] - 10 * kMinute);
            history.byHand.emplace_back(step.spell, reading);
            if (step.reads == Reads::Right && history.corrected == 0) history.corrected = rightAt[i];
            shape += step.reads == Reads::Past    ? fmt::format(", {} s past", step.past)
                     : step.reads == Reads::Right ? ", right"
                     : step.reads == Reads::Wrong ? ", wrong"
                                                  : ", short";
            shape += fmt::format(" after {} s", step.spell);
        }
        const std::vector<std::string> broke = play(history, generatedOn(number));
        if (!broke.empty())
            broken.push_back(fmt::format(
                "history {} (first on {}, {}, {} players, a spell of {} s in {}, by hand{}): {}", number, history.first,
                history.zone, history.players, spell, sessions, shape, fmt::join(broke, "; ")));
    }
    EXPECT_TRUE(broken.empty()) << broken.size() << " of " << kHistories << " histories broke:\n"
                                << fmt::format("{}", fmt::join(broken, "\n"));
}

/// Generated first starts on a wrong clock played over long spells, a day to five weeks in two or three stretches
/// with reboots or restarts between, then set right by hand in steps minutes apart: one or two middle steps, each
/// short of the right clock or past it, by an hour to months, then the right clock. Each is held to a right clock as
/// above: what the spell gave keeps its lapse, each right day pays once, and nothing comes back for 14 days away.
TEST(NewWorldAnchor, GeneratedSetRightsByHandInStepsAfterLongSpellsAreMovedOntoTheRightClock) {
    const Time released = generatedRelease();
    const char* zones[] = {"UTC",          "Europe/Berlin",  "America/New_York", "Australia/Lord_Howe",
                           "Asia/Kolkata", "Pacific/Chatham"};
    constexpr int kHistories = 32;
    std::mt19937 random(historiesSeed(1516));
    const auto pick = [&](Time from, Time to) { return std::uniform_int_distribution<Time>(from, to)(random); };
    // As evenly over the orders of size as over each.
    const auto between = [&](Time from, Time to) {
        return static_cast<Time>(
            std::exp(std::uniform_real_distribution<double>(std::log(double(from)), std::log(double(to)))(random)));
    };
    std::vector<std::string> broken;
    for (int number = 0; number < kHistories; ++number) {
        FirstStart history;
        history.seed = static_cast<unsigned>(number);
        history.released = released;
        history.zone = zones[pick(0, 5)];
        history.players = static_cast<int>(pick(2, 3));
        const Time wrong[] = {kDeadBattery, 946'684'800, 1'262'304'000, pick(kEarliestTrusted, released - 40 * kDay)};
        history.first = wrong[pick(0, 3)];
        const Time spell = pick(kDay, 35 * kDay);
        const auto sessions = static_cast<std::size_t>(pick(2, 3));
        history.sessions.assign(sessions, spell / static_cast<Time>(sessions));
        history.looks.assign(sessions, {});
        for (std::size_t session = 0; session < sessions; ++session) {
            history.reboots.push_back(pick(0, 1) == 1);
            std::vector<Time>& looks = history.looks[session];
            for (Time i = 0, n = pick(0, 3); i < n; ++i) looks.push_back(pick(1, history.sessions[session] - 1));
            std::ranges::sort(looks);
        }
        history.real = released + spell + kHour + pick(30 * kDay, 365 * kDay);
        std::string shape;
        for (Time i = 0, n = pick(1, 2); i < n; ++i) {
            const Time off = between(kHour, 200 * kDay);
            const bool past = pick(0, 1) == 1;
            // Short, but never before the release's date, which no right clock reads.
            const Time reading = past ? history.real + off : std::max(released + kMinute, history.real - off);
            history.byHand.emplace_back(pick(20, 3 * kMinute), reading);
            if (past) history.corrected = history.real;
            shape += fmt::format(", {} {} s", past ? "past by" : "short by", std::abs(reading - history.real));
        }
        const std::vector<std::string> broke = play(history, generatedOn(number));
        if (!broke.empty())
            broken.push_back(fmt::format(
                "history {} (first on {}, {}, {} players, a spell of {} s in {}, by hand{}): {}", number, history.first,
                history.zone, history.players, spell, sessions, shape, fmt::join(broke, "; ")));
    }
    EXPECT_TRUE(broken.empty()) << broken.size() << " of " << kHistories << " histories broke:\n"
                                << fmt::format("{}", fmt::join(broken, "\n"));
}

/// A selection of the first starts above, each played on the `grelo-server` program, whose calendar, boot clock and
/// boot's id are what the test writes, and the same on the game's own server, and held to a right clock's days as
/// above: a dead battery set right in one step or at a boot, a reading a month before the build's date, a restored
/// shutdown time in a young boot, a clock set right by hand in steps and one that overshot, a spell over summer time's
/// end in two boots, a clock held before the build's date through three shutdowns; zones of summer time and of half
/// hours, named by the program's flag or by its environment. On both, the looks at the set-right cost no more than a
/// few plain looks. Played on a program that reads the machine's own clocks, all of the first six broke (contests,
/// campaigns and days off, the world begun where the wrong clock read).
TEST(NewWorldAnchor, SelectedFirstStartsPlayTheSameOnTheServerProgram) {
    if (serverProgram().empty() || machineClockLibrary().empty())
        GTEST_SKIP() << "grelo-server or libgrelo-machine-clock is not built: the program's histories are not played";
    const Time released = releasedOn();
    struct Case {
        const char* what;
        PlayedOn on;
        FirstStart history;
    };
    const auto with = [&](auto change) {
        FirstStart history;
        history.released = released;
        change(history);
        return history;
    };
    const Case cases[] = {
        {"1970, set right in one step an hour after the release", PlayedOn::ProgramInItsZone, with([&](FirstStart& h) {
             h.zone = "Europe/Berlin";
             h.real = released + kHour;
         })},
        {"2000, set right at a boot months later", PlayedOn::Program, with([&](FirstStart& h) {
             h.first = 946'684'800;
             h.zone = "Asia/Kolkata";
             h.players = 3;
             h.sessions = {3 * kHour, 2 * kHour};
             h.reboots = {true, false};
             h.looks = {{kHour}, {}};
             h.setRight = FirstStart::SetRight::AtBoot;
             h.real = released + 150 * kDay + 5 * kHour;
         })},
        {"1970, set right at a boot an hour after the release", PlayedOn::ProgramInItsZone, with([&](FirstStart& h) {
             h.zone = "Asia/Kolkata";
             h.sessions = {10 * kMinute, 10 * kMinute};
             h.reboots = {false, true};
             h.looks = {{}, {}};
             h.setRight = FirstStart::SetRight::AtBoot;
             h.real = released + kHour;
         })},
        {"a month before the release, set right in one step", PlayedOn::Program, with([&](FirstStart& h) {
             h.first = released - 30 * kDay;
             h.zone = "Europe/Berlin";
             h.sessions = {26 * kHour};
             h.looks = {{kHour, 20 * kHour}};
             h.real = released + 90 * kDay;
         })},
        {"a restored shutdown 40 days back in a young boot", PlayedOn::ProgramInItsZone, with([&](FirstStart& h) {
             h.zone = "Asia/Kolkata";
             h.steady = 90;
             h.sessions = {4 * kMinute};
             h.looks = {{kMinute}};
             h.real = released + 200 * kDay;
             h.first = h.real - 40 * kDay - 4 * kMinute - 2 * kMinute;
         })},
        {"1970, set right by hand in two steps", PlayedOn::Program, with([&](FirstStart& h) {
             h.zone = "Europe/Berlin";
             h.players = 3;
             h.sessions = {5 * kHour};
             h.looks = {{2 * kHour}};
             h.real = released + 60 * kDay;
             h.byHand = {{90, released + 3 * kDay}, {2 * kMinute, h.real - 3 * kHour}};
         })},
        {"1970 over Berlin's clocks going back, in two boots, set right at a boot", PlayedOn::ProgramInItsZone,
         with([&](FirstStart& h) {
             h.zone = "Europe/Berlin";
             const Time start = daysOfChange(h.zone, released, released + 365 * kDay, true).front() + kHour;
             h.sessions = {15 * kHour, 15 * kHour};
             h.reboots = {true, false};
             h.looks = {{kHour}, {10 * kHour}};
             h.setRight = FirstStart::SetRight::AtBoot;
             h.real = start + 30 * kHour + 2 * kMinute;
         })},
        {"a clock held before the build's date run on through three shutdowns", PlayedOn::Program,
         with([&](FirstStart& h) {
             h.first = released - kHour;
             h.zone = "America/New_York";
             h.sessions = {2 * kHour, 3 * kHour, kHour};
             h.reboots = {true, true, true};
             h.looks = {{30 * kMinute}, {kHour}, {}};
             h.setRight = FirstStart::SetRight::AtBoot;
             h.real = released + 90 * kDay;
         })},
        {"1970 set right by hand a day past, corrected minutes later", PlayedOn::ProgramInItsZone,
         with([&](FirstStart& h) {
             h.zone = "Pacific/Chatham";
             h.sessions = {3 * kHour};
             h.looks = {{kHour}};
             h.real = released + 50 * kDay;
             h.corrected = h.real - 2 * kMinute;
             h.byHand = {{kMinute, h.corrected - 3 * kMinute + kDay}, {3 * kMinute, h.corrected}};
         })},
    };
    // A program's history takes a few seconds; the suite plays the first two, tools/clock-program.sh all of them.
    const std::size_t played = generatedOn(0) == PlayedOn::ThisProcess ? 2 : std::size(cases);
    for (const Case& each : std::span(cases, played)) {
        SCOPED_TRACE(each.what);
        for (const PlayedOn on : {PlayedOn::ThisProcess, each.on}) {
            SCOPED_TRACE(on == PlayedOn::ThisProcess ? "this process" : "the program");
            PlayedCosts costs;
            const std::vector<std::string> broke = play(each.history, on, &costs);
            EXPECT_TRUE(broke.empty()) << fmt::format("{}", fmt::join(broke, "; "));
            // The move at the set-right costs what a few of the day's looks do, never a walk of the spell's years.
            EXPECT_LE(costs.setRight, 5 * costs.plain) << "the set-right's looks against a plain day's";
            if (std::getenv("GRELO_COSTS") != nullptr)
                fmt::print("{} ({}): the set-right's looks {}, a plain day's {}\n", each.what,
                           on == PlayedOn::ThisProcess ? "steps" : "bytes", costs.setRight, costs.plain);
        }
    }
}

/// A newcomer of the program alone, with no set-up and no server of the test's: registered by the commands on a dead
/// battery's clock, playing through a restart and a reboot, then the clock set right, and three days after. Each right
/// day pays one daily bonus, and the world begins at the release's date and meets the right clock.
TEST(NewWorldAnchor, ANewcomerOnTheProgramAloneIsPaidEachRightDayOnce) {
    if (serverProgram().empty() || machineClockLibrary().empty())
        GTEST_SKIP() << "grelo-server or libgrelo-machine-clock is not built: the program's history is not played";
    const std::string zone = "Asia/Taipei";
    SavedWorld saved("anchor-program-alone");
    std::filesystem::create_directories(saved.folder);
    MachineClockFile clock(saved.folder / "machine-clock");
    const Time real = releasedOn() + 40 * kDay + 13 * kHour;
    Time machine = kDeadBattery, steady = 1000, truly = 0, told = 0;
    std::int64_t boot = 1;
    clock.set(machine, steady);
    std::optional<ServerProcess> program;
    Device device(0);
    const auto start = [&] {
        program.reset();
        program.emplace(saved.folder, clock, boot, zone, ZoneBy::Environment);
        device.moveTo(program->port());
    };
    // The moments truly and as the boot clock tells, placed once the set-right places them.
    std::vector<Look> looks;
    const auto passes = [&](Time seconds) {
        truly += seconds, told += seconds, machine += seconds, steady += seconds;
        clock.set(machine, steady);
    };
    const auto look = [&](bool inSpell) {
        looks.push_back({device.send("user.mypage2"), truly, told, inSpell});
        return looks.back().reply;
    };
    start();
    device.login();
    ASSERT_EQ(registerNewcomer(device, "新來的", 0).at("res_code"), 0);
    const Time begun = timeIn(look(true).at("request_dttm"), zone);
    EXPECT_GE(begun, releasedOn()) << "begun at the release's date";
    EXPECT_LT(begun, releasedOn() + kDay) << "begun at the release's date";
    passes(7 * kHour);
    look(true);
    // Started again within the boot, then after a reboot, whose minute the boot clock does not tell.
    passes(5);
    start();
    look(true);
    passes(3 * kHour);
    look(true);
    truly += kMinute, machine += kMinute, steady = 30, ++boot;
    clock.set(machine, steady);
    start();
    look(true);
    passes(2 * kMinute);
    // Set right.
    machine = real;
    clock.set(machine, steady);
    const Time setRightTruly = truly, setRightTold = told;
    EXPECT_EQ(timeIn(look(false).at("request_dttm"), zone), real) << "met";
    for (const Time after : {Time{kTrustSpell}, Time{kDay} - kTrustSpell, Time{kDay}}) {
        passes(after);
        look(false);
    }
    RightClockDays days{.zone = zone, .longest = longestDay(real, zone), .doubtedUntil = real + kTrustSpell};
    days.firstPack = false;
    for (Look each : looks) {
        each.truly += real - setRightTruly, each.told += real - setRightTold;
        days.look(each);
    }
    EXPECT_TRUE(days.wrong.empty()) << fmt::format("{}", fmt::join(days.wrong, "; "));
    EXPECT_EQ(days.paid, localDay(real + 2 * kDay, zone)) << "paid to the last right day";
}

/// A new world on a dead battery in Taipei, one married player, its steady clock stopped where the test sets it.
struct DeadBatteryTown {
    explicit DeadBatteryTown(const char* name, const char* preset = "farmer", Time released = kReleased) : saved(name) {
        options = saved.options;
        options.timeZone = kZone;
        options.releasedOn = released;
        options.time = kDeadBattery;
        options.steadySeconds = steady;
        options.steadyBoot = 1;
        server.emplace(options);
        device.emplace(server->port());
        device->uuid = server->control().preparePlayer(preset);
        device->login();
    }
    /// The steady clock goes `seconds` on, and the calendar reads `reading` (none: as it was).
    void after(Time seconds, std::optional<Time> reading = std::nullopt) {
        steady += seconds;
        server->control().setSteady(steady, 1);
        if (reading) server->control().setTime(*reading);
    }
    Time now() { return timeIn(device->send("user.mypage2").at("request_dttm")); }

    SavedWorld saved;
    ServerOptions options;
    Time steady = 1000;
    std::optional<LocalServer> server;
    std::optional<Device> device;
};

/// A married player writes in the couple's room on a dead battery up to the day's pay, and on past the world's own
/// midnight a few minutes later; the clock is then set right at a Taipei afternoon. On a right clock all of it is one
/// day, which pays 60 experience; the day after pays again. Counting by the world's own days alone pays 120.
TEST(NewWorldAnchor, TheCouplesRoomPaysADaysExperienceOnceARightDayAcrossTheWorldsOwnMidnight) {
    DeadBatteryTown town("anchor-couple", "married");
    const Zone taipei = *Zone::named(kZone);
    const ZoneScope zone(taipei);
    const Time own = town.now();
    // Ten minutes before the world's own next midnight.
    town.after(startOfDay(dayOf(own) + 1) - own - 10 * kMinute);
    std::int64_t paid = 0;
    int line = 0;
    const auto write = [&](int lines) {
        for (int i = 0; i < lines; ++i) {
            town.after(4);
            const Json reply =
                town.device->send("couple.chat", {{"log", "1"}, {"message", fmt::format("第{}句", ++line)}});
            ASSERT_EQ(reply.at("res_code"), 0) << reply.dump();
            paid += reply.value("kexp", 0);
        }
    };
    write(14);
    ASSERT_EQ(paid, 60) << "the day's pay";
    town.after(15 * kMinute);
    ASSERT_EQ(dayOf(town.now()), dayOf(own) + 1) << "past the world's own midnight";
    write(14);
    EXPECT_EQ(paid, 60) << "a second day's pay within minutes";
    // Set right at 15:00 in Taipei: the spell's last half hour is that day's.
    const Time real = timeIn("2026-12-09 15:00:00");
    town.after(2 * kMinute, real);
    write(4);
    EXPECT_EQ(paid, 60) << "paid again on the right clock's same day";
    town.after(kDay, real + kDay);
    write(4);
    EXPECT_EQ(paid, 80) << "the next right day pays";
}

/// A player reaches the cooperation's first rank on a dead battery ten minutes before the world's own fortnight turns,
/// and again just after, confirming each time, then helps to 100 points without confirming; the clock is then set
/// right within one right fortnight. On a right clock that is one fortnight: ranks 1 and 2 paid at the confirmations,
/// so once the line set right is believed they are paid by whatever command comes first, and rank 3 at the next
/// confirmation. Turned on the world's own days, rank 1 was paid twice and rank 2 never; and before, the ranks waited
/// for the player's own next help or confirmation.
TEST(NewWorldAnchor, TheCooperationsFortnightPaysEachRankOnceThoughTheWorldsOwnTurnedInTheSpell) {
    DeadBatteryTown town("anchor-coop");
    const Zone taipei = *Zone::named(kZone);
    const ZoneScope zone(taipei);
    const auto confirm = [&] { town.device->send("coop.coop_bonus_confirm", {{"uid", "1001"}}); };
    // The rewards of the cooperation's ranks, as item kind and count: rank 1 is 200 of money (4), rank 2 a ticket (3).
    const auto paid = [&] {
        std::vector<std::pair<int, int>> rewards;
        for (const Json& gift :
             Database(town.saved.file)
                 .rows("SELECT kind, num FROM gifts WHERE message LIKE ? ORDER BY id", {"合作獎勵%"}))
            rewards.emplace_back(gift.at("kind"), gift.at("num"));
        return rewards;
    };
    const std::vector<std::pair<int, int>> ranksOneAndTwo = {{4, 200}, {3, 1}};
    const Time own = town.now();
    const int fortnight = dayOf(own) / 14;
    town.after(startOfDay((fortnight + 1) * 14) - own - 10 * kMinute);
    town.server->control().set("coop_score", {"30"});
    confirm();
    town.after(15 * kMinute);
    ASSERT_EQ(dayOf(town.now()) / 14, fortnight + 1) << "past the world's own turn";
    town.server->control().set("coop_score", {"30"});
    confirm();
    town.after(kMinute);
    town.server->control().set("coop_score", {"40"});
    // Set right on a Wednesday afternoon in Taipei, a week into the right fortnight of 3 to 16 December.
    const Time real = timeIn("2026-12-09 15:00:00");
    town.after(2 * kMinute, real);
    town.now();
    EXPECT_TRUE(paid().empty()) << "paid on a line just set right";
    town.after(kTrustSpell, real + kTrustSpell);
    town.now();
    EXPECT_EQ(paid(), ranksOneAndTwo) << "once the line set right is believed";
    confirm();
    const std::vector<std::pair<int, int>> toRankThree = {{4, 200}, {3, 1}, {4, 500}};
    EXPECT_EQ(paid(), toRankThree) << "the points not confirmed in the spell, at the confirmation";
    town.after(15 * kDay, real + 15 * kDay);
    confirm();
    EXPECT_EQ(paid(), toRankThree) << "the right fortnight, ended, pays nothing more";
}

/// A move onto the first trusted reading that a row of the world cannot take leaves all of it undone: the world stands
/// at what it told, nothing it gave lapses, and the next command tries again, which then moves it. A world that walked
/// to the reading instead, or never tried again, would lapse the gift or stay behind.
TEST(NewWorldAnchor, AMoveThatFailsHoldsTheWorldAndTheNextCommandTriesAgain) {
    DeadBatteryTown town("anchor-retry");
    town.after(kHour);
    town.server->control().set("gift", {"gold", "10"});
    const std::multiset<Time> given = giftsLeft(*town.device);
    const Time told = town.now();
    // A row that the move cannot take.
    Database(town.saved.file)
        .script(
            "CREATE TRIGGER refuse_move BEFORE UPDATE OF expiry ON gifts BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const Time real = timeIn("2026-12-09 15:00:00");
    town.after(2 * kMinute, real);
    EXPECT_EQ(town.now(), told) << "stands at what it told";
    EXPECT_EQ(giftsLeft(*town.device), given) << "the gift kept all of its lapse";
    town.after(kMinute, real + kMinute);
    EXPECT_EQ(town.now(), told) << "still standing, the move tried again";
    Database(town.saved.file).script("DROP TRIGGER refuse_move");
    town.after(kMinute, real + 2 * kMinute);
    EXPECT_EQ(town.now(), real + 2 * kMinute) << "moved once the row takes it";
    EXPECT_TRUE(keepsEveryLapse(given, giftsLeft(*town.device), 4 * kMinute)) << "and nothing lapsed";
}

/// The spell's running week and sweepstakes round move at the set-right to the right clock's, which here hold rows
/// of their own already: the neighbours' visits of three days counted, and a daily round's entries at its limit of 5.
/// What both count truly fell in it: no more days than the right clock's week has had (the neighbours visit once a
/// day), and no more entries than the round takes, the rest paid back. Keeping the larger of the days while adding the
/// scores counted the spell's days twice; adding the entries passed the limit. The player befriends one more neighbour
/// just before the set-right: the days counted twice are taken off at what they paid, not at the visitors then.
TEST(NewWorldAnchor, APeriodMovedOntoOneThatHoldsRowsHoldsNoMoreThanTrulyFellInIt) {
    // A release a month after the world's own first day, set right within a cycle of the calendar, so that what the
    // right clock's periods hold here stands where it is put.
    DeadBatteryTown town("anchor-merge", "farmer", kEarliestTrusted + 31 * kDay);
    const Zone taipei = *Zone::named(kZone);
    const ZoneScope zone(taipei);
    const auto money = [&] {
        return Database(town.saved.file).number("SELECT num FROM holdings WHERE user = 1001 AND kind = 4 AND item = 0");
    };
    town.after(kHour);
    town.now();
    const Time paidBefore = money();
    ASSERT_EQ(town.device->send("sweep.apply", {{"id", "3"}, {"num", "5"}}).at("res_code"), 0);
    ASSERT_EQ(money(), paidBefore - 5 * 100);
    // A Wednesday afternoon: the right clock's week began on Monday, three days of it.
    const Time real = timeIn("2024-02-14 15:00:00");
    const int today = dayOf(real);
    const Time week = startOfDay(today - (today + 3) % 7);
    Database db(town.saved.file);
    const std::int64_t visitors = db.number(
        "SELECT COUNT(*) FROM friendships AS f WHERE f.user = 1001 AND NOT EXISTS (SELECT 1 FROM devices WHERE user = "
        "f.friend)");
    ASSERT_GT(visitors, 0);
    const std::int64_t spellDays = db.number(
        "SELECT IFNULL(SUM(days), 0) FROM neighbour_visits WHERE ranking = ? AND user = 1001", {kVisitsRanking});
    ASSERT_GT(spellDays, 0) << "the spell's week counted the neighbours' visits";
    db.run("INSERT INTO neighbour_visits (ranking, period, user, days) VALUES (?, ?, 1001, 3)", {kVisitsRanking, week});
    db.run("INSERT INTO ranking_scores (ranking, period, entrant, score) VALUES (?, ?, 1001, ?)",
           {kVisitsRanking, week, 3 * visitors});
    db.run("INSERT INTO sweep_entries (user, sweep, round, num) VALUES (1001, 3, ?, 5)", {today});
    db.run(
        "INSERT INTO friendships (user, friend, points, since) SELECT 1001, MIN(id), 0, 0 FROM users WHERE id < 1001 "
        "AND id NOT IN (SELECT friend FROM friendships WHERE user = 1001) AND id NOT IN (SELECT user FROM devices)");
    ASSERT_EQ(db.number("SELECT COUNT(*) FROM friendships AS f WHERE f.user = 1001 AND NOT EXISTS (SELECT 1 FROM "
                        "devices WHERE user = f.friend)"),
              visitors + 1);
    town.after(2 * kMinute, real);
    // Not a look at the farm, which pays the day's bonus.
    ASSERT_EQ(town.device->send("sweep.list").at("res_code"), 0);
    // The spell's week counts from its Monday, before the world began, and is paid with this one.
    const std::int64_t days = std::max<std::int64_t>(3, spellDays);
    EXPECT_EQ(db.number("SELECT days FROM neighbour_visits WHERE ranking = ? AND period = ? AND user = 1001",
                        {kVisitsRanking, week}),
              days);
    EXPECT_EQ(db.number("SELECT score FROM ranking_scores WHERE ranking = ? AND period = ? AND entrant = 1001",
                        {kVisitsRanking, week}),
              days * visitors)
        << "each day's visits once";
    EXPECT_EQ(db.number("SELECT num FROM sweep_entries WHERE user = 1001 AND sweep = 3 AND round = ?", {today}), 5);
    EXPECT_EQ(money(), paidBefore) << "what the round could not take paid back";
}

} // namespace
} // namespace grelo::server

#pragma once

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/io/zip_reader.h"
#include "localserver/core/calendar.h"
#include "localserver/core/database.h"
#include "localserver/server_fixture.h"
#include "support/folders.h"

// The worlds that tools/older-worlds/make-fixtures.sh had the older releases write, and what they paid.
namespace grelo::server {

/// What a player sees of their own, as the world driver notes it in a fixture (tools/older-worlds/world_driver.cpp).
Json viewOf(Device& device);

/// A line of older_worlds/manifest.tsv.
struct Fixture {
    std::string name;
    std::string releases;
    std::string zones;
    /// What --time-zone names for this server.
    std::string zone;
    Time opened = 0;
    /// Opened in the zone it was lived in first, which keeps it as well as the last.
    bool first = false;

    friend void PrintTo(const Fixture& fixture, std::ostream* out) { *out << fixture.name; }
};

/// GRELO_OLDER_WORLDS names another folder of them, as tools/older-worlds/every-chain.sh makes.
inline std::filesystem::path fixtureFolder() {
    if (const char* other = std::getenv("GRELO_OLDER_WORLDS"); other && *other) return other;
    return projectFolder() / "tests/localserver/older_worlds";
}

inline std::vector<std::string> tabCells(const std::string& line) {
    std::vector<std::string> all;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) all.push_back(field);
    return all;
}

inline std::vector<Fixture> manifest() {
    std::vector<Fixture> all;
    std::ifstream in(fixtureFolder() / "manifest.tsv");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.starts_with('#')) continue;
        const auto cells = tabCells(line);
        all.push_back({cells.at(0), cells.at(1), cells.at(2), cells.at(3), std::stoll(cells.at(4))});
    }
    return all;
}

/// The line of the manifest that names the world.
inline Fixture fixtureNamed(const std::string& name) {
    for (Fixture fixture : manifest())
        if (fixture.name == name) return fixture;
    throw std::runtime_error("no fixture " + name);
}

/// The world that a chain began with, before any middle release opened it: BASE of BASE-through-RELEASE....
inline std::string firstWorldOf(const Fixture& fixture) {
    return fixture.name.substr(0, fixture.name.find("-through-"));
}

/// The zones a world was lived in, in order.
inline std::vector<std::string> livedIn(const Fixture& fixture) {
    std::vector<std::string> zones;
    for (const std::string& zone : split(fixture.zones, ','))
        if (std::ranges::find(zones, zone) == zones.end()) zones.push_back(zone);
    return zones;
}

/// A prize paid, by an older release or by this server.
struct Payment {
    int user;
    int ranking;
    Time start, end;
    std::string text;
    bool today;
    /// The older release that paid it.
    std::string release = {};
};

/// The fixture's world in a folder of its own, with the players' devices and what the older releases paid them.
struct Unpacked {
    explicit Unpacked(const Fixture& fixture) : saved("older-release-" + fixture.name) {
        const ZipReader zip(fixtureFolder() / (fixture.name + ".zip"));
        std::map<std::string, std::string> files;
        for (const auto& entry : zip.entries()) files[entry.name] = zip.read(entry);
        std::filesystem::create_directories(saved.folder);
        {
            Database db(saved.file);
            db.script(files.at("world.sql").c_str());
        }
        std::istringstream players(files.at("players.txt"));
        int user = 0;
        for (std::string uuid; players >> user >> uuid;) uuids[user] = uuid;
        if (const auto moved = files.find("left.txt"); moved != files.end()) {
            std::istringstream phones(moved->second);
            for (std::string uuid; phones >> user >> uuid;) left[user] = uuid;
        }
        if (const auto seen = files.find("views.tsv"); seen != files.end()) {
            std::istringstream lines(seen->second);
            for (std::string line; std::getline(lines, line);) {
                const auto cells = tabCells(line);
                if (cells.size() == 3) views[std::stoi(cells[1])] = {cells[0], Json::parse(cells[2])};
            }
        }
        if (const auto bought = files.find("orders.tsv"); bought != files.end()) {
            std::istringstream lines(bought->second);
            for (std::string line; std::getline(lines, line);) {
                const auto cells = tabCells(line);
                if (cells.size() == 5)
                    orders.push_back(
                        {cells[0], std::stoi(cells[1]), cells[2], std::stoll(cells[3]), std::stoi(cells[4])});
            }
        }
        std::istringstream paid(files.at("paid.tsv"));
        for (std::string line; std::getline(paid, line);) {
            const auto cells = tabCells(line);
            if (cells.size() < 11) continue;
            payments.push_back({std::stoi(cells[3]), std::stoi(cells[4]), std::stoll(cells[7]), std::stoll(cells[8]),
                                fmt::format("{} - {} by {} in {}", cells[5], cells[6], cells[0], cells[1]), false,
                                cells[0]});
        }
    }

    SavedWorld saved;
    std::map<int, std::string> uuids;
    /// The phones that each account moved off, where the history moved one.
    std::map<int, std::string> left;
    std::vector<Payment> payments;
    /// What each player saw last, where the history noted it, and the release that showed it.
    std::map<int, std::pair<std::string, Json>> views;
    /// The purchases that the history made: the release, the buyer, the order id, the receipt's time in
    /// milliseconds and what the release answered.
    struct Order {
        std::string release;
        int user;
        std::string id;
        std::int64_t bought;
        int code;
    };
    std::vector<Order> orders;
};

/// The last moment that a world's release wrote, which a release that kept no clock walked it to: the neighbours'
/// hours it played, or a player's last login.
inline Time lastWritten(const std::filesystem::path& file) {
    return Database(file).number(
        "SELECT MAX(IFNULL((SELECT MAX(last) FROM contest_clock), 0), IFNULL((SELECT MAX(last_login) FROM "
        "users WHERE id >= 1001), 0))");
}

inline Time lastWritten(const Unpacked& world) {
    return lastWritten(world.saved.file);
}

/// "2027-01-04 10:00:00" in `zone`, as a reply and the world driver write a moment.
inline std::string textOf(const Zone& zone, Time at) {
    const std::time_t local = at + zone.offsetAt(at);
    std::tm parts{};
    gmtime_r(&local, &parts);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                       parts.tm_hour, parts.tm_min, parts.tm_sec);
}

/// Unix seconds of a reply's "yyyy-MM-dd HH:mm:ss" in `zone`.
inline Time momentOf(const Zone& zone, const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second);
    // Days from the civil date, as in the proleptic Gregorian calendar.
    year -= month <= 2;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int ofEra = year - era * 400;
    const int ofYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int ofCycle = ofEra * 365 + ofEra / 4 - ofEra / 100 + ofYear;
    const Time civil =
        static_cast<Time>(era * 146097 + ofCycle - 719468) * kDay + hour * kHour + minute * kMinute + second;
    return civil - zone.offsetAt(civil - zone.offsetAt(civil));
}

/// The seconds that two spans, their last seconds included, share.
inline Time overlap(Time startA, Time endA, Time startB, Time endB) {
    return std::max<Time>(0, std::min(endA, endB) - std::max(startA, startB) + 1);
}

/// The player's own score in the running period of a standing ranking.
inline std::int64_t ownScore(Device& device, int user, const char* ranking) {
    const Json row =
        rowWith(device.send("ranking.ranking", {{"rid", ranking}, {"disp", "0"}}).at("result"), "user_id", user);
    return row.is_null() ? 0 : row.value("score", std::int64_t{0});
}

} // namespace grelo::server

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string_view>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <gmock/gmock.h>

#include "localserver/core/calendar.h"
#include "localserver/core/database.h"
#include "localserver/core/world_time.h"
#include "localserver/machine_zone.h"
#include "localserver/older_worlds.h"
#include "localserver/server_fixture.h"

// Worlds that the older releases wrote themselves, as tools/older-worlds/make-fixtures.sh played them, opened by this
// server and walked on past their running periods: a ranking's periods tile its time, and each is paid once.
namespace grelo::server {
namespace {

/// Worlds lived in two zones, opened in the first: the issue's moves, and moves east and west of various sizes, both
/// before and in the week of the move.
std::vector<Fixture> inTheirFirstZone() {
    const std::set<std::string> chosen = {"new-york-then-taipei",
                                          "new-york-then-taipei-midweek",
                                          "auckland-then-london",
                                          "auckland-then-london-midweek",
                                          "auckland-then-los-angeles-midweek",
                                          "los-angeles-then-tokyo",
                                          "los-angeles-then-tokyo-midweek",
                                          "chicago-then-taipei",
                                          "chicago-then-taipei-midweek",
                                          "taipei-then-new-york",
                                          "kiritimati-then-london",
                                          "kiritimati-then-tongatapu-midweek",
                                          "pago-pago-then-honolulu",
                                          "pago-pago-then-honolulu-midweek",
                                          "pago-pago-then-tokyo",
                                          "pago-pago-then-fiji-midweek"};
    std::vector<Fixture> all;
    for (Fixture fixture : manifest()) {
        if (!chosen.contains(fixture.name)) continue;
        const auto zones = livedIn(fixture);
        EXPECT_EQ(zones.size(), 2u) << fixture.name;
        fixture.zone = zones.front();
        fixture.first = true;
        all.push_back(fixture);
    }
    EXPECT_EQ(all.size(), chosen.size()) << "a fixture named is gone";
    return all;
}

/// The rankings whose periods repeat every so many days from a Monday: the weekly harvests and visits, and the
/// couples' four weeks.
const std::map<int, int> kIntervals = {{11, 7}, {12, 7}, {13, 28}};

/// Day 0, 1 January 1970, was a Thursday.
constexpr int kMondayShift = 4;

struct Owed {
    int user;
    int ranking;
    Time start, end;
    /// Owed in the world a chain began with, and dropped by a middle release: why no start can tell it, if none can.
    std::string lost = {};
};

/// Why no start can tell that a middle release dropped a prize that the chain's first world owed, if none can. The
/// first start of 182f46df or 135ef0ca took copies of several periods for one and left each player one prize of
/// them: where the player's latest result no longer names the copy and nobody still holds its prize at the player's
/// place, or where 1f2f04ee, 0de2878f or 8771f929 named the copies' days again after it, no row tells whom it dropped a
/// copy of. 0de2878f's rule, after that step, dropped what the step had left a player standing in another copy, as if
/// paid: where no result names it, the player is not told from one who opened it. `by` is the world along the chain
/// in which the prize was gone first.
std::string whyLost(const std::string& by, const Fixture& fixture, Database& chain, int user, int rank, int ranking,
                    Time end) {
    const auto endsWith = [&](const char* release) {
        return by.ends_with(fmt::format("-through-{}", release)) ||
               by.ends_with(fmt::format("-through-{}-played", release));
    };
    if (chain.number("SELECT COUNT(*) FROM ranking_results WHERE user = ? AND contest = ? AND special = 0 AND ed = ?",
                     {user, ranking, end}) > 0)
        return "";
    if (endsWith("0de2878f")) {
        const std::string before = by.substr(0, by.rfind("-through-"));
        const bool stepped = before.find("-through-182f46df") != std::string::npos ||
                             before.find("-through-135ef0ca") != std::string::npos;
        if (stepped && before.find("-through-1f2f04ee") == std::string::npos)
            return "0de2878f's rule dropped the copy that the step had left, and no row names it";
        return "";
    }
    if (!endsWith("182f46df") && !endsWith("135ef0ca")) return "";
    const std::string after = fixture.name.substr(by.size());
    if (after.find("-through-1f2f04ee") != std::string::npos || after.find("-through-0de2878f") != std::string::npos ||
        after.find("-through-8771f929") != std::string::npos)
        return "the copies' days were named again after the step that dropped it";
    if (chain.number("SELECT COUNT(*) FROM ranking_prizes WHERE ranking = ? AND special = 0 AND ed = ? AND rank = ?",
                     {ranking, end, rank}) == 0)
        return "nobody holds the copy's prize at that place any more";
    return "";
}

std::string dateOf(int day) {
    static const char* const weekdays[] = {"Thursday", "Friday",  "Saturday", "Sunday",
                                           "Monday",   "Tuesday", "Wednesday"};
    const std::time_t noon = static_cast<std::time_t>(day) * kDay + 12 * kHour;
    std::tm parts{};
    gmtime_r(&noon, &parts);
    return fmt::format("{:04}-{:02}-{:02} ({})", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                       weekdays[((day % 7) + 7) % 7]);
}

/// 8f66dc85 published the couples' four weeks again, after summer time ended or after a move, and owed the copy to
/// the spouse who had opened the first as to the one who had opened none. 182f46df's first start left each of them
/// one copy and dropped the rest, when the second copy had written over the first one's result: the two are owed
/// alike, and the one paid is paid again rather than the other never. In every world that 182f46df opened after
/// 8f66dc85, and every chain on from it.
bool pairedBy182f46df(const Fixture& fixture, const Payment& older) {
    const std::size_t before = fixture.releases.find("8f66dc85");
    return older.ranking == 13 && older.release == "8f66dc85" && before != std::string::npos &&
           fixture.releases.find("182f46df", before) != std::string::npos;
}

class OlderReleaseWorlds : public testing::TestWithParam<Fixture> {};

TEST_P(OlderReleaseWorlds, EveryPeriodTilesItsRankingAndIsPaidOnce) {
    const Fixture& fixture = GetParam();
    SCOPED_TRACE(fmt::format("{}: {} in {}, opened with --time-zone {}", fixture.name, fixture.releases, fixture.zones,
                             fixture.zone));
    Unpacked world(fixture);
    const std::optional<Zone> zone = Zone::named(fixture.zone);
    ASSERT_TRUE(zone);

    // What the older releases owed and had not paid when the world was handed over, and the periods they published.
    // A chain is held to what its first release owed too, before any middle release: what a middle release dropped
    // unpaid is owed still.
    std::vector<Owed> owed;
    std::set<std::pair<int, Time>> olderPeriods;
    {
        Database older(world.saved.file);
        for (const Json& row :
             older.rows("SELECT user, ranking, st, ed FROM ranking_prizes WHERE special = 0 AND user >= 1001"))
            owed.push_back({row.at("user"), row.at("ranking"), row.at("st"), row.at("ed")});
        for (const Json& row : older.rows("SELECT ranking, ed FROM ranking_published WHERE special = 0"))
            olderPeriods.emplace(row.at("ranking").get<int>(), row.at("ed").get<Time>());
        if (const std::string name = firstWorldOf(fixture); name != fixture.name) {
            // Each world along the chain, to tell which middle release dropped what the first owed.
            std::vector<std::string> worlds;
            for (std::size_t at = fixture.name.find("-through-", name.size()); at != std::string::npos;
                 at = fixture.name.find("-through-", at + 1))
                worlds.push_back(fixture.name.substr(0, at));
            std::vector<std::unique_ptr<Unpacked>> along;
            for (const std::string& each : worlds) along.push_back(std::make_unique<Unpacked>(fixtureNamed(each)));
            const auto holds = [](const std::filesystem::path& file, int user, int ranking, Time end) {
                return Database(file).number(
                           "SELECT COUNT(*) FROM ranking_prizes WHERE user = ? AND ranking = ? AND "
                           "special = 0 AND ed = ?",
                           {user, ranking, end}) > 0;
            };
            Database firstWorld(along.front()->saved.file);
            for (const Json& row : firstWorld.rows(
                     "SELECT user, ranking, st, ed, rank FROM ranking_prizes WHERE special = 0 AND user >= 1001")) {
                const int user = row.at("user"), ranking = row.at("ranking");
                const Time end = row.at("ed");
                if (holds(world.saved.file, user, ranking, end)) continue;
                std::string by = fixture.name;
                for (std::size_t i = 1; i < along.size(); ++i) {
                    if (!holds(along[i]->saved.file, user, ranking, end)) {
                        by = worlds[i];
                        break;
                    }
                }
                owed.push_back({user, ranking, row.at("st"), end,
                                whyLost(by, fixture, older, user, row.at("rank"), ranking, end)});
            }
        }
    }
    for (const Payment& paid : world.payments) owed.push_back({paid.user, paid.ranking, paid.start, paid.end});
    // Each neighbour without a device of its own drops in on a player's farm once a day. The running week's days
    // that an older release counted, under the Monday of each zone it was lived in: a day more where the zone ahead
    // had begun it, and never a day twice.
    // The world goes on from the moment that it was walked to, which an older release whose clock ran ahead and was
    // set right left ahead of the machine: a release that kept no such moment had it from the neighbours' hours and
    // the players' logins.
    Time walked = 0;
    {
        Database older(world.saved.file);
        walked = older.number(
            "SELECT IFNULL((SELECT value FROM settings WHERE name = 'world_clock'), MAX(IFNULL((SELECT MAX(last) "
            "FROM contest_clock), 0), IFNULL((SELECT MAX(last_login) FROM users WHERE id >= 1001), 0)))");
    }
    const Time now = std::max(fixture.opened, walked);
    const int today = static_cast<int>((now + zone->offsetAt(now)) / kDay);
    const int monday = today - ((today - kMondayShift) % 7 + 7) % 7;
    std::map<int, std::int64_t> visitors, visitedDays, harvested;
    {
        Database older(world.saved.file);
        for (const auto& [user, uuid] : world.uuids) {
            visitors[user] = older.number(
                "SELECT COUNT(*) FROM friendships AS f WHERE user = ? AND NOT EXISTS "
                "(SELECT 1 FROM devices WHERE user = f.friend)",
                {user});
            const Time start = zone->startOfDay(monday);
            visitedDays[user] = std::max<std::int64_t>(
                today - monday + 1,
                older.number("SELECT IFNULL(MAX(days), 0) FROM neighbour_visits WHERE ranking = 12 AND user = ? "
                             "AND period > ? AND period < ?",
                             {user, start - 3 * kDay, start + 3 * kDay}));
            // And its harvests, kept under either Monday: each counts in the one running week.
            harvested[user] = older.number(
                "SELECT IFNULL(SUM(score), 0) FROM ranking_scores WHERE ranking = 11 AND entrant = ? AND period > ? "
                "AND period < ?",
                {user, start - 3 * kDay, start + 3 * kDay});
        }
    }

    world.saved.options.time = fixture.opened;
    if (fixture.first) {
        // Neither the machine's zone nor one the world never lived in can tell which zone counts its days, and a TZ
        // is the machine's zone: the refusal offers --time-zone alone, and changes nothing.
        const auto kept = [&] {
            Database db(world.saved.file);
            return db.rows("SELECT name FROM seeds ORDER BY name").dump() +
                   db.rows("SELECT value FROM settings WHERE name = 'time_zone'").dump();
        };
        const std::string before = kept();
        const MachineZone machine(livedIn(fixture).back());
        for (const char* named : {"", "Australia/Eucla"}) {
            SCOPED_TRACE(fmt::format("--time-zone '{}'", named));
            world.saved.options.timeZone = named;
            try {
                LocalServer server(world.saved.options);
                ADD_FAILURE() << "started";
            } catch (const std::runtime_error& refused) {
                EXPECT_THAT(refused.what(), testing::HasSubstr("--time-zone"));
                EXPECT_THAT(refused.what(), testing::Not(testing::HasSubstr("TZ")));
            }
            EXPECT_EQ(kept(), before) << "nothing changed";
        }
    }
    world.saved.options.timeZone = fixture.zone;
    {
        std::optional<LocalServer> server;
        try {
            server.emplace(world.saved.options);
        } catch (const std::runtime_error& refused) {
            FAIL() << "refused with --time-zone " << fixture.zone << ": " << refused.what();
        }
        std::map<int, Device> devices;
        for (const auto& [user, uuid] : world.uuids) {
            Device& device = devices.try_emplace(user, server->port()).first->second;
            device.uuid = uuid;
            ASSERT_EQ(device.login().at("res_code"), 0) << user;
        }
        // The running week is a week from Monday, its harvests kept under either zone's Monday are one, and its
        // visits count each day once, today's with them: the player is about.
        for (auto& [user, device] : devices) {
            const Json week = rowWith(device.send("ranking.list").at("regular"), "id", 11);
            EXPECT_EQ(week.at("st_dttm"), dateOf(monday).substr(0, 10) + " 00:00:00");
            EXPECT_EQ(week.at("ed_dttm"), dateOf(monday + 6).substr(0, 10) + " 23:59:59");
            EXPECT_EQ(ownScore(device, user, "11"), harvested.at(user)) << user << "'s harvests in the running week";
            EXPECT_EQ(ownScore(device, user, "12"), visitors.at(user) * visitedDays.at(user))
                << user << "'s neighbours' visits in the running week: " << visitedDays.at(user) << " days of "
                << visitors.at(user);
        }
        // On past every running period: the couples' four weeks are the longest.
        for (const int days : {0, 7, 14, 29}) {
            // The world's clock runs at half pace until the machine's meets it.
            server->control().setTime(std::min(fixture.opened + kWorldSlew * days * kDay, now + days * kDay));
            for (auto& [user, device] : devices) {
                for (const auto& [ranking, interval] : kIntervals) {
                    for (int open = 0; open < 12; ++open) {
                        const Json reply =
                            device.send("ranking.result", {{"rid", std::to_string(ranking)}, {"invit", "126"}});
                        if (reply.at("receive") != 1) break;
                        const std::string start = reply.at("ranking").at("st_dttm"),
                                          end = reply.at("ranking").at("ed_dttm");
                        world.payments.push_back({user, ranking, momentOf(*zone, start), momentOf(*zone, end),
                                                  fmt::format("{} - {} by today's server", start, end), true});
                    }
                }
            }
        }
    }

    Database db(world.saved.file);
    ASSERT_GT(db.number("SELECT COUNT(*) FROM pragma_table_info('ranking_published') WHERE name = 'first_day'"), 0);
    // The offsets of the zones the world was lived in, over the year before.
    std::set<int> offsets;
    for (const std::string& name : split(fixture.zones + "," + fixture.zone, ',')) {
        const std::optional<Zone> lived = Zone::named(name);
        ASSERT_TRUE(lived) << name;
        for (int week = 0; week < 60; ++week) offsets.insert(lived->offsetAt(fixture.opened - week * 7 * kDay));
    }
    std::vector<std::string> problems, known;
    const auto problem = [&](int ranking, const std::string& what) {
        problems.push_back(fmt::format("ranking {}: {}", ranking, what));
    };
    for (const auto& [ranking, interval] : kIntervals) {
        // The copies that an older release wrote of one period share its first day, and each ends as the period's
        // last day does in an offset of a zone the world lived in: an older release counted a midnight in the
        // offset of the moment it counted it. 4e66e066 published the week that 8f66dc85 had kept under New York's
        // Monday up to Taipei's next Tuesday, a day more, which no start can unwrite: a period an older release
        // published may end a day late, and is still the ranking's own days.
        std::set<int> firstDays;
        for (const Json& row :
             db.rows("SELECT ed, first_day, last_day FROM ranking_published WHERE ranking = ? AND special = 0",
                     {ranking})) {
            const Time end = row.at("ed");
            if (!row.at("first_day").is_number()) {
                problem(ranking, fmt::format("the period ending {} has no first day", textOf(*zone, end)));
                continue;
            }
            const int first = row.at("first_day");
            firstDays.insert(first);
            if ((first - kMondayShift) % interval != 0) {
                problem(ranking, fmt::format("the period ending {} begins on {}, not a day on which it begins",
                                             textOf(*zone, end), dateOf(first)));
            }
            if (row.at("last_day") != first + interval - 1) {
                problem(ranking,
                        fmt::format(
                            "the period from {} ending {} is taken to last to {}", dateOf(first), textOf(*zone, end),
                            row.at("last_day").is_number() ? dateOf(row.at("last_day").get<int>()) : "no last day"));
            }
            const Time midnight = static_cast<Time>(first + interval) * kDay;
            const Time late = olderPeriods.contains({ranking, end}) ? kDay : 0;
            if (!std::ranges::any_of(offsets, [&](int offset) {
                    return end + 1 == midnight - offset || end + 1 == midnight - offset + late;
                })) {
                problem(ranking, fmt::format("the period from {} ends {}, not at the end of its {} days", dateOf(first),
                                             textOf(*zone, end), interval));
            }
        }
        for (auto day = firstDays.begin(); day != firstDays.end() && std::next(day) != firstDays.end(); ++day) {
            if (*std::next(day) - *day < interval) {
                problem(ranking, fmt::format("the period from {} overlaps the one from {}", dateOf(*day),
                                             dateOf(*std::next(day))));
            }
        }

        // Two payments of one player for more than half a period pay the same stretch twice; periods one after the
        // other that an older release counted in two zones overlap by less than a day.
        const Time half = interval * kDay / 2;
        for (const Payment& paid : world.payments) {
            if (paid.ranking != ranking || !paid.today) continue;
            for (const Payment& other : world.payments) {
                if (&other == &paid || other.ranking != ranking || other.user != paid.user) continue;
                if (other.today && &other > &paid) continue;
                if (overlap(paid.start, paid.end, other.start, other.end) <= half) continue;
                const std::string twice = fmt::format("{} paid twice: {}, and {}", paid.user, paid.text, other.text);
                if (pairedBy182f46df(fixture, other)) {
                    known.push_back(twice);
                    continue;
                }
                problem(ranking, twice);
            }
        }
        for (const Owed& prize : owed) {
            if (prize.ranking != ranking) continue;
            if (std::ranges::none_of(world.payments, [&](const Payment& paid) {
                    return paid.user == prize.user && paid.ranking == ranking &&
                           overlap(paid.start, paid.end, prize.start, prize.end) > half;
                })) {
                const std::string never = fmt::format("{} was owed {} - {} and never paid", prize.user,
                                                      textOf(*zone, prize.start), textOf(*zone, prize.end));
                if (!prize.lost.empty()) {
                    known.push_back(fmt::format("{}: {}", never, prize.lost));
                    continue;
                }
                problem(ranking, never);
            }
        }
        // What this server published itself: each player's latest place with a prize has been paid.
        for (const Json& row : db.rows("SELECT user, ed FROM ranking_results WHERE contest = ? AND special = 0 AND "
                                       "user >= 1001 AND rank > 0 AND has_prize = 1 AND received = 0",
                                       {ranking})) {
            problem(ranking, fmt::format("{} was never paid the period ending {}", row.at("user").get<int>(),
                                         textOf(*zone, row.at("ed").get<Time>())));
        }
    }
    EXPECT_TRUE(problems.empty()) << problems.size() << " faults:\n" << fmt::format("{}", fmt::join(problems, "\n"));
    if (!known.empty())
        std::cout << "Known, and not to be mended: " << fmt::format("{}", fmt::join(known, "\n")) << "\n";
}

/// The committed worlds whose names hold `part`; at least one.
std::vector<Fixture> fixturesNamed(std::string_view part) {
    std::vector<Fixture> all;
    for (const Fixture& fixture : manifest())
        if (fixture.name.find(part) != std::string::npos) all.push_back(fixture);
    EXPECT_FALSE(all.empty()) << part;
    return all;
}

/// Worlds that an older release ran while the machine's clock ran ahead, and then after it was set right.
std::vector<Fixture> ranAhead() {
    return fixturesNamed("-ahead-");
}

class OlderWorldsAhead : public testing::TestWithParam<Fixture> {};

/// What the older release dated falls due as in that release's own terms: a gift lapses once the clock has passed its
/// time in the box, a neighbour answers a proposal 20 minutes after it was sent, and a divorce asked takes effect after
/// 3 days, or half an hour where the server plays the spouse asked. The releases before 1f2f04ee dated them by the
/// machine, and they fall due when the machine's clock reaches them; 1f2f04ee dated them by the world, which goes on
/// from the walked moment at half the machine's pace until they meet, and they fall due when the world's clock does:
/// from the moment 1f2f04ee walked it to, since its line is never extended past what it told.
/// Nothing sooner, though the world was walked a month ahead; where the machine reads past the walked moment before the
/// world has reached a moved moment, it falls due when the world does, later.
TEST_P(OlderWorldsAhead, WhatTheReleaseDatedFallsDueWhenItsClockReachesIt) {
    const Fixture& fixture = GetParam();
    SCOPED_TRACE(fixture.name);
    Unpacked world(fixture);
    std::map<int, std::map<std::int64_t, Time>> gifts;
    std::vector<std::pair<Time, int>> proposals, divorces;
    // As the release that dated them wrote them, before any middle release of a chain.
    const Fixture first = fixtureNamed(firstWorldOf(fixture));
    {
        std::optional<Unpacked> dated;
        if (first.name != fixture.name) dated.emplace(first);
        Database older((dated ? *dated : world).saved.file);
        const Time walked = older.number(
            "SELECT IFNULL((SELECT value FROM settings WHERE name = 'world_clock'), MAX(IFNULL((SELECT MAX(last) "
            "FROM contest_clock), 0), IFNULL((SELECT MAX(last_login) FROM users WHERE id >= 1001), 0)))");
        ASSERT_GT(walked, fixture.opened + 20 * kDay) << "the world was walked ahead of the machine";
        // A world that 1f2f04ee made; one that it opened after a release that dated by the machine keeps that
        // release's rows, due when the machine's clock reaches them.
        const bool byTheWorld = first.releases.starts_with("1f2f04ee");
        for (const Json& row : older.rows("SELECT id, user, expiry FROM gifts WHERE user >= 1001 AND expiry > 0"))
            gifts[row.at("user")][row.at("id")] = row.at("expiry");
        for (const Json& row : older.rows("SELECT sender, sent FROM proposals WHERE status = 1 AND NOT EXISTS "
                                          "(SELECT 1 FROM devices WHERE user = receiver)"))
            proposals.emplace_back(row.at("sent").get<Time>() + 20 * kMinute, row.at("sender"));
        for (const Json& row : older.rows(
                 "SELECT divorce_asked_by AS asker, divorce_asked + IIF(EXISTS (SELECT 1 FROM devices WHERE user = "
                 "IIF(husband = divorce_asked_by, wife, husband)), 3 * 86400, 1800) AS due FROM couples "
                 "WHERE divorce_asked_by != 0"))
            divorces.emplace_back(row.at("due"), row.at("asker"));
        if (byTheWorld) {
            // What 1f2f04ee told is the moment it walked to: its line is not extended, and the world goes on from
            // there at half pace when this release opens it, until the machine reads past what it last told. The
            // test reads the world a minute before and after each moment, in their order.
            std::set<Time> dated;
            for (const auto& [user, held] : gifts)
                for (const auto& [id, expiry] : held) dated.insert(expiry);
            for (const auto& [due, user] : proposals) dated.insert(due);
            for (const auto& [due, user] : divorces) dated.insert(due);
            std::map<Time, Time> onTheMachine;
            Time told = walked;
            bool met = false;
            for (const Time at : dated) {
                if (at <= walked) {
                    onTheMachine[at] = fixture.opened - kDay;
                    continue;
                }
                const Time half = fixture.opened + (at - walked) * kWorldSlew;
                met = met || half - kMinute >= told;
                onTheMachine[at] = met ? at : half;
                if (!met) told = walked + (half + kMinute - fixture.opened) / kWorldSlew;
            }
            for (auto& [user, held] : gifts)
                for (auto& [id, expiry] : held) expiry = onTheMachine.at(expiry);
            for (auto& [due, user] : proposals) due = onTheMachine.at(due);
            for (auto& [due, user] : divorces) due = onTheMachine.at(due);
        }
    }
    // The fixtures' histories hold each: a gift sent after the set-right, a proposal and a divorce still waiting.
    // 1f2f04ee's first command, reading them on the world's clock, took the proposal off the neighbours' list as
    // lapsed, and carried out the divorce at once; after it, 0de2878f moved nothing, and its start's own walk carried
    // the divorce out: such a world holds the proposal and not the divorce.
    ASSERT_FALSE(proposals.empty());
    ASSERT_FALSE(divorces.empty());
    const std::size_t by1f2f04ee = fixture.name.find("-through-1f2f04ee");
    const bool playedUnmoved =
        fixture.name.find("-through-1f2f04ee-played") != std::string::npos ||
        (by1f2f04ee != std::string::npos && fixture.name.find("-through-0de2878f", by1f2f04ee) != std::string::npos);
    {
        Database chain(world.saved.file);
        EXPECT_EQ(chain.number("SELECT COUNT(*) FROM couples WHERE divorce_asked_by != 0") == 0, playedUnmoved);
    }
    if (playedUnmoved) divorces.clear();
    std::set<Time> moments;
    for (const auto& [user, held] : gifts)
        for (const auto& [id, expiry] : held)
            if (expiry > fixture.opened) moments.insert(expiry);
    for (const auto& [due, user] : proposals) moments.insert(due);
    for (const auto& [due, user] : divorces) moments.insert(due);
    ASSERT_GT(*moments.begin(), fixture.opened + kMinute);

    world.saved.options.time = fixture.opened;
    world.saved.options.timeZone = fixture.zone;
    LocalServer server(world.saved.options);
    std::map<int, Device> devices;
    for (const auto& [user, uuid] : world.uuids) {
        Device& device = devices.try_emplace(user, server.port()).first->second;
        device.uuid = uuid;
        ASSERT_EQ(device.login().at("res_code"), 0) << user;
    }
    const auto married = [&](int user) {
        return devices.at(user).send("user.return").at("user_param").at("couple_idx").get<int>() >= 0;
    };
    // The times in the box as this release moved them onto the world's clock.
    std::map<std::int64_t, Time> moved;
    for (const Json& row : Database(world.saved.file).rows("SELECT id, expiry FROM gifts WHERE user >= 1001"))
        moved[row.at("id")] = row.at("expiry");
    // Just before and just after each moment of the machine's at which the release would have had something fall due,
    // and at last well past them all.
    moments.insert(*moments.rbegin() + 60 * kDay);
    for (const Time moment : moments) {
        const bool last = moment == *moments.rbegin();
        for (const Time machine : {moment - kMinute, moment + kMinute}) {
            server.control().setTime(machine);
            const std::string when = fmt::format("{} the machine's {}", machine < moment ? "before" : "after",
                                                 textOf(*Zone::named(fixture.zone), moment));
            for (const auto& [user, held] : gifts) {
                std::set<std::int64_t> listed, kept;
                const Json reply = devices.at(user).send("present.list");
                const Time now =
                    Database(world.saved.file).number("SELECT value FROM settings WHERE name = 'world_clock'");
                for (const Json& row : reply.at("list"))
                    if (held.contains(row.at("idx"))) listed.insert(row.at("idx").get<std::int64_t>());
                for (const auto& [id, expiry] : held)
                    if (expiry >= machine) kept.insert(id);
                // Never sooner than the release would have had it; and once the world reaches the time it shows,
                // gone.
                for (const std::int64_t id : kept)
                    EXPECT_TRUE(listed.contains(id)) << user << "'s gift " << id << " " << when;
                for (const std::int64_t id : listed)
                    EXPECT_GE(moved.at(id) + kMinute, now) << user << "'s gift " << id << " " << when;
            }
            for (const auto& [due, user] : proposals)
                if (due >= machine || last) EXPECT_EQ(married(user), machine > due) << user << "'s proposal " << when;
            for (const auto& [due, user] : divorces)
                if (due >= machine || last) EXPECT_EQ(married(user), machine < due) << user << "'s divorce " << when;
        }
    }
}

/// The worlds whose releases kept no clock: 135ef0ca was the first to keep one.
std::vector<Fixture> withoutAClock() {
    std::vector<Fixture> all;
    for (const Fixture& fixture : manifest()) {
        if (std::ranges::all_of(split(fixture.releases, ','), [](const std::string& release) {
                return release == "8f66dc85" || release == "4e66e066" || release == "182f46df";
            }))
            all.push_back(fixture);
    }
    EXPECT_FALSE(all.empty());
    return all;
}

class OlderWorldsBehindTheirMoment : public testing::TestWithParam<Fixture> {};

/// Opened while the machine's clock reads five days before the last moment that the world's release wrote: the
/// start takes that moment for the world's before any step, judges the zone there and dates by it what it keeps.
TEST_P(OlderWorldsBehindTheirMoment, TheStartJudgesAndDatesByTheWorldsMoment) {
    const Fixture& fixture = GetParam();
    Unpacked world(fixture);
    const Time last = lastWritten(world);
    world.saved.options.time = last - 5 * kDay;
    world.saved.options.timeZone = fixture.zone;
    try {
        LocalServer server(world.saved.options);
    } catch (const std::runtime_error& refused) {
        FAIL() << "refused with --time-zone " << fixture.zone << ": " << refused.what();
    }
    Database db(world.saved.file);
    EXPECT_EQ(db.number("SELECT world FROM world_starts"), last);
    EXPECT_EQ(db.number("SELECT IFNULL((SELECT value FROM settings WHERE name = 'receipts_kept_since'), ?)", {last}),
              last);
    const Time seen = db.number("SELECT MAX(last_login) FROM users WHERE id < 1001");
    EXPECT_LE(seen, last) << "the neighbours were seen by then";
    EXPECT_GE(seen, last - kHour) << "the neighbours were seen by then";
}

/// Worlds that this release made and that older releases, and this one again, ran in turn, each playing a spell.
std::vector<Fixture> livedHereAndThere() {
    return fixturesNamed("-lived-here");
}

class LivedHereAndThere : public testing::TestWithParam<Fixture> {};

/// Opened at the moment the last spell ended, each player sees what that spell's release showed them last: what they
/// hold, their marriage, their gift box and the requests they sent; and a receipt that any release paid is not paid
/// again.
TEST_P(LivedHereAndThere, EachPlayerSeesWhatTheyLivedLastAndNoReceiptIsPaidTwice) {
    const Fixture& fixture = GetParam();
    SCOPED_TRACE(fmt::format("{}: {}", fixture.name, fixture.releases));
    Unpacked world(fixture);
    ASSERT_EQ(world.views.size(), world.uuids.size());
    world.saved.options.time = fixture.opened;
    world.saved.options.timeZone = fixture.zone;
    LocalServer server(world.saved.options);
    std::map<int, Device> devices;
    for (const auto& [user, uuid] : world.uuids) {
        Device& device = devices.try_emplace(user, server.port()).first->second;
        device.uuid = uuid;
        ASSERT_EQ(device.login().at("res_code"), 0) << user;
    }
    for (auto& [user, device] : devices) {
        const auto& [release, seen] = world.views.at(user);
        EXPECT_EQ(viewOf(device).dump(), seen.dump()) << user << " as " << release << " showed them last";
    }
    for (const Unpacked::Order& order : world.orders) {
        if (order.code != 0) continue;
        Device& device = devices.at(order.user);
        const Json held = device.send("user.return").at("user_param").at("gold");
        const Json again = device.send(
            "billing.verify", {{"id", "2"},
                               {"data", fmt::format(R"({{"orderId":"{}","productId":"gold_100","purchaseTime":{}}})",
                                                    order.id, order.bought)},
                               {"signature", "sandbox"}});
        EXPECT_NE(again.at("res_code"), 0) << order.id << ", paid by " << order.release << ", paid again";
        EXPECT_EQ(device.send("user.return").at("user_param").at("gold"), held) << order.id;
    }
    // The indexes that this release drops for one of its own, which an older release made again.
    EXPECT_EQ(Database(world.saved.file)
                  .number("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name IN "
                          "('proposals_by_receiver', 'proposals_by_receiver_status', 'daily_packs_by_user')"),
              0);
}

std::string testName(const testing::TestParamInfo<Fixture>& info) {
    std::string name = info.param.name;
    std::ranges::replace(name, '-', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, OlderReleaseWorlds, testing::ValuesIn(manifest()), testName);
INSTANTIATE_TEST_SUITE_P(FixturesInFirstZone, OlderReleaseWorlds, testing::ValuesIn(inTheirFirstZone()), testName);
class OlderWorldsSetRight : public testing::TestWithParam<Fixture> {};

/// A chain that 2598b653 opened after the release that set the clock back: its start took that release's line, which
/// counted no set-back, for what the world told, and walked the world to where the line has it (28 days ahead of the
/// machine for 60 days behind). A world never goes back, and no later start can bring it to the machine.
bool walkedAheadBy2598b653(const Fixture& fixture, const Unpacked& world) {
    return fixture.name.find("-through-2598b653") != std::string::npos &&
           Database(world.saved.file)
                   .number("SELECT IFNULL((SELECT value FROM settings WHERE name = 'world_clock'), 0)") >
               fixture.opened + kHour;
}

/// A release that ran the world with the machine's clock behind, set right before this release opens it: what that
/// release told is the moment it walked to and the rows it dated, and its line is never extended, so the world is at
/// the machine at once, whichever release it was, and no gift in a box lapses before its time. With 8771f929's and
/// 1f2f04ee's line taken for what they told, the world stood where that line would meet the machine (60 days behind:
/// 28.5 days ahead), and every gift lapsed.
TEST_P(OlderWorldsSetRight, TheWorldIsAtTheMachineAndNoGiftLapsesEarly) {
    const Fixture& fixture = GetParam();
    SCOPED_TRACE(fixture.name);
    Unpacked world(fixture);
    if (walkedAheadBy2598b653(fixture, world)) GTEST_SKIP() << "2598b653 walked this world ahead itself";
    std::map<int, std::set<std::int64_t>> waiting;
    {
        Database older(world.saved.file);
        for (const Json& row :
             older.rows("SELECT id, user FROM gifts WHERE user >= 1001 AND expiry > ?", {fixture.opened + kDay}))
            waiting[row.at("user")].insert(row.at("id").get<std::int64_t>());
    }
    ASSERT_FALSE(waiting.empty());
    world.saved.options.time = fixture.opened;
    world.saved.options.timeZone = fixture.zone;
    world.saved.options.steadySeconds = 1000;
    LocalServer server(world.saved.options);
    for (const Time later : {Time{0}, Time{kDay}}) {
        server.control().setSteady(1000 + later, 1);
        server.control().setTime(fixture.opened + later);
        for (const auto& [user, gifts] : waiting) {
            Device device(server.port());
            device.uuid = world.uuids.at(user);
            ASSERT_EQ(device.login().at("res_code"), 0) << user;
            EXPECT_EQ(device.send("user.return").at("request_dttm"),
                      textOf(*Zone::named(fixture.zone), fixture.opened + later))
                << "met";
            std::set<std::int64_t> listed;
            const Json presents = device.send("present.list");
            for (const Json& row : presents.at("list"))
                if (gifts.contains(row.at("idx"))) listed.insert(row.at("idx").get<std::int64_t>());
            EXPECT_EQ(listed, gifts) << user << "'s gifts, " << later << " s on";
        }
    }
}

/// The same worlds opened while the machine's clock is still behind, an hour after the release's last command, and the
/// clock set right a day on: the world goes on from the moment the release walked to, at half pace, and meets the
/// machine once set right. With the release's line taken for what it told, the world leapt ahead by half the set-back
/// (60 days behind: 28 days ahead, and every gift lapsed).
TEST_P(OlderWorldsSetRight, OpenedStillBehindTheWorldMeetsTheMachineOnceSetRight) {
    const Fixture& fixture = GetParam();
    SCOPED_TRACE(fixture.name);
    Unpacked world(fixture);
    if (walkedAheadBy2598b653(fixture, world)) GTEST_SKIP() << "2598b653 walked this world ahead itself";
    // A chain's later release opened it once the clock was set right: it is not behind any more.
    if (fixture.name.find("-through-") != std::string::npos) GTEST_SKIP() << "opened since with the clock set right";
    std::map<int, std::set<std::int64_t>> waiting;
    Time behind = 0;
    {
        Database older(world.saved.file);
        for (const Json& row :
             older.rows("SELECT id, user FROM gifts WHERE user >= 1001 AND expiry > ?", {fixture.opened + kDay}))
            waiting[row.at("user")].insert(row.at("id").get<std::int64_t>());
        // The release's last command came at 10:00 of its last day, its days behind.
        const int days = std::stoi(fixture.name.substr(std::string_view("taipei-behind-").size()));
        behind = fixture.opened - kDay - days * Time{kDay} + kHour;
    }
    ASSERT_FALSE(waiting.empty());
    world.saved.options.time = behind;
    world.saved.options.timeZone = fixture.zone;
    world.saved.options.steadySeconds = 1000;
    LocalServer server(world.saved.options);
    const Zone zone = *Zone::named(fixture.zone);
    for (const auto& [user, gifts] : waiting) {
        Device device(server.port());
        device.uuid = world.uuids.at(user);
        ASSERT_EQ(device.login().at("res_code"), 0) << user;
        EXPECT_LT(momentOf(zone, device.send("user.return").at("request_dttm").get<std::string>()),
                  fixture.opened - 2 * kDay)
            << "went on from where the release walked it";
    }
    for (const Time later : {Time{kDay}, Time{2 * kDay}}) {
        server.control().setSteady(1000 + later - kHour, 1);
        server.control().setTime(fixture.opened - kDay + later);
        for (const auto& [user, gifts] : waiting) {
            // A new session, whose box lists everything waiting.
            Device device(server.port());
            device.uuid = world.uuids.at(user);
            ASSERT_EQ(device.login().at("res_code"), 0) << user;
            EXPECT_EQ(device.send("user.return").at("request_dttm"), textOf(zone, fixture.opened - kDay + later))
                << "met";
            std::set<std::int64_t> listed;
            const Json box = device.send("present.list");
            for (const Json& row : box.at("list"))
                if (const std::int64_t id = row.at("idx"); gifts.contains(id)) listed.insert(id);
            EXPECT_EQ(listed, gifts) << user << "'s gifts, " << later << " s on";
        }
    }
}

class OlderWorldsSetBack : public testing::TestWithParam<Fixture> {};

/// This release kept every order id from its first start; then a release that counts the machine set back ran the
/// world with the clock 9 days behind, and a purchase there, dated more than a week before that start, did not get
/// through. The set-back it counted tells that the machine read that moment: the purchase is paid, once. Before, it
/// was refused as one a release may have paid and forgotten (2), and the game deleted it.
TEST_P(OlderWorldsSetBack, APurchaseThatReleaseSawTheMachineDateIsPaid) {
    const Fixture& fixture = GetParam();
    SCOPED_TRACE(fixture.name);
    Unpacked world(fixture);
    world.saved.options.time = fixture.opened;
    world.saved.options.timeZone = fixture.zone;
    LocalServer server(world.saved.options);
    Device device(server.port());
    device.uuid = world.uuids.at(1005);
    ASSERT_EQ(device.login().at("res_code"), 0);
    const auto gold = [&] { return device.send("user.return").at("user_param").at("gold").get<std::int64_t>(); };
    const std::int64_t before = gold();
    const std::string data = sandboxReceipt("behind-1005", "gold_30", 1'798'254'000); // 2026-12-26 11:00 in Taipei
    for (const int code : {0, 4})
        EXPECT_EQ(device.send("billing.verify", {{"id", "1"}, {"data", data}, {"signature", "sandbox"}}).at("res_code"),
                  code);
    EXPECT_EQ(gold(), before + 30);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, OlderWorldsAhead, testing::ValuesIn(ranAhead()), testName);
INSTANTIATE_TEST_SUITE_P(Fixtures, LivedHereAndThere, testing::ValuesIn(livedHereAndThere()), testName);
INSTANTIATE_TEST_SUITE_P(Fixtures, OlderWorldsSetRight, testing::ValuesIn(fixturesNamed("taipei-behind-")), testName);
// Chains through this release, which the manifest does not list: opened at 2027-01-08 10:00 in Taipei.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, OlderWorldsSetBack,
    testing::Values(
        Fixture{"taipei-through-here-then-b41a07f2-9-days-behind", "", "", "Asia/Taipei", 1'799'028'000 + 4 * kDay},
        Fixture{"taipei-through-here-then-e99c6090-9-days-behind", "", "", "Asia/Taipei", 1'799'028'000 + 4 * kDay},
        Fixture{"taipei-through-here-then-8771f929-9-days-behind", "", "", "Asia/Taipei", 1'799'028'000 + 4 * kDay},
        Fixture{"taipei-through-here-then-0de2878f-9-days-behind", "", "", "Asia/Taipei", 1'799'028'000 + 4 * kDay}),
    testName);
INSTANTIATE_TEST_SUITE_P(Fixtures, OlderWorldsBehindTheirMoment, testing::ValuesIn(withoutAClock()), testName);

} // namespace
} // namespace grelo::server

#include <cstdlib>
#include <random>

#include "localserver/core/calendar.h"
#include "localserver/core/database.h"
#include "localserver/core/world_time.h"
#include "localserver/town.h"

// A walk of the world's time costs what falls due in it, never its length: the periods that no player stands in are
// walked for what they leave, and a walk of years ends as the same span walked a few days at a time does.
namespace grelo::server {
namespace {

constexpr std::int64_t kYear = 365 * std::int64_t{kDay};

/// Players 1001 and 1002 in the single contest, and the couple of 1003 and 1004 in the couple's, with a proposal of
/// 1005 to a neighbour, before the world is left for years.
void settle(Town& town) {
    town.set(1003, "wedding 1003 1004");
    for (const int user : {1001, 1002}) town.send(user, "contest.entry", {{"id", "201"}});
    town.send(1003, "contest.entry", {{"id", "202"}});
    town.turnTo(town.now() + kHour);
}

/// The world's moment as a command without a session reads it.
std::int64_t worldMoment(Town& town) {
    return timeOf(town.sendWithoutSession("data.get_dl_list").at("request_dttm"));
}

/// Sends the world to `to` in one walk, as a machine does that reads it after years away: the reading is watched
/// until it is trusted. Returns the moment met, which the clock's watch may have moved on.
std::int64_t walkAtOnce(Town& town, std::int64_t to) {
    for (int look = 0; look < 8; ++look, to += kTrustSpell) {
        town.turnTo(to);
        if (worldMoment(town) == to) return to;
    }
    ADD_FAILURE() << "the world never met its machine's clock";
    return to;
}

/// Everything that the players see of what the years gave: their results and the neighbours', the contests'
/// standings, what the rankings paid into their boxes, and their holdings.
Json outcome(Town& town) {
    Json all = Json::object();
    for (const int user : {1001, 1002, 1003, 1005}) {
        Json& seen = all[std::to_string(user)];
        seen["results"] = town.send(user, "ranking.result_list");
        for (const char* contest : {"201", "202"}) {
            // Refused in its days of rest, which the two must agree on too.
            seen["entrants"].push_back(
                town.players(user).send("contest.get_entrant", {{"id", contest}, {"disp", "0"}}));
        }
        for (const char* ranking : {"111", "112"})
            seen["standings"].push_back(town.players(user).send("ranking.ranking", {{"sid", ranking}, {"disp", "1"}}));
        seen["box"] = town.send(user, "present.list", {{"gift", "0"}}).at("list");
        seen["status"] = town.send(user, "user.return").at("user_param");
    }
    // Every neighbour's latest result in each ranking, which the periods that no player stood in leave too.
    for (int neighbour = 41; neighbour <= 80; ++neighbour) {
        const Json results = town.players(1001).send("ranking.result_list", {{"ouid", std::to_string(neighbour)}});
        if (results.at("res_code") == 0) all["neighbours"].push_back(results);
    }
    return all;
}

constexpr const char* kSingleContests[] = {"201", "203", "204"};

/// Whether every single contest takes entries at the world's moment.
bool allTakeEntries(Town& town) {
    const std::int64_t now = worldMoment(town);
    for (const char* contest : kSingleContests) {
        const Json reply = town.players(1001).send("contest.get_entrant", {{"id", contest}, {"disp", "0"}});
        if (reply.at("res_code") != 0) return false;
        const Json& period = reply.at("contest");
        if (now < timeOf(period.at("entry_st_dttm")) || now >= timeOf(period.at("entry_ed_dttm"))) return false;
    }
    return true;
}

/// Player 1001 comes back after the first walk, a day at a time until every single contest takes entries (or for
/// `days`, looking as often), and enters them, so that the next walk begins in periods that a player stands in and
/// goes on past them. The days it took.
int enterAgain(Town& town, int days = -1) {
    int day = 0;
    for (; (!allTakeEntries(town) && days < 0) || day < days; ++day) {
        if (day == 60) {
            ADD_FAILURE() << "the contests never took entries together";
            break;
        }
        town.turnTo(town.now() + kDay);
        worldMoment(town);
    }
    for (const char* contest : kSingleContests) town.send(1001, "contest.entry", {{"id", contest}});
    return day;
}

/// A walk of years in one go ends where the same years walked in steps of at most `step` end: the same results,
/// standings, prizes and holdings, for the players and their neighbours; and so does a second walk after a player
/// has entered again.
TEST(WorldWalk, AWalkOfYearsEndsAsTheSameYearsWalkedInSteps) {
    const struct {
        std::int64_t years;
        std::int64_t step;
        std::int64_t again;
    } cases[] = {{1, 9 * kDay, 0}, {3, 9 * kDay, 2}, {10, 20 * kDay, 0}};
    for (const auto& [years, step, again] : cases) {
        SCOPED_TRACE(years);
        Town quiet(5);
        settle(quiet);
        const std::int64_t first = walkAtOnce(quiet, quiet.now() + years * kYear);
        std::int64_t met = first;
        int days = 0;
        if (again > 0) {
            days = enterAgain(quiet);
            met = walkAtOnce(quiet, quiet.now() + again * kYear);
        }
        const Json walked = outcome(quiet);

        Town stepped(5);
        settle(stepped);
        std::mt19937 dice(static_cast<std::uint32_t>(years));
        std::uniform_int_distribution<std::int64_t> sizes(kHour, step);
        const auto walkInSteps = [&](std::int64_t to) {
            while (stepped.now() + step < to) {
                stepped.turnTo(stepped.now() + sizes(dice));
                EXPECT_EQ(worldMoment(stepped), stepped.now());
            }
            stepped.turnTo(to);
            EXPECT_EQ(worldMoment(stepped), to);
        };
        if (again > 0) {
            walkInSteps(first);
            enterAgain(stepped, days);
        }
        walkInSteps(met);
        EXPECT_EQ(walked, outcome(stepped));
    }
}

/// Each board's tallies, which tell a place, count its standings after years of periods walked at once and days of
/// neighbours' hours walked in steps, in which most changes of a score move only its lowest digits.
TEST(WorldWalk, TheTalliesStillCountTheStandingsAfterYearsOfChanges) {
    SavedWorld saved("walk-tallies");
    {
        Town town(5, saved.options);
        settle(town);
        walkAtOnce(town, town.now() + kYear);
        std::mt19937 dice(7);
        std::uniform_int_distribution<std::int64_t> sizes(kHour, 2 * kDay);
        for (const std::int64_t until = town.now() + 60 * kDay; town.now() < until;) {
            town.turnTo(town.now() + sizes(dice));
            town.send(1001, "user.return");
        }
    }
    Database db(saved.file);
    // And the changes that a walk seldom makes: from nothing, to nothing, below it, across the highest digits and past
    // them, and a step of every score.
    db.script(R"(
        INSERT INTO standings VALUES ('player:odd', 1, 0), ('player:odd', 2, 5), ('player:odd', 3, 70000),
            ('player:odd', 4, 9), ('player:odd', 5, 3);
        UPDATE standings SET score = 17 WHERE board = 'player:odd' AND entrant = 1;
        UPDATE standings SET score = 0 WHERE board = 'player:odd' AND entrant = 2;
        UPDATE standings SET score = 1 << 40 WHERE board = 'player:odd' AND entrant = 3;
        UPDATE standings SET score = -3 WHERE board = 'player:odd' AND entrant = 4;
        UPDATE standings SET score = 1 << 50 WHERE board = 'player:odd' AND entrant = 5;
        UPDATE standings SET score = score + 5 WHERE true;)");
    const char* counted =
        "SELECT board, digit, min(score, 281474976710655) >> shift, COUNT(*) FROM standings, "
        "tally_digits WHERE score > 0 GROUP BY 1, 2, 3";
    const char* kept = "SELECT board, digit, prefix, count FROM standing_tallies WHERE count != 0";
    EXPECT_GT(db.number(fmt::format("SELECT COUNT(*) FROM ({})", kept).c_str()), 100);
    EXPECT_EQ(db.number(fmt::format("SELECT COUNT(*) FROM ({} EXCEPT {})", counted, kept).c_str()), 0);
    EXPECT_EQ(db.number(fmt::format("SELECT COUNT(*) FROM ({} EXCEPT {})", kept, counted).c_str()), 0);
}

/// SQLite's steps of the command that walks the world `years` on, beside those of a quiet command.
struct WalkCost {
    std::int64_t walk;
    std::int64_t quiet;
};

WalkCost walkCost(std::int64_t years) {
    Town town(5);
    settle(town);
    std::int64_t to = town.now() + years * kYear;
    for (int look = 0; look < 8; ++look, to += kTrustSpell) {
        town.turnTo(to);
        town.control().takeWork();
        const std::int64_t now = timeOf(town.send(1001, "user.return").at("request_dttm"));
        if (now == to) break;
    }
    std::int64_t walk = 0;
    for (const Work& work : town.control().takeWork()) walk += work.steps;
    town.send(1001, "user.return");
    std::int64_t quiet = 0;
    for (const Work& work : town.control().takeWork()) quiet += work.steps;
    return {walk, quiet};
}

/// The hours themselves cost nothing, nor do the periods that only the neighbours stand in: what a walk does grows with
/// what falls due in it. After the first year, in which the players' entries and prizes fall due, these years hold
/// nothing else.
TEST(WorldWalk, AWalkCostsWhatFallsDueInItNotItsPeriods) {
    const bool print = std::getenv("GRELO_COSTS") != nullptr;
    std::int64_t year = 0;
    for (const std::int64_t years : {1, 3, 10, 30}) {
        const WalkCost cost = walkCost(years);
        if (print)
            std::printf("%lld years: %lld steps, %lld quiet\n", static_cast<long long>(years),
                        static_cast<long long>(cost.walk), static_cast<long long>(cost.quiet));
        if (years == 1) year = cost.walk;
        // Each hour played as a command of its own, a year was over 8,000 quiet commands; each period in turn, 660.
        // Now about 90, and about 11 for each year more.
        if (years == 1) EXPECT_LE(cost.walk, 200 * cost.quiet);
        EXPECT_LE(cost.walk, year + (years - 1) * 20 * cost.quiet) << years << " years";
    }
}

} // namespace
} // namespace grelo::server

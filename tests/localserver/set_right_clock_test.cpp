#include <algorithm>
#include <vector>

#include "localserver/core/calendar.h"
#include "localserver/core/world_time.h"
#include "localserver/machine_clock.h"
#include "localserver/server_fixture.h"
#include "localserver/town.h"

// The world's clock never goes back. A machine whose clock ran ahead and is then set right, or a server stepped back,
// plays the same script as one whose clock was right all along: what a player does counts in a period that is still
// running, and what falls due happens at its own moment, whoever comes next.
namespace grelo::server {
namespace {

/// A town under a machine's clock; `at` turns it to a real moment.
struct Played {
    explicit Played(int players, ServerOptions options = ServerTest::options()) : town(players, options) {}
    void at(std::int64_t real) {
        town.steadyAt(real);
        town.turnTo(clock.reads(real));
    }
    /// Players 1001 and 1002 come an hour before `start`; then the game starts at `start` on a machine `lead` ahead,
    /// and its clock is set right a second after.
    void startAhead(std::int64_t lead, std::int64_t start) {
        clock = {lead, start, start + 1};
        at(start - kHour);
        for (const int user : {1001, 1002}) town.send(user, "user.return");
        at(start);
        town.send(1001, "user.return");
        at(start + 1);
    }

    Town town;
    MachineClock clock = {};
};

/// `user`'s rows of the ranking in the results list, newest first: the running period's (status below 2), then the
/// published ones, each with its place and score.
Json resultsOf(Town& town, int user, const char* family, int ranking) {
    const Json list = town.send(user, "ranking.result_list");
    Json rows = Json::array();
    for (const Json& row : list.at(family))
        if (row.at("id") == ranking) rows.push_back(row);
    return rows;
}

/// The sum of the scores of the rows.
std::int64_t total(const Json& rows) {
    std::int64_t sum = 0;
    for (const Json& row : rows) sum += row.at("score").get<std::int64_t>();
    return sum;
}

std::int64_t periodEnd(Town& town, const char* family, int ranking) {
    return timeOf(rowWith(town.send(1001, "ranking.list").at(family), "id", ranking).at("ed_dttm")) + 1;
}

struct Lead {
    const char* name;
    std::int64_t seconds;
};
constexpr Lead kLeads[] = {{"2 s", 2}, {"8 h", 8 * kHour}, {"a day", kDay}};

/// A visit to a friend's farm is a point of the weekly visits ranking (12). The machine's clock is ahead when the
/// game starts, so the week is published at its wrong end; set right, the friend is visited before the week's real
/// end. The point counts in the running week: the friend has as many in the two weeks as under a right clock.
TEST(SetRightClock, AVisitAfterTheClockIsSetRightCountsInTheRunningWeek) {
    for (const Lead& lead : kLeads) {
        SCOPED_TRACE(lead.name);
        std::vector<std::int64_t> totals;
        for (const bool right : {true, false}) {
            Played world(2);
            const std::int64_t end = periodEnd(world.town, "regular", 12);
            // The game starts as the machine reads the week's end, and the clock is set right a second after.
            const std::int64_t start = end - lead.seconds;
            world.startAhead(right ? 0 : lead.seconds, start);
            world.town.send(1001, "farm.get_status2", {{"farm", "0"}, {"ouid", "1002"}});
            world.at(end + lead.seconds + 12 * kHour);
            const Json rows = resultsOf(world.town, 1002, "regular", 12);
            ASSERT_EQ(rows.size(), 2u) << rows;
            totals.push_back(total(rows));
        }
        EXPECT_EQ(totals[1], totals[0]) << "the visit's point is not lost";
    }
}

/// A player pays for a yell for an entrant of the super cup (204) on its last day, after the machine's clock, ahead,
/// has seen its results come out and been set right. The world has seen the cup over: the yell is refused as a closed
/// contest's and nothing is paid, or it is paid and counts in the results. Under a right clock it counts.
TEST(SetRightClock, AYellAfterTheClockIsSetRightIsPaidOnlyWhereItCounts) {
    for (const Lead& lead : {Lead{"26 h", 26 * kHour}, Lead{"3 days", 3 * kDay}}) {
        SCOPED_TRACE(lead.name);
        std::vector<std::int64_t> published;
        for (const bool right : {true, false}) {
            SCOPED_TRACE(right ? "right" : "ahead");
            Played world(2);
            world.town.send(1002, "contest.entry", {{"id", "204"}});
            const std::int64_t finish =
                timeOf(world.town.send(1001, "contest.get_entrant", {{"id", "204"}, {"disp", "0"}})
                           .at("contest")
                           .at("ed_dttm"));
            // The results come out a day after the finish.
            const std::int64_t start = finish + kDay - lead.seconds;
            world.startAhead(right ? 0 : lead.seconds, start);
            const std::int64_t gold = world.town.send(1001, "user.return").at("user_param").at("gold");
            const Json yell = world.town.players(1001).send(
                "contest.vote", {{"id", "204"}, {"tid", "1002"}, {"cost_id", "0"}, {"serious", "1"}, {"num", "10"}});
            const int accepted = yell.at("res_code") == 0 ? 1 : 0;
            if (right) EXPECT_EQ(accepted, 1);
            if (!accepted) EXPECT_EQ(yell.at("res_code"), 2) << "as a closed contest";
            EXPECT_EQ(world.town.send(1001, "user.return").at("user_param").at("gold"), gold - 5 * accepted);
            world.at(finish + lead.seconds + 2 * kDay);
            const Json rows = resultsOf(world.town, 1002, "special", 211);
            ASSERT_FALSE(rows.empty());
            published.push_back(rows[0].at("score").get<std::int64_t>() + 10 * (1 - accepted));
        }
        EXPECT_EQ(published[1], published[0]) << "a paid yell counts in the results";
    }
}

/// A player married to a neighbour asks for a divorce just after the machine's clock, ahead, was set right; the
/// spouse agrees 30 minutes after the request, as the world's clock counts it, whether the next command comes then,
/// once the machine has caught up, or not for a day. The divorce's moment is where the player may propose again.
TEST(SetRightClock, ANeighbourSpousesAgreementFallsDueAtItsMomentWhoeverComes) {
    enum { kOwnCoolDown = 14 };
    constexpr std::int64_t kProposeInterval = 3 * kDay;
    struct Next {
        const char* name;
        std::vector<std::int64_t> after;
    };
    for (const Lead& lead : kLeads) {
        SCOPED_TRACE(lead.name);
        for (const Next& next : {Next{"at once", {31 * kMinute, lead.seconds + kHour}},
                                 Next{"once caught up", {lead.seconds + kHour}}, Next{"a day on", {kDay}}}) {
            SCOPED_TRACE(next.name);
            for (const bool right : {true, false}) {
                SCOPED_TRACE(right ? "right" : "ahead");
                Played world(1);
                world.town.set(1001, "klevel 10");
                world.town.set(1001, "friend 41 900");
                world.town.set(1001, "wedding 1001 49");
                const std::int64_t start = world.town.now() + 4 * kHour;
                world.clock = {right ? 0 : lead.seconds, start, start + kMinute};
                world.at(start);
                world.town.send(1001, "user.return");
                world.at(start + kMinute);
                const std::int64_t asked =
                    timeOf(world.town.send(1001, "couple.apply_divorce").at("divorce_dttm")) - 3 * kDay;
                for (const std::int64_t after : next.after) {
                    world.at(start + kMinute + after);
                    world.town.send(1001, "user.return");
                }
                const std::int64_t parted = asked + 30 * kMinute;
                world.at(parted + kProposeInterval - 1);
                world.town.send(1001, "friend.propose", {{"tuid", "41"}}, kOwnCoolDown);
                world.at(parted + kProposeInterval);
                world.town.send(1001, "friend.propose", {{"tuid", "41"}});
            }
        }
    }
}

/// A clock a year ahead for one look, then set right: the world goes on from where it was, at half the machine's pace
/// until they meet, so that every command still answers, the day's bonus comes once a day of the world's and never
/// again for a day already paid, and a step back of a few seconds shows nothing.
TEST(SetRightClock, AYearAheadAndBackTheWorldGoesOnAtHalfPace) {
    Played world(1);
    world.town.set(1001, "login_bonus 3 1");
    const std::int64_t start = world.town.now() + kHour;
    const std::int64_t ahead = start + 365 * kDay;
    world.clock = {365 * kDay, start, start + 1};
    world.at(start);
    EXPECT_TRUE(world.town.send(1001, "user.mypage2").contains("login_bonus"));
    const auto look = [&](std::int64_t real) {
        world.at(real);
        const Json reply = world.town.send(1001, "user.mypage2");
        return std::pair{timeOf(reply.at("request_dttm")), reply.contains("login_bonus")};
    };
    int bonuses = 0;
    std::int64_t last = ahead;
    for (std::int64_t real = start + 1; real <= start + 1 + 4 * kDay; real += 6 * kHour) {
        const auto [now, bonus] = look(real);
        EXPECT_EQ(now, ahead + (real - start - 1) / 2) << "at half pace";
        EXPECT_GE(now, last);
        bonuses += bonus;
        last = now;
    }
    EXPECT_EQ(bonuses, dayOf(last) - dayOf(ahead)) << "once a day of the world's";
    // Stepped back 2 s, the world stands while the machine reads them again.
    world.clock = {.stepBack = 2, .steppedAt = start + 2 + 4 * kDay};
    const std::int64_t stepped = start + 2 + 4 * kDay;
    EXPECT_EQ(look(stepped).first, last) << "not a second on";
    EXPECT_EQ(look(stepped + 6).first, last + 3) << "at half pace whatever the machine reads";
}

/// A clock stepped back for one command, or reading a dead battery's 1970, then set right, is met at once: the world
/// stands at what it told for the wrong command, and every command after is at the machine's moment, with no lead to
/// crawl back from and no decades to walk.
TEST(SetRightClock, AClockSteppedBackAndSetRightIsMetAtOnce) {
    for (const Lead back :
         {Lead{"an hour", kHour}, Lead{"a day", kDay}, Lead{"ten days", 10 * kDay}, Lead{"1970", 0}}) {
        SCOPED_TRACE(back.name);
        Played world(1);
        const std::int64_t start = world.town.now() + kHour;
        world.at(start);
        world.town.send(1001, "user.return");
        const std::int64_t wrong = start + kMinute;
        world.clock = {back.seconds != 0 ? -back.seconds : kDay - wrong, wrong, wrong + 1};
        world.at(wrong);
        EXPECT_EQ(timeOf(world.town.send(1001, "user.mypage2").at("request_dttm")), start) << "stands";
        for (const std::int64_t real : {wrong + 1, wrong + kHour, wrong + kDay + 1}) {
            world.at(real);
            EXPECT_EQ(timeOf(world.town.send(1001, "user.mypage2").at("request_dttm")), real) << "met";
        }
    }
}

/// Time passed is what the machine's steady clock tells: a step of its calendar either way, while the world is ahead
/// of it, moves the world not at all, and a reading years off is taken once it has run steadily for a while. Each
/// history begins a world on a machine reading `first` (a right clock where 0), then moves the calendar `after`
/// seconds on to read `lead` off a right clock; at its end the world is ahead of the right clock by no more than the
/// greatest lead it took from the machine, and met where it took none.
TEST(SetRightClock, AStepOfTheCalendarMovesTheWorldNotAtAll) {
    constexpr std::int64_t kYear = 365 * kDay;
    struct Step {
        std::int64_t after, lead;
    };
    const struct {
        const char* what;
        std::vector<Step> steps;
        std::int64_t mostAhead;
        std::int64_t first = 0;
    } cases[] = {
        {"20 days back, corrected in two steps", {{60, -20 * kDay}, {60, -10 * kDay}, {kHour, 0}}, 0},
        {"10 days ahead, set right, 8 days ahead, set right",
         {{60, 10 * kDay}, {60, 0}, {60, 8 * kDay}, {60, 0}},
         10 * kDay},
        {"an hour ahead, two days back, then right", {{60, kHour}, {60, -2 * kDay}, {60, 0}}, kHour},
        {"a spell of 3 years and 2 days, back with the clock right",
         {{3 * kYear + 2 * kDay, 0}, {kMinute, 0}, {kTrustSpell, 0}},
         0},
        {"2.5 years ahead, set right, 2.4 years ahead, set right",
         {{60, 5 * kYear / 2}, {60, 0}, {60, 12 * kYear / 5}, {60, 0}},
         5 * kYear / 2},
        // 1 January 2060.
        {"a new world first started on 2060, set right a minute later", {{kMinute, 0}}, 0, 2'840'140'800},
        // A dead battery's: the world begins at the release's date, and is moved onto the right clock rather than
        // walking there.
        {"a new world first started on 1970, set right two minutes later", {{2 * kMinute, 0}, {kHour, 0}}, 0, 86'400},
        {"a new world first started on 2000, set right a minute later", {{kMinute, 0}}, 0, 946'684'800},
    };
    for (const auto& [what, steps, mostAhead, first] : cases) {
        SCOPED_TRACE(what);
        // A right clock reads no earlier than the release was made.
        ServerOptions options = ServerTest::options();
        options.releasedOn.reset();
        std::int64_t real = std::max(*options.time, releasedOn()) + kHour, last = 0;
        options.time = first != 0 ? first : real;
        options.steadySeconds = real;
        Played world(1, options);
        const auto look = [&](std::int64_t lead) {
            world.town.steadyAt(real);
            world.town.turnTo(real + lead);
            const std::int64_t now = timeOf(world.town.send(1001, "user.mypage2").at("request_dttm"));
            EXPECT_GE(now, last) << "ran back";
            return last = now;
        };
        look(first != 0 ? first - real : 0);
        for (const Step& step : steps) {
            real += step.after;
            look(step.lead);
        }
        EXPECT_LE(last - real, mostAhead) << "ahead of a right clock by more than it took";
        if (mostAhead == 0) EXPECT_EQ(last, real) << "met";
    }
}

/// A player back after 3 years and 2 days with the clock right all along, playing short sessions and shutting the
/// machine down after each: the world reaches the right clock once the sessions' spells of agreeing readings sum to the
/// trust spell, the agreement checked within each boot. A far reading in one session that the next goes back from
/// starts the spell again. Before, every boot began the spell again, and with sessions of 5 minutes the world stayed
/// 1,097 days behind, falling a day further behind each day.
TEST(SetRightClock, ARightClockIsMetHoweverItsSpellIsSplitByBoots) {
    constexpr std::int64_t kYear = 365 * kDay;
    const struct {
        const char* what;
        std::int64_t session;
        std::vector<std::int64_t> leads;
        int metAt;
    } cases[] = {
        {"5-minute sessions", 5 * kMinute, {0, 0, 0}, 1},
        {"1-minute sessions", kMinute, std::vector<std::int64_t>(11, 0), 9},
        {"12-minute sessions", 12 * kMinute, {0}, 0},
        {"a session on 2060 first, then right", 5 * kMinute, {33 * kYear, 0, 0, 0}, 2},
    };
    for (const auto& [what, session, leads, metAt] : cases) {
        SCOPED_TRACE(what);
        SavedWorld saved("split-spells", "farmer");
        const std::int64_t away = std::max(*saved.options.time, releasedOn()) + kHour;
        std::int64_t real = away + 3 * kYear + 2 * kDay;
        std::int64_t boot = 2, last = 0;
        {
            ServerOptions options = saved.options;
            options.time = away;
            options.steadySeconds = 100;
            LocalServer server(options);
            Device device(server.port());
            device.uuid = saved.uuid;
            device.login();
            device.send("user.return");
        }
        for (std::size_t at = 0; at < leads.size(); ++at, ++boot) {
            SCOPED_TRACE(testing::Message() << "session " << at);
            ServerOptions options = saved.options;
            options.time = real + leads[at];
            options.steadySeconds = 30;
            options.steadyBoot = boot;
            LocalServer server(options);
            Device device(server.port());
            device.uuid = saved.uuid;
            device.login();
            for (const std::int64_t into : {std::int64_t{0}, session}) {
                server.control().setSteady(30 + into, boot);
                server.control().setTime(real + into + leads[at]);
                const std::int64_t now = timeOf(device.send("user.mypage2").at("request_dttm"));
                EXPECT_GE(now, last) << "ran back";
                last = now;
                if (leads[at] == 0 && static_cast<int>(at) >= metAt && into == session)
                    EXPECT_EQ(now, real + into) << "met";
                if (static_cast<int>(at) < metAt) EXPECT_LT(now, real - kYear) << "not yet";
            }
            real += session + 6 * kHour;
        }
    }
}

} // namespace
} // namespace grelo::server

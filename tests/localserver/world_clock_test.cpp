#include <functional>

#include "localserver/core/calendar.h"
#include "localserver/core/database.h"
#include "localserver/town.h"

// The world keeps one clock: what falls due while nobody plays happens in the order of its moments, each as of its
// own, however long the spell. Each world is played twice, with a command an hour through the spell and with none,
// and must end alike.
namespace grelo::server {
namespace {

struct Spell {
    std::int64_t from;
    std::int64_t to;
};

/// Builds the world up to the spell's start and names the spell.
using Before = std::function<Spell(Town&)>;
/// What the world holds once the spell is over.
using Outcome = std::function<Json(Town&)>;

Json playedThrough(bool quiet, int players, const Before& before, const Outcome& outcome) {
    SCOPED_TRACE(quiet ? "quiet" : "hourly");
    Town town(players);
    const Spell spell = before(town);
    EXPECT_LE(town.now(), spell.from);
    for (std::int64_t hour = spell.from; !quiet && hour < spell.to; hour += kHour) {
        town.turnTo(hour);
        town.sendWithoutSession("data.get_dl_list");
    }
    town.turnTo(spell.to);
    return outcome(town);
}

void expectQuietAsHourly(int players, const Before& before, const Outcome& outcome) {
    const Json hourly = playedThrough(false, players, before, outcome);
    const Json quiet = playedThrough(true, players, before, outcome);
    EXPECT_EQ(quiet, hourly);
}

/// What `user` is paid on opening the ranking's results, each period's place, score and prizes.
Json paid(Town& town, int user, const char* field, const char* ranking) {
    Json all = Json::array();
    town.eachPaid(user, field, ranking, [&](const Json& reply) {
        all.push_back({reply.at("result"), reply.at("reward")});
    });
    return all;
}

std::int64_t contestFinish(Town& town, int user, const char* contest) {
    return timeOf(town.send(user, "contest.get_entrant", {{"id", contest}, {"disp", "0"}}).at("contest").at("ed_dttm"));
}

/// Until `until`, a command of `user` once a day.
void playDaily(Town& town, int user, std::int64_t until) {
    while (town.now() + kDay <= until) {
        town.turnTo(town.now() + kDay);
        town.send(user, "user.return");
    }
}

/// Two players in the dress contest (201), and nobody plays from 300 hours before its finish until its results are
/// out: they are published with every hour of the neighbours' yells, and pay the places that those give.
TEST(WorldClock, AResultHoldsEveryHourBeforeItsFinishAfterAQuietSpell) {
    Json outcome;
    expectQuietAsHourly(
        2,
        [](Town& town) {
            for (const int user : {1001, 1002}) town.send(user, "contest.entry", {{"id", "201"}});
            const std::int64_t finish = contestFinish(town, 1001, "201");
            playDaily(town, 1001, finish - 300 * kHour);
            return Spell{finish - 300 * kHour, finish + kDay + kHour};
        },
        [&](Town& town) {
            outcome = {paid(town, 1001, "sid", "111"), paid(town, 1002, "sid", "111")};
            return outcome;
        });
    for (const Json& player : outcome) EXPECT_EQ(player.size(), 1u) << "each is paid the period once";
}

/// The super cup (204) comes round again two days before the couples' contest (202) finishes, within a quiet spell
/// of three days: 202 still has the neighbours' yells of those two days, and pays the couple as they give.
TEST(WorldClock, AnotherContestsRenewalStopsNoContestsHours) {
    Json outcome;
    expectQuietAsHourly(
        2,
        [](Town& town) {
            town.set(1001, "wedding 1001 1002");
            const auto period = [&](const char* family, int id) {
                const Json row = rowWith(town.send(1001, "ranking.list").at(family), "id", id);
                return std::pair{timeOf(row.at("st_dttm")), timeOf(row.at("ed_dttm")) + 1};
            };
            // A period of 202 that finishes two days after 204 comes round: the third, some eight weeks on.
            std::int64_t finish = 0, renewal = 0;
            for (int day = 0; day < 80; ++day) {
                const auto [start, end] = period("special", 112);
                finish = end;
                renewal = daysLater(period("super", 211).first, 28);
                if (start <= town.now() && town.now() < end && dayOf(finish) - dayOf(renewal) == 2) break;
                playDaily(town, 1001, town.now() + kDay);
            }
            EXPECT_EQ(dayOf(finish) - dayOf(renewal), 2);
            town.send(1001, "contest.entry", {{"id", "202"}});
            playDaily(town, 1001, renewal - kHour);
            return Spell{renewal - kHour, finish + kDay + kHour};
        },
        [&](Town& town) { return outcome = paid(town, 1001, "sid", "112"); });
    EXPECT_EQ(outcome.size(), 1u);
}

/// A player proposes to a close neighbour half an hour before the couples' closeness period (13) ends, and nobody
/// plays until the next morning: the yes, 20 minutes after, marries them as of then, and the period pays the couple.
TEST(WorldClock, ANeighboursYesJustBeforeAPeriodsEndStandsInIt) {
    Json outcome;
    expectQuietAsHourly(
        1,
        [](Town& town) {
            std::int64_t end = timeOf(rowWith(town.send(1001, "ranking.list").at("regular"), "id", 13).at("ed_dttm"));
            if (end - kHour < town.now()) end += 28 * kDay;
            town.set(1001, "klevel 10");
            town.set(1001, "friend 41 900");
            town.turnTo(end - 30 * kMinute);
            town.send(1001, "friend.propose", {{"tuid", "41"}});
            return Spell{end - 25 * kMinute, end + 8 * kHour};
        },
        [&](Town& town) {
            const Json status = town.send(1001, "user.return").at("user_param");
            const Json spouse = rowWith(town.send(1001, "friend.list").at("friends"), "user_id", 41);
            return outcome = {status.at("couple_idx"), spouse.at("couple_st_dttm"), paid(town, 1001, "rid", "13")};
        });
    EXPECT_GE(outcome[0], 0) << "married";
    EXPECT_EQ(outcome[2].size(), 1u) << "the period pays the couple";
}

/// The neighbours' bride (42) and groom (77) marry two days after the first player came; that player's proposal to
/// her falls due ten minutes after, while nobody plays. She has married her groom, and says no.
TEST(WorldClock, TheNeighboursBrideMarriesHerGroomBeforeAnsweringLater) {
    Json outcome;
    expectQuietAsHourly(
        1,
        [](Town& town) {
            const std::int64_t wedding = town.now() + 2 * kDay;
            town.set(1001, "klevel 10");
            town.set(1001, "friend 42 900");
            town.turnTo(wedding - 10 * kMinute);
            town.send(1001, "friend.propose", {{"tuid", "42"}});
            // The hourly world looks at the wedding's moment, before the answer.
            return Spell{wedding, wedding + kHour};
        },
        [&](Town& town) {
            const Json friends = town.send(1001, "friend.list").at("friends");
            return outcome = {town.send(1001, "user.return").at("user_param").at("couple_idx"),
                              rowWith(friends, "user_id", 42).at("couple_st_dttm")};
        });
    EXPECT_EQ(outcome[0], -1) << "the player is not married";
    EXPECT_NE(outcome[1], "") << "the bride is";
}

/// A neighbour parted from a player waits its three days, as a player does, before it proposes or is married again,
/// whoever asks.
TEST(WorldClock, ANeighbourWaitsItsDaysAfterADivorce) {
    enum { kTargetCoolDown = 15 };
    Town town(2);
    town.set(1002, "klevel 10");
    town.set(1002, "friend 49 2000");
    town.set(1001, "wedding 1001 49");
    town.send(1001, "couple.apply_divorce");
    const std::int64_t parted = town.now() + 30 * kMinute;
    town.turnTo(parted + 380);
    ASSERT_EQ(town.send(1001, "user.return").at("user_param").at("couple_idx"), -1);
    town.send(1002, "friend.propose", {{"tuid", "49"}}, kTargetCoolDown);
    for (const std::int64_t after : {std::int64_t{400}, std::int64_t{3 * kDay - kMinute}}) {
        town.turnTo(parted + after);
        EXPECT_TRUE(town.send(1002, "friend.proposal_list").at("recv").empty()) << after;
    }
    town.turnTo(parted + 3 * kDay + kMinute);
    EXPECT_EQ(town.send(1002, "friend.proposal_list").at("recv").size(), 1u) << "proposes once its days are over";
}

/// A world that the last release saved kept no walked moment: it walks on from its last command. Two couples have
/// entered 202 and one has asked for a divorce when the world is closed; opened after the divorce's time, the couple
/// that stays has what it has where the world kept its clock: the hours before the divorce shared with the other.
TEST(WorldClock, AWorldOfTheLastReleaseWalksOnFromItsLastCommand) {
    std::vector<std::int64_t> scores;
    for (const bool lastRelease : {false, true}) {
        SCOPED_TRACE(lastRelease ? "the last release's" : "kept");
        SavedWorld saved("world-clock");
        std::vector<std::unique_ptr<Device>> players;
        {
            LocalServer server(saved.options);
            for (int player = 0; player < 4; ++player) {
                Device& device = *players.emplace_back(std::make_unique<Device>(server.port()));
                device.uuid = server.control().preparePlayer("farmer");
                device.login();
            }
            for (const int husband : {1001, 1003}) {
                server.control().set("wedding", {std::to_string(husband), std::to_string(husband + 1)});
                players.at(husband - 1001)->send("contest.entry", {{"id", "202"}});
            }
            EXPECT_EQ(players.at(2)->send("couple.apply_divorce").at("res_code"), 0);
        }
        if (lastRelease) {
            Database db(saved.file);
            db.run("DELETE FROM settings WHERE name = 'world_clock'");
            db.run("DELETE FROM seeds WHERE name = 'world_clock'");
        }
        saved.options.time = *saved.options.time + 3 * kDay + 10 * kHour;
        LocalServer server(saved.options);
        Device device(server.port());
        device.uuid = players.front()->uuid;
        device.login();
        const Json reply = device.send("contest.get_entrant", {{"id", "202"}, {"disp", "0"}});
        scores.push_back(rowWith(reply.at("users"), "user_id", 1001).value("score", std::int64_t{-1}));
    }
    EXPECT_GT(scores[0], 0);
    EXPECT_EQ(scores[1], scores[0]);
}

/// Two couples have entered 202, and a day later one of them asks for a divorce. Nobody plays in the 70 hours before
/// it takes effect, at its deadline or by the wife's yes: the hours before it are shared with that couple, and the
/// couple that stays has what it has where a command came each hour.
TEST(WorldClock, TheHoursBeforeADivorceAfterALongSpellAreSharedWithTheCouple) {
    for (const bool accepted : {false, true}) {
        SCOPED_TRACE(accepted ? "by the wife's yes" : "at its deadline");
        std::int64_t divorce = 0;
        Json outcome;
        expectQuietAsHourly(
            5,
            [&](Town& town) {
                for (const int husband : {1001, 1003}) {
                    town.set(husband, fmt::format("wedding {} {}", husband, husband + 1));
                    town.send(husband, "contest.entry", {{"id", "202"}});
                }
                playDaily(town, 1005, town.now() + kDay);
                town.send(1003, "couple.apply_divorce");
                divorce = town.now() + (accepted ? 71 * kHour : 3 * kDay);
                return Spell{divorce - 70 * kHour, divorce};
            },
            [&](Town& town) {
                if (accepted) town.send(1004, "couple.accept_divorce");
                town.turnTo(divorce + 10 * kHour);
                const Json reply = town.send(1005, "contest.get_entrant", {{"id", "202"}, {"disp", "0"}});
                return outcome = rowWith(reply.at("users"), "user_id", 1001).at("score");
            });
        EXPECT_GT(outcome, 0);
    }
}

} // namespace
} // namespace grelo::server

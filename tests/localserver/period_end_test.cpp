#include <map>
#include <memory>

#include "localserver/core/calendar.h"
#include "localserver/core/database.h"
#include "localserver/town.h"

// A ranking's or contest's ended period pays what stood at its end: the server's clock is turned across the end, and
// what comes after it (a wedding, a divorce, work, a look, in either order) changes nothing of it.
namespace grelo::server {
namespace {

/// A town that turns its clock across a ranking's end.
class PeriodTown : public Town {
public:
    using Town::Town;

    /// The end of the running period of a standing ranking.
    std::int64_t endOf(int ranking) {
        return timeOf(rowWith(send(1001, "ranking.list").at("regular"), "id", ranking).at("ed_dttm"));
    }
    /// Work on the couple farm of `user`, which raises the couple's closeness and the harvester's weekly harvest.
    void harvestOnCoupleFarm(int user) {
        set(user, fmt::format("cell 5 ripe 1 couple {}", user));
        send(user, "farm.harvest", {{"farm", "1"}, {"field", "5"}});
    }
    /// The score that the player's own tab shows for the player or the player's couple, 0 for none.
    std::int64_t ownScore(int user, const char* field, const char* ranking) {
        const Json rows = send(user, "ranking.ranking", {{field, ranking}, {"disp", "0"}}).at("result");
        for (const Json& row : rows) {
            if (row.value("user_id", 0) == user || row.value("user_id_0", 0) == user ||
                row.value("user_id_1", 0) == user)
                return row.at("score");
        }
        return 0;
    }
    /// Every result that the player is paid on opening the ranking until nothing more is owed: the place and score
    /// under the period's end.
    std::map<std::string, Json> paid(int user, const char* field, const char* ranking) {
        std::map<std::string, Json> results;
        eachPaid(user, field, ranking, [&](const Json& reply) {
            results[reply.at("ranking").at("ed_dttm")] = {reply.at("result"), reply.at("reward")};
        });
        return results;
    }
};

/// The couples' closeness ranking (13, four weeks) and the weekly harvest (11), across the end of a period: couple
/// 1001 and 1002 and couple 1003 and 1004 marry before it, 1001 works on their farm on both sides of it, 1003 and 1004
/// divorce 2 s after it, and 1005 and 1006 marry then. In every order of those commands the ended period pays each
/// couple's members its place at the end, pays nothing to the couple married after it, and counts no later work.
TEST(PeriodEnd, AnEndedPeriodPaysWhatStoodAtItsEndWhateverComesAfterAndInWhicheverOrder) {
    struct Order {
        const char* name;
        bool lookFirst;
        bool divorceFirst;
    };
    const Order orders[] = {{"a look, then a wedding, work and a divorce", true, false},
                            {"a wedding, work and a divorce, then a look", false, false},
                            {"a divorce, a wedding and work, then a look", false, true}};
    std::optional<std::map<int, std::map<std::string, Json>>> first;
    for (const Order& order : orders) {
        SCOPED_TRACE(order.name);
        PeriodTown town(6);
        const std::int64_t end = town.endOf(13);
        town.turnTo(end - 60);
        ASSERT_EQ(town.endOf(11), end) << "four weeks end with a week";
        town.set(1001, "wedding 1001 1002");
        town.set(1003, "wedding 1003 1004");
        town.harvestOnCoupleFarm(1001);
        const std::int64_t closeness = town.ownScore(1001, "rid", "13");
        const std::int64_t otherCloseness = town.ownScore(1003, "rid", "13");
        const std::int64_t harvested = town.ownScore(1001, "rid", "11");
        ASSERT_GT(closeness, otherCloseness) << "the work raised the couple's closeness";

        town.turnTo(end + 2);
        const std::string ended = formatTime(end);
        if (order.lookFirst) town.send(1001, "ranking.list");
        const auto divorce = [&] {
            town.send(1003, "couple.apply_divorce");
            town.send(1004, "couple.accept_divorce");
        };
        if (order.divorceFirst) divorce();
        town.set(1005, "wedding 1005 1006");
        town.harvestOnCoupleFarm(1001);
        town.harvestOnCoupleFarm(1005);
        if (!order.divorceFirst) divorce();
        EXPECT_GT(town.ownScore(1001, "rid", "13"), closeness) << "the work after the end counts in the next period";
        EXPECT_EQ(town.ownScore(1001, "rid", "11"), town.ownScore(1005, "rid", "11")) << "one harvest each";

        std::map<int, std::map<std::string, Json>> results;
        for (int user = 1001; user <= 1006; ++user) {
            SCOPED_TRACE(user);
            results[user] = town.paid(user, "rid", "13");
        }
        const auto weekly = town.paid(1001, "rid", "11");
        ASSERT_TRUE(weekly.contains(ended)) << "1001 harvested in the ended week";
        EXPECT_EQ(weekly.at(ended)[0].at("score"), harvested) << "and once after it, in the next";
        results[1001]["weekly"] = weekly.at(ended);
        for (const int user : {1001, 1002}) {
            ASSERT_TRUE(results[user].contains(ended)) << user;
            EXPECT_EQ(results[user].at(ended)[0].at("score"), closeness) << user;
        }
        for (const int user : {1003, 1004}) {
            ASSERT_TRUE(results[user].contains(ended)) << user << ": the divorce came after the end";
            EXPECT_EQ(results[user].at(ended)[0].at("score"), otherCloseness) << user;
            EXPECT_FALSE(results[user].at(ended)[1].empty()) << "a place with a prize";
        }
        for (const int user : {1005, 1006}) EXPECT_FALSE(results[user].contains(ended)) << user << " married after it";
        if (first) {
            EXPECT_EQ(results, *first) << "the order of the commands after the end changes nothing";
        } else {
            first = std::move(results);
        }
    }
}

/// The couples' contest (202) publishes its results a day after it finishes. A couple that divorces in that day is paid
/// the place that it stood in, each of its two, as a couple that stays married is.
TEST(PeriodEnd, ACoupleThatDivorcesInAContestsCountingDayIsPaidItsPlace) {
    PeriodTown town(5);
    town.set(1001, "wedding 1001 1002");
    town.set(1003, "wedding 1003 1004");
    std::map<int, int> coupleOf;
    for (const int user : {1001, 1003}) {
        coupleOf[user] = town.send(user, "user.return").at("user_param").at("couple_idx");
        town.send(user, "contest.entry", {{"id", "202"}});
    }
    town.set(1005, "level 20");
    for (const int user : {1001, 1001, 1003}) {
        town.send(1005, "contest.vote", {{"id", "202"}, {"tid", std::to_string(coupleOf[user])}});
    }
    town.turnTo(town.now() + 3600);
    town.set(1005, "avatar_contest 202 over");
    town.turnTo(town.now() + 3600);
    EXPECT_EQ(rowWith(town.send(1001, "ranking.list").at("special"), "id", 112).at("status"), 1) << "counting";
    // As it stands once the contest has finished; nothing moves it any more.
    const Json standings = town.send(1005, "ranking.ranking", {{"sid", "112"}, {"disp", "1"}}).at("result");
    const Json divorcing = rowWith(standings, "user_id_0", 1001);
    const Json staying = rowWith(standings, "user_id_0", 1003);
    ASSERT_FALSE(divorcing.is_null());
    ASSERT_FALSE(staying.is_null());

    town.send(1001, "couple.apply_divorce");
    town.send(1002, "couple.accept_divorce");
    town.turnTo(town.now() + kDay);
    ASSERT_EQ(rowWith(town.send(1001, "ranking.list").at("special"), "id", 112).at("status"), 2) << "out";
    for (const auto& [user, standing] :
         {std::pair{1001, divorcing}, {1002, divorcing}, {1003, staying}, {1004, staying}}) {
        SCOPED_TRACE(user);
        const Json result = town.send(user, "ranking.result", {{"sid", "112"}});
        EXPECT_EQ(result.at("receive"), 1);
        EXPECT_EQ(result.at("result").at("rank"), standing.at("rank"));
        EXPECT_EQ(result.at("result").at("score"), standing.at("score"));
        EXPECT_FALSE(result.at("reward").empty());
    }
}

/// No command comes for 29 days, across the ends of two periods of the closeness ranking: each is published and paid.
TEST(PeriodEnd, APeriodInWhichNobodyCameIsPaidAsTheOneAfterIt) {
    PeriodTown town(2);
    const std::int64_t end = town.endOf(13);
    town.turnTo(end - kDay + 60);
    town.set(1001, "wedding 1001 1002");
    const std::int64_t closeness = town.ownScore(1001, "rid", "13");
    town.turnTo(end + 28 * kDay + 3600);
    for (const int user : {1001, 1002}) {
        SCOPED_TRACE(user);
        const auto results = town.paid(user, "rid", "13");
        std::vector<std::int64_t> ends;
        for (const auto& [ed, result] : results) {
            ends.push_back(timeOf(ed));
            EXPECT_EQ(result[0].at("score"), closeness);
        }
        EXPECT_EQ(ends, (std::vector<std::int64_t>{end, end + 28 * kDay}));
    }
}

/// The one-time step that makes older results owed, run at a later start than the world's first: what was paid into
/// the gift box meanwhile is not paid again, and the neighbours are owed nothing.
TEST(PeriodEnd, AStartStepThatRunsLatePaysNothingTwice) {
    SavedWorld saved("late-prize-step", "farmer");
    std::int64_t now = *saved.options.time;
    const auto fairGifts = [](Device& device) {
        const Json box = device.send("present.list", {{"gift", "0"}});
        return std::ranges::count_if(box.at("list"), [](const Json& gift) {
            return gift.at("text").get<std::string>().starts_with("「春日豐收祭」");
        });
    };
    std::int64_t gifts = 0;
    {
        OpenWorld world(saved);
        const auto fair = [&] { return rowWith(world.device.send("ranking.list").at("special"), "id", 114); };
        // The harvest fair runs a week in three; a strawberry counts in it.
        for (int day = 0; day < 22 && fair().at("status") != 0; ++day) world.server.control().setTime(now += kDay);
        ASSERT_EQ(fair().at("status"), 0);
        world.server.control().set("cell", {"5", "ripe", "1"});
        ASSERT_EQ(world.device.send("farm.harvest", {{"farm", "0"}, {"field", "5"}}).at("res_code"), 0);
        // Its results come out and are not opened; when the next fair starts, they are no longer out.
        const std::int64_t start = timeOf(fair().at("st_dttm"));
        world.server.control().setTime(now = start + 21 * kDay + 3600);
        ASSERT_EQ(fair().at("status"), 0);
        gifts = fairGifts(world.device);
        ASSERT_GT(gifts, 0) << "the prize went to the gift box";
    }
    {
        // As if the step had failed at the first start, and ran now.
        Database db(saved.file);
        db.run("DELETE FROM seeds WHERE name = 'ranking_prizes'");
    }
    saved.options.time = now + 60;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        OpenWorld world(saved);
        const std::int64_t money = world.device.send("user.return").at("user_param").at("money");
        EXPECT_EQ(fairGifts(world.device), gifts);
        EXPECT_EQ(rowWith(world.device.send("ranking.list").at("special"), "id", 114).at("reward"), false);
        EXPECT_EQ(world.device.send("user.return").at("user_param").at("money"), money);
    }
    Database db(saved.file);
    EXPECT_EQ(db.number("SELECT COUNT(*) FROM ranking_prizes WHERE user < 1001"), 0) << "the neighbours'";
}

/// A divorce finds what it ends in the running periods by their key: its work is the same beside 200,000 scores of the
/// couples' ranking's past periods as beside none, where it had walked every one of them.
TEST(PeriodEnd, ADivorceDoesTheSameWorkHoweverManyPastPeriodsAreKept) {
    const auto divorceSteps = [](int pastScores) {
        SavedWorld saved(fmt::format("divorce-beside-{}-past-scores", pastScores), "farmer");
        std::string wife;
        {
            OpenWorld world(saved);
            wife = world.server.control().preparePlayer("farmer");
            world.server.control().set("wedding", {"1001", "1002"});
        }
        {
            // Past periods long since published, of the couple and of others, written straight into the file.
            Database db(saved.file);
            db.script("DROP TRIGGER ranking_scores_kept");
            db.run(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                "INSERT INTO ranking_scores SELECT 13, i / 100 * 2419200, i % 100 + 1, i FROM n",
                {pastScores});
        }
        OpenWorld world(saved);
        Device spouse(world.server.port());
        spouse.uuid = wife;
        spouse.login();
        EXPECT_EQ(world.device.send("couple.apply_divorce").at("res_code"), 0);
        return stepsOf(world.server.control(), spouse, "couple.accept_divorce");
    };
    const std::int64_t few = divorceSteps(1);
    const std::int64_t many = divorceSteps(200'000);
    EXPECT_LE(many, 2 * few) << many << " steps against " << few;
}

} // namespace
} // namespace grelo::server

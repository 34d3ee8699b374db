/*
 * Checks the catalogue that `ranking.list` returns, and that the calls for rules, prizes and
 * standings agree with it. Each test picks a prepared player with `play` and looks rows up by
 * family and id; where time matters, it moves the server's clock with `wait` and asks again. A
 * regular ranking is asked for by `rid`, a special or super one by `sid`, and the wrong field is
 * refused even when the number exists in the other family.
 */
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

class RankingCatalogueTest : public ServerTest {
protected:
    Json rankingOf(const char* family, int id) { return rowWith(ok("ranking.list").at(family), "id", id); }
};

TEST_F(RankingCatalogueTest, TheFourFamiliesComeWithTheirPeriodsAndContests) {
    play("farmer");
    const Json list = ok("ranking.list");
    EXPECT_EQ(list.at("regular").size(), 4U);
    EXPECT_EQ(list.at("special").size(), 4U);
    EXPECT_EQ(list.at("super").size(), 1U);
    EXPECT_EQ(list.at("mascot").size(), 1U);

    const Json weekly = rowWith(list.at("regular"), "id", 11);
    EXPECT_EQ(weekly.at("interval"), 7);
    // The stamps begin with year, month and day, so comparing them as text also compares them in
    // time.
    EXPECT_LT(weekly.at("st_dttm").get<std::string>(), weekly.at("ed_dttm").get<std::string>());
    EXPECT_EQ(rowWith(list.at("regular"), "id", 14).at("ed_dttm"), "");

    // The contests' rankings name their contests, and run as long as they do.
    const Json dress = rowWith(list.at("special"), "id", 111);
    EXPECT_EQ(dress.at("zazazo_id"), 201);
    EXPECT_EQ(dress.at("status"), 0);
    EXPECT_FALSE(dress.at("entried").get<bool>());
    EXPECT_EQ(rowWith(list.at("mascot"), "id", 311).at("zazazo_id"), 203);
    EXPECT_TRUE(rowWith(list.at("special"), "id", 113).at("entried").get<bool>());
    const Json cup = rowWith(list.at("super"), "id", 211);
    EXPECT_EQ(cup.at("zazazo_id"), 204);
    EXPECT_EQ(cup.at("status"), 0);
}

TEST_F(RankingCatalogueTest, AContestsRankingEndsThenPublishesOnTheServerClock) {
    play("farmer");
    const std::string end = rankingOf("special", 111).at("ed_dttm");
    // Fifteen days are past the contest's end but short of its results, which gives status 1; one
    // more day brings status 2.
    wait(15 * 24 * 3600);
    const Json counting = rankingOf("special", 111);
    // Unlike a weekly ranking, the contest's does not roll over into a new period, so the end is
    // still the one read before the wait.
    EXPECT_EQ(counting.at("ed_dttm"), end);
    EXPECT_EQ(counting.at("status"), 1);
    wait(24 * 3600);
    EXPECT_EQ(rankingOf("special", 111).at("status"), 2);
}

TEST_F(RankingCatalogueTest, RulesAndPrizesAreAskedByTheIdOfTheRightFamily) {
    play("farmer");
    const Json rule = ok("ranking.rule", {{"sid", "111"}});
    EXPECT_EQ(rule.at("name"), "夏日浴衣穿搭賽");
    EXPECT_FALSE(rule.at("text").get<std::string>().empty());

    const Json tiers = ok("ranking.reward", {{"rid", "11"}}).at("reward_list");
    ASSERT_GE(tiers.size(), 2U);
    EXPECT_EQ(tiers[0].at("rank"), 1);
    EXPECT_EQ(tiers[0].at("items")[0].at("item_kind"), 5);
    EXPECT_LT(tiers[0].at("rank").get<int>(), tiers[1].at("rank").get<int>());

    EXPECT_EQ(code("ranking.rule", {{"rid", "111"}}), 1);
    EXPECT_EQ(code("ranking.reward", {{"sid", "11"}}), 1);
    EXPECT_EQ(code("ranking.reward", {{"sid", "999"}}), 1);
    EXPECT_NE(code("ranking.rule"), 0);
}

TEST_F(RankingCatalogueTest, TheListsBadgeTellsOfTheSamePrizeAsTheStandings) {
    play("veteran");
    int waiting = 0;
    const Json list = ok("ranking.list");
    // The element type is deduced from the first pair alone, and the bare braces after it convert
    // to that type.
    for (const auto& [family, field] : {std::pair{"regular", "rid"}, {"special", "sid"}, {"super", "sid"}}) {
        for (const Json& row : list.at(family)) {
            const std::string id = std::to_string(row.at("id").get<int>());
            const Json standings = ok("ranking.ranking", {{field, id}, {"disp", "0"}});
            EXPECT_EQ(row.at("reward"), standings.at("reward")) << family << " " << id;
            waiting += row.at("reward").get<bool>() ? 1 : 0;
        }
    }
    // Without this the comparison above would also pass if no badge were ever set.
    EXPECT_GT(waiting, 0);
}

} // namespace
} // namespace grelo::server

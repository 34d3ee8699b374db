#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

class AvatarContestTest : public ServerTest {
protected:
    Json entrants(const char* contest, const char* disp = "0") {
        return ok("contest.get_entrant", {{"id", contest}, {"disp", disp}});
    }
    int scoreOf(const Json& reply, int user) { return rowWith(reply.at("users"), "user_id", user).at("score"); }
};

TEST_F(AvatarContestTest, AYellRaisesTheScoreThatTheListShowsAndSpendsATicket) {
    play("farmer");
    const Json before = entrants("201");
    EXPECT_EQ(before.at("contest").at("entry_unit"), 0);
    EXPECT_EQ(before.at("entry"), "false");
    EXPECT_EQ(before.at("ticket"), 5);
    const int score = scoreOf(before, 41);

    const Json first = ok("contest.vote", {{"id", "201"}, {"tid", "41"}});
    EXPECT_EQ(first.at("score"), 1);
    EXPECT_EQ(first.at("limit"), 1);
    EXPECT_EQ(first.at("ticket"), 4);
    EXPECT_TRUE(first.contains("reward"));
    EXPECT_FALSE(ok("contest.vote", {{"id", "201"}, {"tid", "41"}}).contains("reward"));

    const Json after = entrants("201");
    EXPECT_EQ(scoreOf(after, 41), score + 2);
    EXPECT_EQ(rowWith(after.at("users"), "user_id", 41).at("limit"), 2);
    EXPECT_EQ(rowWith(entrants("201", "1").at("users"), "user_id", 41).at("user_id"), 41);
}

TEST_F(AvatarContestTest, Refusals) {
    play("farmer");
    EXPECT_EQ(code("contest.get_entrant", {{"id", "999"}, {"disp", "0"}}), 1);
    EXPECT_EQ(code("contest.vote", {{"id", "201"}, {"tid", "45"}}), 3); // 45 has not entered
    for (int i = 0; i < 3; ++i) ok("contest.vote", {{"id", "201"}, {"tid", "42"}});
    EXPECT_EQ(code("contest.vote", {{"id", "201"}, {"tid", "42"}}), 8);
    ok("contest.vote", {{"id", "201"}, {"tid", "41"}});
    ok("contest.vote", {{"id", "201"}, {"tid", "41"}});
    EXPECT_EQ(code("contest.vote", {{"id", "201"}, {"tid", "43"}}), 5);
    EXPECT_EQ(code("contest.get_entrant", {{"id", "201"}, {"name", "沒有這個人"}, {"disp", "0"}}), 2);

    set("avatar_contest 201 over");
    EXPECT_EQ(code("contest.get_entrant", {{"id", "201"}, {"disp", "0"}}), 8);
    EXPECT_EQ(code("contest.get_entrant", {{"id", "201"}, {"name", "阿"}, {"disp", "0"}}), 8);
    EXPECT_EQ(code("contest.vote", {{"id", "201"}, {"tid", "41"}}), 2);
}

TEST_F(AvatarContestTest, ASeriousYellIsPaidByItsPriceRowAndNeedsNoTicket) {
    play("veteran");
    set("contest_tickets 0");
    set("give gold 100");
    const std::int64_t gold = status().at("gold");
    const int score = scoreOf(entrants("201"), 41);
    const Json yell =
        ok("contest.vote", {{"id", "201"}, {"tid", "41"}, {"cost_id", "1"}, {"serious", "1"}, {"num", "50"}});
    EXPECT_EQ(yell.at("score"), 50);
    EXPECT_EQ(status().at("gold"), gold - 20);
    EXPECT_EQ(scoreOf(entrants("201"), 41), score + 50);
    EXPECT_EQ(code("contest.vote", {{"id", "201"}, {"tid", "41"}, {"cost_id", "1"}, {"serious", "1"}, {"num", "49"}}),
              -1);
    set("hold gold 30");
    EXPECT_EQ(code("contest.vote", {{"id", "201"}, {"tid", "41"}, {"cost_id", "2"}, {"serious", "1"}, {"num", "150"}}),
              7);
}

TEST_F(AvatarContestTest, TheVeteransEntryGathersVotersAndTheNeighboursKeepYelling) {
    play("veteran");
    const Json own = entrants("201", "4");
    ASSERT_EQ(own.at("users").size(), 1u);
    EXPECT_EQ(own.at("entry"), "true");
    const int score = own.at("users")[0].at("score");
    EXPECT_GE(score, 12);

    const Json voters = ok("contest.get_voter", {{"id", "201"}, {"p", "0"}, {"sort_kind", "0"}});
    EXPECT_EQ(voters.at("users").size(), 8u);
    EXPECT_EQ(voters.at("total_pages"), 2);
    EXPECT_EQ(ok("contest.get_voter", {{"id", "201"}, {"p", "1"}, {"sort_kind", "1"}}).at("users").size(), 4u);

    const std::size_t entered = entrants("201").at("users").size();
    wait(24 * 3600);
    EXPECT_GT(entrants("201", "4").at("users")[0].at("score"), score);
    EXPECT_EQ(entrants("201").at("users").size(), entered + 1);

    const Json couples = entrants("202");
    EXPECT_FALSE(couples.at("couples").empty());
    EXPECT_EQ(couples.at("users").size(), 2 * couples.at("couples").size());
}

TEST_F(AvatarContestTest, ASearchFindsEntrantsByNameOrCode) {
    play("farmer");
    const Json byName = ok("contest.get_entrant", {{"id", "201"}, {"name", "阿土"}, {"disp", "0"}});
    ASSERT_EQ(byName.at("users").size(), 1u);
    EXPECT_EQ(byName.at("users")[0].at("user_id"), 41);
    EXPECT_EQ(ok("contest.get_entrant", {{"id", "201"}, {"code", "42"}, {"disp", "0"}}).at("users").size(), 1u);
    EXPECT_EQ(code("contest.get_entrant", {{"id", "201"}, {"code", "4x"}, {"disp", "0"}}), -1);
}

} // namespace
} // namespace grelo::server

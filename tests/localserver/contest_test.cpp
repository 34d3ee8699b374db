/*
 * Checks yelling for contest entrants as the married player: what a yell spends and earns, which
 * requests are refused, and how tickets return after a day. contestOf() reads the state from an
 * entrant's farm and vote() gives the bare result code, so a test can compare the state before and
 * after a command.
 */
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

class ContestTest : public ServerTest {
protected:
    void SetUp() override { play("married"); }

    Json contestOf(const char* owner, const char* farm = "0") {
        // A reply without a contest yields null here, which the refusals check with is_null().
        return ok("farm.get_status2", {{"farm", farm}, {"ouid", owner}}).value("contest", Json());
    }
    int vote(const char* contest, const char* entrant) {
        return code("contest.vote", {{"id", contest}, {"tid", entrant}});
    }
};

TEST_F(ContestTest, AYellSpendsATicketAndOnlyTheFirstOnesOfADayAreRewarded) {
    const int score = contestOf("77").at("score");
    const Fields yell{{"id", "1"}, {"tid", "77"}};
    EXPECT_TRUE(ok("contest.vote", yell).contains("reward"));
    const Json second = ok("contest.vote", yell);
    EXPECT_FALSE(second.contains("reward"));
    EXPECT_TRUE(second.contains("friendship"));
    EXPECT_FALSE(ok("contest.vote", yell).contains("kexp"));

    const Json after = contestOf("77");
    EXPECT_EQ(after.at("score"), score + 3);
    // Three yells take the tickets from 10 to 7, add 3 to the score and bring this entrant's limit
    // to 3.
    EXPECT_EQ(after.at("ticket"), 7);
    EXPECT_EQ(after.at("limit"), 3);
    EXPECT_EQ(contestOf("43", "1").at("ticket"), 10);

    wait(24 * 3600);
    EXPECT_EQ(contestOf("77").at("ticket"), 10);
    EXPECT_EQ(contestOf("77").at("limit"), 0);
}

TEST_F(ContestTest, Refusals) {
    EXPECT_EQ(vote("3", "77"), 1);
    EXPECT_EQ(vote("2", "77"), 3);
    EXPECT_EQ(vote("1", "1001"), 4);
    EXPECT_TRUE(contestOf("1002", "1").is_null());
    EXPECT_EQ(code("contest.buy_ticket", {{"id", "1"}}), 3);
    set("vote_tickets 0");
    EXPECT_EQ(vote("1", "77"), 5);
    set("hold gold 1");
    EXPECT_EQ(code("contest.buy_ticket", {{"id", "1"}}), 4);
    set("level 9");
    // Tickets are still at 0 from above, so 6 instead of 5 shows that the level is checked before
    // the tickets.
    EXPECT_EQ(vote("1", "77"), 6);
    set("contest off");
    EXPECT_EQ(vote("1", "77"), 2);
    EXPECT_TRUE(contestOf("77").is_null());
    EXPECT_EQ(ok("farm.friend_list", {{"disp", "2"}}).at("contest_user"), false);
}

// The purchase screen tells the player so before the gold is paid.
TEST_F(ContestTest, ABoughtTicketIsForItsDayAlone) {
    set("vote_tickets 0");
    set("hold gold 2");
    EXPECT_EQ(ok("contest.buy_ticket", {{"id", "1"}}).at("ticket"), 1);
    wait(24 * 3600);
    // Ten, not eleven: the unspent bought ticket does not add to the new day's.
    EXPECT_EQ(contestOf("77").at("ticket"), 10);
}

TEST_F(ContestTest, TheVisitListNamesTheLeadersFirst) {
    const Json users = ok("farm.friend_list", {{"disp", "2"}}).at("users");
    ASSERT_EQ(users.size(), 12u);
    // The string made by dump() lives until the whole expression ends, so its c_str() stays valid
    // during the call.
    const auto scoreOf = [&](const Json& user) { return contestOf(user.at("user_id").dump().c_str()).at("score"); };
    EXPECT_GT(scoreOf(users.front()), scoreOf(users.back()));
    EXPECT_EQ(ok("farm.friend_list", {{"disp", "3"}}).at("couples").size(), 6u);
}

} // namespace
} // namespace grelo::server

/*
 * Plays the contest requests against the test server: listing and searching entrants, yelling for
 * one, reading who voted, and following contests as they close and reopen. Each test loads a saved
 * situation, then usually compares a list taken before an action with one taken after it. Contest
 * 202 is entered by couples, so its users come in pairs. Time moves through explicit waits, and
 * the later checks depend on the days already passed.
 */
#include <set>

#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

class AvatarContestTest : public ServerTest {
protected:
    Json entrants(const char* contest, const char* disp = "0") {
        return ok("contest.get_entrant", {{"id", contest}, {"disp", disp}});
    }
    // The user must be on the list, since a missing row comes back null and has no score to read.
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
    // The reply gives the points of this yell, not the total. The list carries the total, which is
    // why two yells must raise it by 2 below.
    EXPECT_EQ(first.at("score"), 1);
    EXPECT_EQ(first.at("limit"), 1);
    EXPECT_EQ(first.at("ticket"), 4);
    EXPECT_TRUE(first.contains("reward"));
    // The reward comes with the first yell only; the second still counts towards the score and the
    // limit.
    EXPECT_FALSE(ok("contest.vote", {{"id", "201"}, {"tid", "41"}}).contains("reward"));

    const Json after = entrants("201");
    EXPECT_EQ(scoreOf(after, 41), score + 2);
    EXPECT_EQ(rowWith(after.at("users"), "user_id", 41).at("limit"), 2);
    EXPECT_EQ(rowWith(entrants("201", "1").at("users"), "user_id", 41).at("user_id"), 41);
}

TEST_F(AvatarContestTest, TheFriendsTabListsTheEntrantsWithAFriendAmongThemInTheWholeListsOrder) {
    play("married");
    const Json list = ok("friend.list");
    const Json& friends = list.at("friends");
    // The first row of the friend list is left out, so an entrant who matches only that row is not
    // expected under the friends tab.
    const auto isFriend = [&](const Json& user) {
        return user.at("user_id") != friends.at(0).at("user_id") &&
               !rowWith(friends, "user_id", user.at("user_id")).is_null();
    };
    // A couple's members stand side by side in the users, in the order of the couples.
    const auto entrantsOf = [](const Json& reply, const std::function<bool(const Json&)>& wanted, bool couples) {
        std::vector<int> found;
        const Json& users = reply.at("users");
        // Dividing by two maps users to their couple: users 4 and 5 both belong to couple 2. A
        // couple is added once, even when both members are wanted, and the order of first
        // appearance is kept for the comparison.
        for (std::size_t i = 0; i < users.size(); ++i) {
            const int entrant = couples ? reply.at("couples").at(i / 2).at("couple_idx").get<int>()
                                        : users.at(i).at("user_id").get<int>();
            if (wanted(users.at(i)) && std::ranges::find(found, entrant) == found.end()) found.push_back(entrant);
        }
        return found;
    };
    for (const char* contest : {"201", "202"}) {
        const bool couples = std::string(contest) == "202";
        const Json all = entrants(contest);
        const Json ofFriends = entrants(contest, "3");
        const std::vector<int> expected = entrantsOf(all, isFriend, couples);
        // Without this, two empty lists would compare equal and the test would prove nothing.
        EXPECT_FALSE(expected.empty()) << contest;
        EXPECT_EQ(entrantsOf(
                      ofFriends, [](const Json&) { return true; }, couples),
                  expected)
            << contest;
    }
}

TEST_F(AvatarContestTest, Refusals) {
    play("farmer");
    EXPECT_EQ(code("contest.get_entrant", {{"id", "999"}, {"disp", "0"}}), 1);
    EXPECT_EQ(code("contest.vote", {{"id", "201"}, {"tid", "45"}}), 3); // 45 has not entered
    // Three yells use up the limit for one entrant, so a fourth gets 8 while two of the five
    // tickets remain. The next two yells, for 41, spend those, and 43 is then refused with 5 for
    // want of a ticket.
    for (int i = 0; i < 3; ++i) ok("contest.vote", {{"id", "201"}, {"tid", "42"}});
    EXPECT_EQ(code("contest.vote", {{"id", "201"}, {"tid", "42"}}), 8);
    ok("contest.vote", {{"id", "201"}, {"tid", "41"}});
    ok("contest.vote", {{"id", "201"}, {"tid", "41"}});
    EXPECT_EQ(code("contest.vote", {{"id", "201"}, {"tid", "43"}}), 5);
    EXPECT_EQ(code("contest.get_entrant", {{"id", "201"}, {"name", "沒有這個人"}, {"disp", "0"}}), 2);

    set("avatar_contest 201 over");
    // Once the contest is over, a search by name gets the same code as the plain list, while a
    // yell gets a different one.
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
    // Price row 1 sells 50 points for 20 gold, and the number sent must agree with the row: 49 is
    // rejected as a bad request, not charged at a lower price.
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
    // Pages count from 0 and hold eight voters, so twelve voters make two pages of 8 and 4. Twelve
    // voters also explain the lower bound on the score above.
    EXPECT_EQ(voters.at("users").size(), 8u);
    EXPECT_EQ(voters.at("total_pages"), 2);
    EXPECT_EQ(ok("contest.get_voter", {{"id", "201"}, {"p", "1"}, {"sort_kind", "1"}}).at("users").size(), 4u);

    // Taken before the wait, because one more entrant joins during the day.
    const std::size_t entered = entrants("201").at("users").size();
    wait(24 * 3600);
    EXPECT_GT(entrants("201", "4").at("users")[0].at("score"), score);
    EXPECT_EQ(entrants("201").at("users").size(), entered + 1);

    const Json couples = entrants("202");
    EXPECT_FALSE(couples.at("couples").empty());
    EXPECT_EQ(couples.at("users").size(), 2 * couples.at("couples").size());
}

TEST_F(AvatarContestTest, TheHeadlineContestOpensAndEveryContestComesRoundAgain) {
    play("veteran");
    const Json cup = rowWith(ok("ranking.list").at("super"), "id", 211);
    ASSERT_EQ(cup.at("status"), 0);
    // The ranking row names the contest it belongs to, so the contest id is read from there and
    // not fixed in the test.
    const Json headline = entrants(std::to_string(cup.at("zazazo_id").get<int>()).c_str());
    EXPECT_EQ(headline.at("contest").at("name"), "超級農夫盃");
    EXPECT_FALSE(headline.at("users").empty());

    // Start times are compared as text further down, which works only while their format sorts in
    // time order.
    const std::string firstStart = entrants("201").at("contest").at("st_dttm");
    ASSERT_EQ(entrants("201", "4").at("users").size(), 1u) << "the veteran has entered";
    wait(16 * 24 * 3600);
    EXPECT_EQ(code("contest.get_entrant", {{"id", "201"}, {"disp", "0"}}), 8);
    // Each comes round again, afresh, within a cycle of its ranking.
    std::set<std::string> renewed;
    // Stops as soon as all four contests have been seen again, and gives up after 40 days so that
    // a contest that never returns fails the count below.
    for (int day = 0; day < 40 && renewed.size() < 4; ++day) {
        wait(24 * 3600);
        for (const char* contest : {"201", "202", "203", "204"}) {
            // Sent directly because a refusal is a normal answer here while a contest is between
            // rounds. The result code is tested first, as only an accepted reply is read for its
            // start time.
            const Json reply = device.send("contest.get_entrant", {{"id", contest}, {"disp", "0"}});
            if (reply.at("res_code") != 0 || reply.at("contest").at("st_dttm").get<std::string>() <= firstStart)
                continue;
            // The insert succeeds once per contest, so these checks run on the first day 201 is
            // seen renewed, before later days can change its entrants or voters.
            if (renewed.insert(contest).second && std::string(contest) == "201") {
                EXPECT_TRUE(entrants("201", "4").at("users").empty()) << "the veteran has not entered this one";
                EXPECT_EQ(ok("contest.get_voter", {{"id", "201"}, {"p", "0"}, {"sort_kind", "0"}}).at("total_pages"), 0)
                    << "the voters start afresh";
                EXPECT_EQ(rowWith(ok("ranking.list").at("special"), "id", 111).at("status"), 0);
            }
        }
    }
    EXPECT_EQ(renewed.size(), 4u);
    // The ranking's result can still be asked for after the new round has begun.
    EXPECT_EQ(ok("ranking.result", {{"sid", "111"}}).at("ranking").at("name"), "夏日浴衣穿搭賽");
}

TEST_F(AvatarContestTest, ASearchFindsEntrantsByNameOrCode) {
    play("farmer");
    const Json byName = ok("contest.get_entrant", {{"id", "201"}, {"name", "阿土"}, {"disp", "0"}});
    ASSERT_EQ(byName.at("users").size(), 1u);
    EXPECT_EQ(byName.at("users")[0].at("user_id"), 41);
    EXPECT_EQ(ok("contest.get_entrant", {{"id", "201"}, {"code", "42"}, {"disp", "0"}}).at("users").size(), 1u);
    // A code that merely starts with digits is refused as malformed, not cut down to 4.
    EXPECT_EQ(code("contest.get_entrant", {{"id", "201"}, {"code", "4x"}, {"disp", "0"}}), -1);
}

} // namespace
} // namespace grelo::server

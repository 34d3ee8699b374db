/*
 * Checks the rows and totals of `friend.list` for a married player, and how they follow time,
 * goods, leavings and a divorce. The tests compare one reply with a later one instead of fixed
 * totals, so they depend little on how many friends the prepared world holds. The player's own row
 * comes first in the list and has to be allowed for in counts and searches.
 */
#include "localserver/modules/users.h"
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

class FriendListTest : public ServerTest {
protected:
    void SetUp() override { play("married"); }

    std::vector<int> listed() {
        std::vector<int> ids;
        const Json reply = ok("friend.list");
        for (const Json& row : reply.at("friends")) ids.push_back(row.at("user_id"));
        return ids;
    }
};

TEST_F(FriendListTest, NeighboursKeepComingAsTheServerClockGoesOn) {
    const auto lastSeen = [this] {
        return rowWith(ok("friend.list").at("friends"), "user_id", 42).at("last_login_dttm").get<std::string>();
    };
    const std::string before = lastSeen();
    wait(3 * 24 * 3600);
    const std::string after = lastSeen();
    EXPECT_GT(after, before);
    // The date and the space after it fill the first 11 characters. A wait of three whole days
    // must change the date alone, so the time of day behind it stays equal.
    EXPECT_EQ(after.substr(11), before.substr(11)) << "as long before the clock's time as at the start";
}

TEST_F(FriendListTest, TheListHoldsThePlayerThenEveryFriendWithTheRelation) {
    const Json reply = ok("friend.list");
    const Json& friends = reply.at("friends");
    const Json& status = reply.at("status");
    EXPECT_GE(int(friends.at(0).at("user_id")), kFirstPlayerId) << "the player first";
    EXPECT_EQ(int(status.at("friend_num")) + 1, int(friends.size()));
    EXPECT_GE(int(status.at("couple_idx")), 0);
    EXPECT_EQ(reply.at("next_friend_space").at("grade"), 1);

    const Json* spouse = nullptr;
    for (const Json& row : friends) {
        // The player's own row has the same `couple_idx` and would match itself, so it is left
        // out. The check for a number of at least 0 above matters too: -1 is what the unmarried
        // have, and it would not single out a spouse.
        if (row.at("user_id") != friends.at(0).at("user_id") && row.at("couple_idx") == status.at("couple_idx")) {
            spouse = &row;
        }
    }
    // The lines below dereference the pointer, so a missing spouse has to end the test here.
    ASSERT_NE(spouse, nullptr);
    EXPECT_GT(int(spouse->at("friendship")), 0);
    EXPECT_EQ(spouse->at("avatar_can_good"), 1);
    EXPECT_FALSE(spouse->at("friend_dttm").get<std::string>().empty());
    EXPECT_GE(std::stoll(reply.at("all_couples").get<std::string>()), 7);
}

TEST_F(FriendListTest, TheWorldsCountsFollowEveryFriendshipAndMarriageThatEnds) {
    const auto counts = [this] {
        const Json reply = ok("friend.list");
        return std::pair{std::stoll(reply.at("all_couples").get<std::string>()),
                         std::stoll(reply.at("all_friends").get<std::string>())};
    };
    const auto [couples, friends] = counts();
    ok("friend.leave", {{"tuid", "41"}});
    set("divorce enacted");
    // The leaving accounts for the one friendship lost and the divorce for the one couple;
    // befriending 41 again brings back only the friendship.
    EXPECT_EQ(counts(), std::pair(couples - 1, friends - 1));
    set("friend 41");
    EXPECT_EQ(counts(), std::pair(couples - 1, friends));
}

TEST_F(FriendListTest, AGoodAndALeavingShowOnTheNextList) {
    ok("user.good", {{"tuid", "41"}});
    const Json reply = ok("friend.list");
    for (const Json& row : reply.at("friends")) {
        if (row.at("user_id") == 41) {
            EXPECT_EQ(row.at("good_num"), 1);
            EXPECT_EQ(row.at("avatar_can_good"), 0);
        }
    }
    const auto before = listed().size();
    ok("friend.leave", {{"tuid", "41"}});
    const auto after = listed();
    EXPECT_EQ(after.size(), before - 1);
    // The size alone would not tell which row went.
    EXPECT_EQ(std::ranges::count(after, 41), 0);
}

} // namespace
} // namespace grelo::server

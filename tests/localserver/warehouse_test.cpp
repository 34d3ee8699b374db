/*
 * Reads held items, locks and dictionary entries as a prepared player, and checks which of another
 * user's holdings the server gives out. Replies that should succeed are read through ok, and
 * refusals are compared through code. Another user is named by tuid; without it the request is
 * about the player's own warehouse.
 */
#include "server_fixture.h"

namespace grelo::server {
namespace {

class WarehouseTest : public ServerTest {};

TEST_F(WarehouseTest, LockingTogglesAndShowsInTheHeldList) {
    play("farmer");
    // Asks the server anew on each call, so the flag is the one it kept after the last toggle.
    const auto lockFlag = [this] {
        const Json rows = ok("user.get_item", {{"id", "2"}}).at("object");
        return rowWith(rows, "object_id", 3).at("lock_flg").get<int>();
    };
    EXPECT_EQ(lockFlag(), 0);
    // The ids come back as the strings that were sent, so the target is compared with "3" and not
    // with the number 3.
    EXPECT_EQ(ok("user.lock_item", {{"kind", "1"}, {"ids[]", "3"}}).at("target"), Json::array({"3"}));
    EXPECT_EQ(lockFlag(), 1);
    ok("user.lock_item", {{"kind", "1"}, {"ids[]", "3"}});
    EXPECT_EQ(lockFlag(), 0);

    EXPECT_EQ(code("user.lock_item", {{"kind", "0"}, {"ids[]", "3"}}), 1) << "crops have no lock";
    EXPECT_EQ(code("user.lock_item", {{"kind", "22"}, {"ids[]", "3"}}), 2) << "a farmer holds no interior items";
}

TEST_F(WarehouseTest, HeldItemsOfAnotherUserAndTheKindsAsked) {
    play("farmer");
    // The id acts as a set of bits: 2 gives objects without crops or clothes, 5 (4 + 1) gives
    // crops and clothes, and 31 (16 + 8 + 4 + 2 + 1) gives all the groups listed below.
    const Json own = ok("user.get_item", {{"id", "31"}});
    for (const char* key : {"crop", "object", "avatar_item", "support_item", "interior_item",
                            "avatar_possessed_item_nums", "gacha_ticket_item"}) {
        EXPECT_TRUE(own.contains(key)) << key;
    }
    EXPECT_EQ(own.at("avatar_possessed_item_nums").size(), 8u);
    const Json objects = ok("user.get_item", {{"id", "2"}});
    EXPECT_FALSE(objects.contains("crop"));
    EXPECT_FALSE(objects.contains("avatar_item"));

    const Json friendItems = ok("user.get_item", {{"id", "1"}, {"tuid", "42"}});
    EXPECT_EQ(friendItems.at("user").at("user_id"), 42);
    EXPECT_EQ(code("user.get_item", {{"id", "1"}, {"tuid", "999999"}}), 1);
}

TEST_F(WarehouseTest, AnotherUsersHoldingsOnlyWhereTheyAreShown) {
    play("farmer");
    // 42 shows every friend a few pages of crops and clothes; 41 shows nothing.
    const Json shown = ok("user.get_item", {{"id", "5"}, {"tuid", "42"}});
    // One crop row can fill up to four cells: a row with seeds and rank A above 0 and the rest at
    // 0 counts as 2.
    std::size_t cropCells = 0;
    for (const Json& row : shown.at("crop")) {
        for (const char* rank : {"seed_num", "rank_b_num", "rank_a_num", "rank_s_num"}) {
            if (row.at(rank).get<int>() > 0) ++cropCells;
        }
    }
    EXPECT_GT(cropCells, 24u);
    EXPECT_GT(shown.at("avatar_item").size(), 12u);
    // Code 2 is for a user who exists but shows nothing, unlike code 1 for the unknown 999999.
    EXPECT_EQ(code("user.get_item", {{"id", "1"}, {"tuid", "41"}}), 2);

    const std::string own = std::to_string(ok("user.get_item", {{"id", "1"}}).at("user").at("user_id").get<int>());
    EXPECT_EQ(code("user.get_item", {{"id", "1"}, {"tuid", own}}), 0) << "the own warehouse is always shown";
    ok("user.set_warehouse_release", {{"tuid", "41"}, {"status", "1"}});
    EXPECT_EQ(code("user.get_item", {{"id", "1"}, {"tuid", "41"}}), 2) << "the player's release opens only theirs";
}

TEST_F(WarehouseTest, APreparedSpouseShowsTheirWarehouse) {
    play("married");
    const Json reply = ok("friend.list");
    const Json& friends = reply.at("friends");
    int spouse = 0;
    for (const Json& row : friends) {
        // The first row is passed over as the player's own, since its couple_idx would match the
        // status too.
        if (row.at("user_id") != friends.at(0).at("user_id") &&
            row.at("couple_idx") == reply.at("status").at("couple_idx")) {
            spouse = row.at("user_id");
        }
    }
    // Still 0 if no other row shares the couple_idx; the test then stops before it asks for user
    // 0.
    ASSERT_NE(spouse, 0);
    const Json shown = ok("user.get_item", {{"id", "5"}, {"tuid", std::to_string(spouse)}});
    EXPECT_GT(shown.at("crop").size(), 12u);
    EXPECT_FALSE(shown.at("avatar_item").empty());
}

TEST_F(WarehouseTest, DictionaryAnswersForKnownItemsOfItsKinds) {
    play("farmer");
    const Json reply = ok("item_dictionary.get_item_data", {{"item_kind", "2"}, {"item_id", "601,602,1"}});
    const Json& rows = reply.at("dic_data");
    // Asserted, not just expected, because rows[0] is read next and indexing a const Json past its
    // end is undefined.
    ASSERT_EQ(rows.size(), 2u) << "an unknown id is left out";
    EXPECT_EQ(rows[0].at("item_id"), 601);
    EXPECT_TRUE(rows[0].contains("get_date"));
    EXPECT_EQ(code("item_dictionary.get_item_data", {{"item_kind", "0"}, {"item_id", "1"}}), 1);
}

} // namespace
} // namespace grelo::server

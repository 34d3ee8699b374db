#include "server_fixture.h"

namespace grelo::server {
namespace {

class WarehouseTest : public ServerTest {};

TEST_F(WarehouseTest, LockingTogglesAndShowsInTheHeldList) {
    play("farmer");
    const auto lockFlag = [this] {
        const Json rows = ok("user.get_item", {{"id", "2"}}).at("object");
        return rowWith(rows, "object_id", 3).at("lock_flg").get<int>();
    };
    EXPECT_EQ(lockFlag(), 0);
    EXPECT_EQ(ok("user.lock_item", {{"kind", "1"}, {"ids[]", "3"}}).at("target"), Json::array({"3"}));
    EXPECT_EQ(lockFlag(), 1);
    ok("user.lock_item", {{"kind", "1"}, {"ids[]", "3"}});
    EXPECT_EQ(lockFlag(), 0);

    EXPECT_EQ(code("user.lock_item", {{"kind", "0"}, {"ids[]", "3"}}), 1) << "crops have no lock";
    EXPECT_EQ(code("user.lock_item", {{"kind", "22"}, {"ids[]", "3"}}), 2) << "a farmer holds no interior items";
}

TEST_F(WarehouseTest, HeldItemsOfAnotherUserAndTheKindsAsked) {
    play("farmer");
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

TEST_F(WarehouseTest, DictionaryAnswersForKnownItemsOfItsKinds) {
    play("farmer");
    const Json reply = ok("item_dictionary.get_item_data", {{"item_kind", "2"}, {"item_id", "601,602,1"}});
    const Json& rows = reply.at("dic_data");
    ASSERT_EQ(rows.size(), 2u) << "an unknown id is left out";
    EXPECT_EQ(rows[0].at("item_id"), 601);
    EXPECT_TRUE(rows[0].contains("get_date"));
    EXPECT_EQ(code("item_dictionary.get_item_data", {{"item_kind", "0"}, {"item_id", "1"}}), 1);
}

} // namespace
} // namespace grelo::server

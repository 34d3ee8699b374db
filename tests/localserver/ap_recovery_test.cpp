/*
 * Exercises the two ways to refill AP, gold and items, checking the result codes of refused
 * requests and the balances after accepted ones. Tests start from the "new" state, and commands
 * then adjust it step by step, so the order of lines within a test matters.
 */
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

class ApRecovery : public ServerTest {
protected:
    void SetUp() override { play("new"); }
    int itemsHeld(int id) {
        const Json row = rowWith(ok("user.get_item", {{"id", "8"}}).at("support_item"), "support_item_id", id);
        // A null row means the item is not held, so it counts as zero.
        return row.is_null() ? 0 : row.at("num").get<int>();
    }
};

TEST_F(ApRecovery, GoldAddsAWholeMaximumWhileApIsMissingAndGoldSuffices) {
    EXPECT_EQ(code("user.recover_ap"), 1);
    set("ap 20");
    set("hold gold 9");
    EXPECT_EQ(code("user.recover_ap"), 2);

    set("hold gold 10");
    const Json reply = ok("user.recover_ap");
    EXPECT_EQ(reply["user_param"]["ap_now"], 70);
    EXPECT_EQ(reply["user_param"]["gold"], 0);
    EXPECT_EQ(reply["is_win_ReturnSP"], 0);
}

TEST_F(ApRecovery, AComebackWinReturnsTheGold) {
    set("ap 20");
    set("event comeback_time 100");
    const Json reply = ok("user.recover_ap");
    EXPECT_EQ(reply["is_win_ReturnSP"], 1);
    EXPECT_EQ(reply["user_param"]["gold"], 30);
}

TEST_F(ApRecovery, NoMoreItemsAreUsedThanFillTheAp) {
    set("hold item 9 2"); // each gives half of the maximum
    EXPECT_EQ(code("user.use_item", {{"item", "2"}, {"num", "1"}}), 2);
    set("ap 10");
    EXPECT_EQ(code("user.use_item", {{"item", "2"}, {"num", "10"}}), 1);
    EXPECT_EQ(code("user.use_item", {{"item", "4"}, {"num", "1"}}), 3);
    EXPECT_EQ(code("user.use_item", {{"item", "2"}, {"num", "0"}}), -1);

    // Starting at 10 with a maximum of 50, one item gives 35 and the second gives 60, so the other
    // seven stay.
    const Json reply = ok("user.use_item", {{"item", "2"}, {"num", "9"}});
    EXPECT_EQ(reply["used"], 2);
    EXPECT_EQ(reply["user_param"]["ap_now"], 60);
    EXPECT_EQ(itemsHeld(2), 7);
}

} // namespace
} // namespace grelo::server

#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

class Shop : public ServerTest {
protected:
    void SetUp() override { play("farmer"); }
    Json product(int id) { return rowWith(ok("shop.get_product").at("products"), "id", id); }
    Json buy(int id, int qty) {
        return device.send("shop.buy", {{"id", std::to_string(id)}, {"qty", std::to_string(qty)}});
    }
};

TEST_F(Shop, AGoodsIsPaidForInItsCurrencyAndLandsInTheWarehouse) {
    const Json before = product(3);
    const std::int64_t money = status().at("money");
    const Json reply = buy(3, 3);
    ASSERT_EQ(reply.at("res_code"), 0);
    EXPECT_EQ(reply["user_param"]["money"], money - 3 * before.at("price").get<int>());
    EXPECT_EQ(product(3).at("owned"), before.at("owned").get<int>() + 3);

    const std::int64_t gold = status().at("gold");
    ASSERT_EQ(buy(106, 2).at("res_code"), 0);
    EXPECT_EQ(status().at("gold"), gold - 2 * product(106).at("price").get<int>());
    const Json log = ok("user.get_consume_log").at("consum_log");
    EXPECT_EQ(log.front().at("type"), 10);
}

TEST_F(Shop, RefusalsByCode) {
    EXPECT_EQ(buy(9999, 1).at("res_code"), 1);
    set("hold gold 3");
    EXPECT_EQ(buy(109, 1).at("res_code"), 3);
    set("hold money 10");
    EXPECT_EQ(buy(1, 1).at("res_code"), 2);
    set("full_warehouse avatar");
    set("hold money 9000");
    EXPECT_EQ(buy(40, 1).at("res_code"), 5);
    EXPECT_EQ(code("shop.buy", {{"id", "1"}, {"qty", "0"}}), -1);
}

TEST_F(Shop, ABeginnerIsTooWeakForSomeSeedsAndDecorations) {
    play("new");
    EXPECT_EQ(buy(9, 1).at("res_code"), 6);  // a peach needs 45 strength
    EXPECT_EQ(buy(26, 1).at("res_code"), 7); // a windmill needs 30 intelligence
    EXPECT_EQ(buy(1, 1).at("res_code"), 0);
}

TEST_F(Shop, LimitsCountPerPlayerAndDailyOnesComeBackTomorrow) {
    EXPECT_EQ(product(62).at("buyable"), 3);
    EXPECT_EQ(product(1).at("buyable"), -1);
    EXPECT_EQ(buy(62, 4).at("res_code"), 4);
    ASSERT_EQ(buy(62, 3).at("res_code"), 0);
    EXPECT_EQ(product(62).at("buyable"), 0);
    EXPECT_EQ(buy(62, 1).at("res_code"), 4);
    wait(24 * 3600);
    EXPECT_EQ(product(62).at("buyable"), 3);

    ASSERT_EQ(buy(103, 1).at("res_code"), 0);
    wait(24 * 3600);
    EXPECT_EQ(product(103).at("buyable"), 0);
}

TEST_F(Shop, TheSweepstakesTellTheShopHowManyEntriesAreLeft) {
    const Json before = ok("shop.get_product").at("sweep");
    EXPECT_EQ(before.at("is_accept_sweep"), true);
    ASSERT_EQ(code("sweep.apply", {{"id", "3"}, {"num", "2"}}), 0);
    EXPECT_EQ(ok("shop.get_product").at("sweep").at("can_apply_num"), before.at("can_apply_num").get<int>() - 2);
}

} // namespace
} // namespace grelo::server

namespace grelo::server {
namespace {

class Billing : public ServerTest {
protected:
    void SetUp() override { play("farmer"); }
    int verify(int id, const std::string& product, const std::string& order) {
        const std::string receipt = R"({"orderId":")" + order + R"(","productId":")" + product + R"("})";
        return code("billing.verify", {{"id", std::to_string(id)}, {"data", receipt}, {"signature", "sandbox"}});
    }
};

TEST_F(Billing, OneListSellsGoldTicketsAndDailyPacksAndCountsTheMonth) {
    const Json list = ok("billing.get_item");
    EXPECT_EQ(rowWith(list.at("items"), "id", 11).at("algt"), 1);
    EXPECT_EQ(list.at("daily_packs").size(), 1u);
    EXPECT_EQ(list.at("monthly_amount"), 0);
    const int tickets = list.at("algt");

    const std::int64_t gold = status().at("gold");
    EXPECT_EQ(verify(2, "gold_100", "a"), 0);
    EXPECT_EQ(verify(12, "ticket_5", "b"), 0);
    EXPECT_EQ(verify(21, "daily_7", "c"), 0);
    EXPECT_EQ(verify(21, "daily_7", "c"), 4);
    EXPECT_EQ(status().at("gold"), gold + 100 + 10);
    const Json after = ok("billing.get_item");
    EXPECT_EQ(after.at("algt"), tickets + 5);
    EXPECT_EQ(after.at("monthly_amount"), 90 + 270 + 150);
    const Json running = after.at("valid_daily_pack");
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running.front().at("id"), 21);
    EXPECT_EQ(running.front().at("cnt"), 1);
}

} // namespace
} // namespace grelo::server

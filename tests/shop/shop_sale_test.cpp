/*
 * Feeds sale replies to the sale object, first through a request and then directly, and checks
 * which of them replace the running period.
 */
#include "game/shop/shop_sale.h"

#include "support/game_test.h"

namespace grelo {
namespace {

using ShopSaleTest = GameTest;

TEST_F(ShopSaleTest, OnlyASaleBlockChangesThePeriod) {
    launch();
    play("player farmer\nserver set sale 3\ninclude common/farm.steps");
    auto& sale = world().scene().spawn<ShopSale>("sale");
    sale.requestBillingGetSaleInfo();
    play("expect sent billing.get_sale_info\nwait idle");
    ASSERT_TRUE(sale.isSale());

    const std::string period = sale.saleInfo->getPeriod();
    for (const char* reply : {"{}", R"({"sale_info": []})"}) sale.setData(Json::parse(reply));
    ASSERT_TRUE(sale.isSale());
    EXPECT_EQ(sale.saleInfo->getPeriod(), period);

    // This block is an object, so it is taken over although its start is no readable time, and no
    // sale runs afterwards.
    sale.setData(Json::parse(R"({"sale_info": {"group_id": 3, "st_dttm": "soon", "ed_dttm": "2025-03-03 00:00:00"}})"));
    EXPECT_FALSE(sale.isSale());
}

} // namespace
} // namespace grelo

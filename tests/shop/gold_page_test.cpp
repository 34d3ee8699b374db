#include "game/shop/shop_base.h"

#include "support/game_test.h"

namespace grelo {
namespace {

using ShopGoldPage = GameTest;

// Two offers that the store sells under one product: both are listed, and either row opens the first of them.
TEST_F(ShopGoldPage, EveryRowOfOneStoreProductOpensItsFirstOffer) {
    launch();
    play("player farmer\ninclude common/farm.steps\ntap FarmUpGUI/shop\nwait scene Shop\nwait idle");
    play(R"(server patch billing.get_item {"items":[)"
         R"({"product_id":"gold_30","name":"first","gold":30,"id":1},)"
         R"({"product_id":"gold_30","name":"second","gold":999,"id":3}]})");
    play("tap ShopMain/goldBtn\nwait sent billing.get_item\nwait idle\nexpect node ShopGold/listBase0");
    play("tap ShopGold/listBase1\nwait idle");
    play("tap ShopGoldBuyConfirm/yesBtn\nwait sent billing.verify id=1");
}

} // namespace
} // namespace grelo

/*
 * Checks what the goods pages list, how many of a product can be bought and where the buyer can go
 * afterwards. The plain tests call the static rules of the list, confirm and result windows with
 * products built by one helper, so the first two need no running game. The screen tests launch the
 * game first and enter the farm by script; some then call the same static rules against the live
 * player, others tap through the shop and read the nodes on screen. A test that changes the player
 * or the lesson does so before the list or window that depends on it is evaluated.
 */
#include "game/shop/goods/goods_buy_confirm.h"
#include "game/shop/goods/goods_buy_result.h"
#include "game/shop/goods/goods_list.h"
#include "game/shop/shop_base.h"

#include <fmt/format.h>

#include "drive/inspect.h"
#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "support/game_test.h"

namespace grelo {
namespace {

// Builds a product with plain defaults, which a test then changes field by field. A buyable of -1
// stands for no allowance: buyLimit falls back on the pile, and the list filter does not take the
// product for sold out as it does at 0.
ShopProduct goods(ItemKind kind, int id, int paymentType = 0) {
    return {
        .id = 1, .paymentType = paymentType, .price = 10, .itemKind = kind, .itemId = id, .owned = 0, .buyable = -1};
}

TEST(ShopGoods, TheCountIsBoundByTheAllowanceOrByWhatFitsOnThePile) {
    struct Case {
        ItemKind kind;
        int owned, buyable, most;
    };
    // With 9990 owned, 9999 - 9990 leaves 9. With 10 owned, 9989 would still fit: a Crop may take
    // them at once, while Object and CropA stop at 999. The avatar's allowance of 3 decides alone,
    // whatever is owned.
    for (const auto& [kind, owned, buyable, most] :
         {Case{ItemKind::Object, 9990, -1, 9}, Case{ItemKind::Object, 10, -1, 999}, Case{ItemKind::Crop, 10, -1, 9989},
          Case{ItemKind::CropA, 10, -1, 999}, Case{ItemKind::Avatar, 500, 3, 3}}) {
        ShopProduct product = goods(kind, 1);
        product.owned = owned;
        product.buyable = buyable;
        EXPECT_EQ(ShopGoodsBuyConfirm::buyLimit(product, 9999), most) << static_cast<int>(kind) << " " << owned;
    }
}

TEST(ShopGoods, ALargeTotalDoesNotWrapPastWhatIsHeld) {
    ShopProduct product = goods(ItemKind::Item, 1, 1);
    product.price = 1'000'000;
    // 1,000,000 * 9999 is 9,999,000,000, far above the 2,147,483,647 that 32 bits hold, so the
    // multiplication itself has to be done in 64 bits. A wrapped total could look smaller than the
    // buyer's holdings and let the purchase through.
    EXPECT_EQ(ShopGoodsBuyConfirm::total(product, 9999), 9'999'000'000);
    EXPECT_GT(ShopGoodsBuyConfirm::total(product, 9999), std::int64_t{INT32_MAX});
}

using ShopGoodsScreens = GameTest;

TEST_F(ShopGoodsScreens, TheTabsListByKindCurrencyAllowanceAndStatus) {
    launch();
    play("player farmer\ninclude common/farm.steps");
    // A reference to the live player, so the two values set here are what the filter compares with
    // a product's needs. At 20, a need of 34 is 14 above and still listed, while 45 is 25 above
    // and is hidden.
    UserStatus& user = AppFunc::player();
    user.str = 20;
    user.inte = 20;
    // The second argument of calcItemFilter tells whether the product counts as new; here that
    // follows from a start time being set at all, not from its date.
    const auto listed = [](const ShopProduct& p, ShopTabKind tab, ShopKind shop = ShopKind::NoCharge) {
        return ShopGoodsList::calcItemFilter(p, !p.newDttm.empty(), shop, tab);
    };
    ShopProduct peach = goods(ItemKind::Crop, 17);                     // needs 45 strength: more than 20 above
    EXPECT_TRUE(listed(goods(ItemKind::Crop, 16), ShopTabKind::Crop)); // needs 34
    EXPECT_FALSE(listed(peach, ShopTabKind::Crop));
    EXPECT_TRUE(listed(goods(ItemKind::Object, 29), ShopTabKind::Object)); // needs 30: just 10 above
    EXPECT_FALSE(listed(goods(ItemKind::Object, 29), ShopTabKind::Crop));
    EXPECT_TRUE(listed(goods(ItemKind::CropA, 17), ShopTabKind::Item));
    // The two shops split one tab by currency: payment type 0 belongs to NoCharge and 1 to Charge,
    // so the same interior item shows up in one of them and not in the other.
    EXPECT_TRUE(listed(goods(ItemKind::Interior, 1), ShopTabKind::Interior));
    EXPECT_FALSE(listed(goods(ItemKind::Interior, 1, 1), ShopTabKind::Interior));
    EXPECT_TRUE(listed(goods(ItemKind::Interior, 1, 1), ShopTabKind::Interior, ShopKind::Charge));

    ShopProduct soldOut = goods(ItemKind::Avatar, 505);
    soldOut.buyable = 0;
    EXPECT_FALSE(listed(soldOut, ShopTabKind::Avatar));
    // Being new adds a second place to be listed and takes none away: with a time set, the product
    // stands in the New tab and in the tab of its kind.
    ShopProduct fresh = goods(ItemKind::Avatar, 505);
    EXPECT_FALSE(listed(fresh, ShopTabKind::New));
    fresh.newDttm = "2099-01-01 00:00:00";
    EXPECT_TRUE(listed(fresh, ShopTabKind::New));
    EXPECT_TRUE(listed(fresh, ShopTabKind::Avatar));
}

TEST_F(ShopGoodsScreens, TheWayOnFollowsTheKindAndTheMarriage) {
    launch();
    play("player farmer\ninclude common/farm.steps");
    EXPECT_STREQ(ShopGoodsBuyResult::wayOn(goods(ItemKind::Crop, 1)), "moveBtn0");
    EXPECT_STREQ(ShopGoodsBuyResult::wayOn(goods(ItemKind::Item, 9)), "moveBtn0"); // a scarecrow
    EXPECT_STREQ(ShopGoodsBuyResult::wayOn(goods(ItemKind::Item, 10)), "");        // an amulet
    EXPECT_STREQ(ShopGoodsBuyResult::wayOn(goods(ItemKind::Item, 1)), "moveBtn2");
    EXPECT_STREQ(ShopGoodsBuyResult::wayOn(goods(ItemKind::Avatar, 505)), "moveBtn1");
    // The couple farm comes beside the farm, for crops once married and for farm items from the second couple on.
    EXPECT_TRUE(ShopGoodsBuyResult::offersCoupleFarm(goods(ItemKind::Crop, 1), 0));
    // -1 is the index of a buyer without a couple, 0 that of the first couple. Crops need 0 or
    // more, farm items such as the scarecrow 1 or more.
    EXPECT_FALSE(ShopGoodsBuyResult::offersCoupleFarm(goods(ItemKind::Crop, 1), -1));
    EXPECT_FALSE(ShopGoodsBuyResult::offersCoupleFarm(goods(ItemKind::Item, 9), 0));
    EXPECT_TRUE(ShopGoodsBuyResult::offersCoupleFarm(goods(ItemKind::Item, 9), 1));
    EXPECT_FALSE(ShopGoodsBuyResult::offersCoupleFarm(goods(ItemKind::Item, 1), 1));
}

// The couple farm's button is narrower than the farm's: the pair, not each of them, stands in the window's middle.
TEST_F(ShopGoodsScreens, AMarriedBuyersTwoWaysOnStandAsAPairInTheMiddle) {
    launch();
    play(R"(player married
            include common/farm.steps
            tap FarmUpGUI/shop
            wait scene Shop
            wait idle
            tap ShopMain/nochargeBtn
            wait idle
            tap ShopGoodsList/tab1
            wait idle
            tap ShopGoodsList/listBase0
            tap ShopGoodsBuyConfirm/yesBtn
            wait tappable ShopGoodsBuyResult/moveBtn4
            wait idle)");
    // Takes the first node found at the path. A missing node or one without a touch area throws
    // here, so the comparisons below never work on an empty rectangle.
    const auto area = [](const char* path) { return drive::touchAreaOf(*drive::findNodes(path).at(0)).value(); };
    const Rect couple = area("ShopGoodsBuyResult/moveBtn4");
    const Rect farm = area("ShopGoodsBuyResult/moveBtn0");
    const Rect close = area("ShopGoodsBuyResult/endBtn");
    // With equal widths, centring each button about its own half and centring the pair would give
    // the same picture, and the check on the middle would prove nothing.
    ASSERT_NE(couple.width, farm.width);
    EXPECT_LT(couple.xMax(), farm.x);
    EXPECT_NEAR((couple.x + farm.xMax()) / 2, close.centre().x, 1);
    EXPECT_FLOAT_EQ(couple.centre().y, farm.centre().y);
}

TEST_F(ShopGoodsScreens, TheShopLessonPointsIntoTheSeedsTabOnly) {
    launch();
    play("player farmer\ninclude common/farm.steps");
    AppFunc::getGameData().m_tutorialKindId = TutorialQuestKind::Shop;
    play("tap FarmUpGUI/shop\nwait scene Shop\nwait idle\ntap ShopMain/nochargeBtn\nwait idle");
    play("tap ShopGoodsList/tab0\nwait idle\nexpect no node ShopGoodsList/tutoCursor");
    // The seeds tab comes between two others, so the last step also shows that the cursor goes
    // away again when the player leaves it.
    play("tap ShopGoodsList/tab1\nwait idle\nexpect node ShopGoodsList/listBase0/tutoCursor");
    play("tap ShopGoodsList/tab4\nwait idle\nexpect no node ShopGoodsList/tutoCursor");
}

// No control takes single steps, so the test steps as such an arrow would.
TEST_F(ShopGoodsScreens, ASingleStepArrowMovesTheCountWithinItsBoundsAndSaysSoInItsOwnWords) {
    launch();
    play("player farmer\ninclude common/farm.steps\ntap FarmUpGUI/shop\nwait scene Shop\nwait idle");
    ShopProduct product = goods(ItemKind::Item, 1);
    product.buyable = 2;
    product.price = 1500;
    ShopGoodsBuyConfirm& confirm = *ShopBase::current()->shopGoodsBuyConfirm;
    confirm.setInfo(0, product);
    play("wait idle\nexpect text ShopGoodsBuyConfirm#514");
    const std::string money = AppDefine::MONEY_UNIT();
    struct Step {
        int arrow;
        int count;
        const char* sum;
    };
    // Arrow 0 steps down and 1 steps up. The count starts at 1, so the first step down changes
    // nothing; then 2 * 1500 gives 3,000, the allowance of 2 holds a further step up, and the last
    // step returns to 1.
    for (const Step& step : {Step{0, 1, "1,500"}, Step{1, 2, "3,000"}, Step{1, 2, "3,000"}, Step{0, 1, "1,500"}}) {
        confirm.OnArrow(step.arrow);
        play(fmt::format("expect text \"{}\"\nexpect text \"{}\"", T::_("ShopGoodsBuyConfirm#885", step.count),
                         T::_("ShopGoodsBuyConfirm#888", step.sum, money)));
    }
    play("expect no node ShopGoodsBuyConfirm/leftBtn\nexpect node ShopGoodsBuyConfirm/rightBtn");
}

} // namespace
} // namespace grelo

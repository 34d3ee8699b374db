/*
 * Opens the age pop-up five times over the gold page of one running game and checks what each
 * answer leaves in the StoreSession. The openings share that session and the stored answer, so
 * their order matters: the first two set the month's amount by hand, the third stores an answer,
 * and the last two meet it on the same day and a day later.
 */
#include "game/shop/store/age_confirm.h"

#include "game/core/files.h"
#include "game/shop/shop_base.h"
#include "game/shop/store/shop_gold.h"
#include "support/game_test.h"

namespace grelo {
namespace {

using ShopAgeCheck = GameTest;

// No screen asks the age, so the test opens the pop-up over the gold page as a caller would.
TEST_F(ShopAgeCheck, TheLimitViewClosesAndTheUnlimitedGroupIsNotAskedForADay) {
    launch();
    play("player farmer\ninclude common/farm.steps\ntap FarmUpGUI/shop\nwait scene Shop\ntap ShopMain/goldBtn");
    play("wait sent billing.get_item\nwait idle");
    ShopBase& shop = *ShopBase::current();
    StoreSession& session = shop.shopGold->session();

    // With 5000 the first button leads to the limit text, while 4999, one less, leads on to the
    // ShopMinorConfirm question below. The two amounts pin the boundary from both sides.
    session.monthlyAmount = 5000;
    shop.shopAgeConfirm->setInfo(true, ShopKind::Charge, BillingEnum::Gold);
    play("tap ShopAgeConfirm/firstBtn\nexpect text ShopAgeConfirm#258\nwait idle\nshot shop-age-limit");
    play("tap ShopAgeConfirm/endBtn\nwait no node ShopAgeConfirm/endBtn\nexpect tappable ShopGold/backBtn");
    // The chosen group is kept in the session even though the limit stopped the player.
    EXPECT_EQ(session.ageKind, GoldShopAgeKind::First);

    session.monthlyAmount = 4999;
    shop.shopAgeConfirm->setInfo(true, ShopKind::Gold, BillingEnum::Gold);
    play("tap ShopAgeConfirm/firstBtn\nwait tappable ShopMinorConfirm/yesBtn\ntap ShopMinorConfirm/yesBtn");
    EXPECT_TRUE(session.ageOnceFlag);

    // Cleared by hand before each new opening, so that a true flag afterwards can only come from
    // that opening.
    session.ageOnceFlag = false;
    shop.shopAgeConfirm->setInfo(true, ShopKind::Gold, BillingEnum::Gold);
    play("tap ShopAgeConfirm/thirdBtn\nwait no node ShopAgeConfirm/thirdBtn");
    EXPECT_TRUE(CommonFunc::fileExists(ShopAgeConfirm::localDataFileName));
    session.ageOnceFlag = false;
    // Nothing is tapped after this call: the stored answer alone has to set the flag and bring
    // back the third group.
    shop.shopAgeConfirm->setInfo(true, ShopKind::Gold, BillingEnum::Gold);
    play("wait idle\nexpect no node ShopAgeConfirm/thirdBtn");
    EXPECT_TRUE(session.ageOnceFlag);
    EXPECT_EQ(session.ageKind, GoldShopAgeKind::Third);

    // 86400 seconds are one day. The tap on endBtn below needs the pop-up on screen, so it fails
    // if the stored answer still counts.
    play("clock +86400");
    shop.shopAgeConfirm->setInfo(false, ShopKind::None, BillingEnum::Gold);
    play("tap ShopAgeConfirm/endBtn\nwait tappable ShopMain/goldBtn");
}

} // namespace
} // namespace grelo

#include "game/shop/shop_base.h"
#include "game/shop/store/shop_ticket.h"
#include "game/shop/store/store_session.h"
#include "game/shop/store/ticket_buy_confirm.h"

#include "game/core/files.h"
#include "game/data/app_user_data.h"
#include "support/game_test.h"

namespace grelo {
namespace {

using ShopTicketPage = GameTest;

// No screen leads to the page, so the test opens it as a caller would.
TEST_F(ShopTicketPage, TicketsAndADailyPackAreBoughtThroughTheStoreAndARunningPackBlocksAnother) {
    launch();
    play("player farmer\ninclude common/farm.steps\ntap FarmUpGUI/shop\nwait scene Shop\nwait idle");
    ShopBase::current()->openTickets();
    play("wait sent billing.get_item\nwait idle\nshot shop-tickets");
    play("expect node ShopTicket/line2/listBtn\nexpect no node ShopTicket/line3");

    play("tap ShopTicket/line1/listBtn\nwait idle\nshot shop-tickets-confirm");
    play("tap ShopTicketBuyConfirm/yesBtn\nwait sent billing.verify id=12 signature=sandbox");
    play("wait text ShopTicketBuyConfirm#834\nwait idle\nshot shop-tickets-bought");
    EXPECT_FALSE(CommonFunc::fileExists("_InAppPurchase"));
    play("tap ShopTicketBuyConfirm/endBtn\nwait sent billing.get_item\nwait idle");

    // The page's legal documents, under its own titles.
    play("tap ShopTicket/fundsActBtn\nwait text ShopTicket#1214\nwait idle\nshot shop-tickets-funds-act");
    play("tap Agreement/endBtn\ntap ShopTicket/tradeActBtn\nwait text ShopTicket#1215\ntap Agreement/endBtn");

    // A receipt that the store signed inside goes whole, and the result says so in its own words.
    play("file _sandboxStoreAnswers \"buy receipt\"\ntap ShopTicket/line0/listBtn\nwait idle");
    play("tap ShopTicketBuyConfirm/yesBtn\nwait sent billing.verify id=11 receipt~sandbox");
    play("wait text ShopTicketBuyConfirm#690\ntap ShopTicketBuyConfirm/endBtn\nwait sent billing.get_item\nwait idle");

    play("tap ShopTicket/dailypackBtn\ntap ShopTicket/line2/listBtn\nwait idle");
    play("tap ShopTicketBuyConfirm/yesBtn\nwait sent billing.verify id=21\nwait text ShopTicketBuyConfirm#844");
    play("tap ShopTicketBuyConfirm/endBtn\nwait sent billing.get_item\nwait idle");
    play("tap ShopTicket/line2/listBtn\nexpect text ShopTicket#1366\nexpect no node ShopTicketBuyConfirm/yesBtn");
}

// The page was loaded before another copy of the game on the same account bought a pack, so it still sells one; the
// store charges it, and the server pays it: it runs beside the other. Before, it was refused with 12, which the game
// took as final, and the store's money was lost with the receipt.
TEST_F(ShopTicketPage, ADailyPackChargedAfterAnotherCopyBoughtOneIsPaidAndRunsBeside) {
    launch();
    play("player farmer\ninclude common/farm.steps\ntap FarmUpGUI/shop\nwait scene Shop\nwait idle");
    ShopBase::current()->openTickets();
    play("wait sent billing.get_item\nwait idle\ntap ShopTicket/dailypackBtn\ntap ShopTicket/line2/listBtn\nwait idle");
    const std::int64_t gold = AppFunc::getUserData().m_user.gold;
    // The other copy's pack.
    play("server set daily_pack 七日鑽石禮包 10 7");
    play("tap ShopTicketBuyConfirm/yesBtn\nwait sent billing.verify id=21\nwait text ShopTicketBuyConfirm#844");
    EXPECT_FALSE(CommonFunc::fileExists("_InAppPurchase"));
    EXPECT_EQ(AppFunc::getUserData().m_user.gold, gold + 10) << "its first day's share";
    play("tap ShopTicketBuyConfirm/endBtn\nwait sent billing.get_item\nwait idle");
    EXPECT_EQ(ShopBase::current()->shopTicket->session().validDailyPackList.size(), 2u);
}

TEST_F(ShopTicketPage, TheGainAndResultTextsFollowTheProduct) {
    launchEmpty();
    const ShopTicketBuyConfirm::Info ticket{.addTicket = 5, .ticketNum = 2};
    EXPECT_EQ(ShopTicketBuyConfirm::gainText({}, 100), "");
    EXPECT_EQ(ShopTicketBuyConfirm::resultText({}, 100), "");
    EXPECT_EQ(std::ranges::count(ShopTicketBuyConfirm::gainText(ticket, 100), '\n'), 0);

    // A daily pack without gold at once still shows the gold line, but its result has none.
    const ShopTicketBuyConfirm::Info pack{.addTicket = 1, .dpGold = 10, .dpNum = 7};
    EXPECT_EQ(std::ranges::count(ShopTicketBuyConfirm::gainText(pack, 100), '\n'), 1);
    const std::string result = ShopTicketBuyConfirm::resultText(pack, 100);
    EXPECT_NE(result.find("\n\n"), std::string::npos);
    // Without deliveries it is no daily pack.
    EXPECT_EQ(ShopTicketBuyConfirm::gainText({.dpGold = 10, .dpNum = 0}, 100), "");

    const std::vector<UserDailyPack> running{{.id = 21, .num = 30, .cnt = 12}};
    EXPECT_EQ(ShopTicket::blockingPack(22, running, false), &running.front());
    EXPECT_EQ(ShopTicket::blockingPack(22, running, true), nullptr);
    EXPECT_EQ(ShopTicket::blockingPack(21, running, true), &running.front());
}

} // namespace
} // namespace grelo

/*
 * Plays the short menu as a player would and checks its buttons, grid, status amounts and AP
 * recovery. Scripts given to play tap nodes and state what must be on screen, while direct calls
 * change the player's data in between. The fixture builds one active menu over a known player, and
 * a test that enters another scene builds its menu again there. What the menu tells its host about
 * touch is logged in order in touchChanges.
 */
#include <gmock/gmock.h>

#include "drive/inspect.h"
#include "game/core/screen_geometry.h"
#include "game/menu/ap_item_detail.h"
#include "game/menu/short_menu_func.h"
#include "game/menu/short_menu_main.h"
#include "game/net/return_time_manager.h"
#include "game/ui/widgets/widget.h"
#include "platform/recording.h"
#include "support/root_test.h"

namespace grelo {
namespace {

using testing::ElementsAre;

class MenuTest : public RootTest {
protected:
    void SetUp() override {
        RootTest::SetUp();
        user().coupleIdx = -1;
        setAp(45, 50, 180);
        makeMenu();
    }

    // Each instance has its own host, so a rebuilt menu needs the hook again or its reports would
    // not reach touchChanges. The hook goes in before setActive so that a report made on
    // activation is logged too. The log is not cleared between menus.
    void makeMenu() {
        menu = ShortMenuMain::Instantiate();
        menu->host.setTouch = [this](bool on) { touchChanges.push_back(on); };
        menu->setActive(true);
    }

    static void setAp(int ap, int apMax, int interval) {
        user().ap = ap;
        user().apMax = apMax;
        user().apInterval = interval;
    }

    Handle<ShortMenuMain> menu;
    std::vector<bool> touchChanges;
};

TEST_F(MenuTest, ApRisesOnePointAnIntervalUpToTheMaximumEvenWhileHidden) {
    setAp(49, 50, 2);
    menu->shortMenuViewActive(false);
    // With an interval of 2 seconds the point must fall after step 59 and by step 61.
    step(59);
    EXPECT_EQ(user().ap, 49);
    step(2);
    EXPECT_EQ(user().ap, 50);

    // 70 lies above the maximum of 50 and must be neither raised nor cut down. The count of time
    // still runs on, to 4 after 59 + 2 + 61 = 122 steps.
    user().ap = 70;
    step(61);
    EXPECT_EQ(user().ap, 70);
    EXPECT_EQ(user().apUpdateDttm, 4);
}

TEST_F(MenuTest, OnTheFarmOnlyTheFarmMovesTheButtons) {
    ShortMenuFunc::setShortMenuActive(false);
    play("expect no node menuBtn\nexpect no node apBtn\nexpect node apText");

    enter("MainFarm");
    makeMenu();
    // This call took menuBtn away in the first scene but must leave it here, where it takes
    // shortMenuActive with true as its second argument.
    ShortMenuFunc::setShortMenuActive(false);
    play("expect node menuBtn");
    menu->shortMenuActive(false, true);
    play("expect no node menuBtn");
}

TEST_F(MenuTest, TheSceneStaysCoveredFromTheGridThroughItsPopUps) {
    play("tap menuBtn\ntap settingBtn\ntap ShortMenuSetting/endBtn");
    menu->shortMenuActive(true);
    play("expect no node menuBtn");
    // A single false: opening and closing the settings over the grid must not report the scene as
    // free or cover it twice.
    EXPECT_THAT(touchChanges, ElementsAre(false));
    play("tap closeBtn");
    EXPECT_THAT(touchChanges, ElementsAre(false, true));
}

TEST_F(MenuTest, TheGridFollowsThePlayerAtEachOpening) {
    user().restriction = 0;
    game().m_tutorialKindId = TutorialQuestKind::Cloeth;
    enter("Gacha");
    makeMenu();
    play(R"(tap menuBtn
            expect not tappable rankingBtn
            expect node tutoCursor
            expect no node noticeNewIcon
            shot menu-tutorial
            tap closeBtn)");

    // The menu is not rebuilt and m_tutorialKindId stays as it was, so the cursor can go only if
    // the grid reads the player's data anew when it opens.
    user().restriction = 1;
    user().unreadNotice = true;
    user().coupleIdx = 7;
    play(R"(tap menuBtn
            expect tappable rankingBtn
            expect no node tutoCursor
            expect node noticeNewIcon
            expect node livingChatBtn
            shot menu-badges)");
}

TEST_F(MenuTest, TheGridStandsInSixthsAcrossAndQuartersDownItsWindow) {
    // The last place in the table is livingChatBtn, and at(0) throws for a button that is not
    // there.
    user().coupleIdx = 7;
    play("tap menuBtn\nwait idle");
    const Rect screen = screenGeometry().designRect();
    const Vec2 window = screen.size() * Vec2(0.90981f, 0.95208f);
    const Vec2 corner = screen.centre() - window / 2.f;
    const char* const rows[3][5] = {
        {"mainFarmBtn", "rankingBtn", "gachaBtn", "shopBtn", "giftBtn"},
        {"marriageBtn", "clothesBtn", "bbsBtn", "questBtn", "noticeBtn"},
        {"settingBtn", "interiorBtn", "bbsAllBtn", "coupleFarmBtn", "livingChatBtn"},
    };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 5; ++column) {
            // Heights count upwards, so the top row stands at 0.75 of the window and the third at
            // 0.25; mainFarmBtn is 1/6 across, livingChatBtn 5/6.
            const Vec2 wanted = corner + window * Vec2((column + 1) / 6.f, 0.75f - 0.25f * row);
            const Vec2 got = drive::findNodes(rows[row][column]).at(0)->get<Widget>()->bounds().centre();
            EXPECT_NEAR(got.x, wanted.x, 0.5f) << rows[row][column];
            EXPECT_NEAR(got.y, wanted.y, 0.5f) << rows[row][column];
        }
    }
}

// However many digits an amount has, it shows whole in its field and leaves the "+" beside it free.
TEST_F(MenuTest, TheStatusAmountsKeepToTheirFieldsAtAnySize) {
    const auto bounds = [](const char* path) { return drive::findNodes(path).at(0)->get<Widget>()->bounds(); };
    const std::int64_t amounts[] = {0, 1000, 99'999, 999'999'999, INT64_MAX};
    for (const std::int64_t amount : amounts) {
        user().money = amount;
        user().gold = amount;
        step(1);
        const Rect money = bounds("moneyNoChargeText");
        const Rect gold = bounds("moneyChargeText");
        const Rect plus = bounds("moneyShopBtn");
        // An amount that was not drawn would pass the width checks, so the text must have a
        // height, even for 0.
        EXPECT_GT(money.height, 0) << amount;
        EXPECT_LE(money.width, 110) << amount;
        EXPECT_LT(money.xMax(), gold.x) << amount;
        EXPECT_LT(gold.xMax(), plus.x) << amount;
        EXPECT_GT(gold.height, 0) << amount;
    }
}

// A legal document's window reaches the bottom of the screen, where the status panel would lie over it.
TEST_F(MenuTest, TheStatusPanelMakesWayForALegalDocument) {
    play(R"(tap menuBtn
            tap settingBtn
            tap userAgreementBtn
            expect no node moneyChargeText
            tap Agreement/endBtn
            expect node moneyChargeText
            expect tappable ShortMenuSetting/endBtn)");
}

TEST_F(MenuTest, ATimeButtonWithoutAManagerLeavesTheSceneTouchable) {
    // The manager goes before the menu is built, so that both the building and the tap have to do
    // without it.
    destroy(appManager().returnTimeManager);
    enter("Gacha");
    makeMenu();
    play("tap returnTimeBtn\nexpect tappable menuBtn");
    EXPECT_TRUE(touchChanges.empty());
}

TEST_F(MenuTest, TheFullRecoveryTimeCountsTheApInterval) {
    // From 45 to 50 AP takes 5 x 180 = 900 seconds, a quarter of an hour after noon.
    play(R"(tap apBtn
            expect text "05/14 12:15")");
}

TEST_F(MenuTest, TheCountOfAnItemThatRecoversNothingStaysAtOne) {
    // Five points are missing, but with an effect of 0 no count can fill them.
    game().m_appItem = {AppItem{.id = 1, .effect = 0}};
    menu->shortMenuApRecItemDetail->openFor(1, 5);
    play(R"(expect no node rightBtn
            expect text "使用 1")");
}

TEST_F(MenuTest, TheSupportPageGetsItsQueryEscapedAsOnePiece) {
    user().code = 12;
    user().name = "a&b";
    play("tap menuBtn\ntap settingBtn\ntap supportBtn");
    // The separators are escaped along with the values: "pid=12" becomes "pid%3D12", and the "&"
    // in the name turns into %26 like those between the fields.
    EXPECT_THAT(platform::recording().openedAddresses,
                ElementsAre(testing::ContainsRegex("pid%3[dD]12%26pname%3[dD]a%26b%26gamever%3[dD]137$")));
}

} // namespace
} // namespace grelo

/*
 * Drives the whole game through what can pop up on entering the farm: level-ups, notices,
 * achievements, friend requests and a divorce. Tests set flags or patch server answers, let the
 * farm show its windows, then press buttons by script and check which requests went out. Several
 * run the same show twice, since a flag that is not used up would open its window again. The last
 * two tests need no running game and check plain functions.
 */
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/farm/entry/check_farm_popup.h"
#include "game/friends/friend_apply.h"
#include "game/levels/field_level_show.h"
#include "game/shop/farm_sweepstakes_result.h"
#include "game/ui/app_manager.h"
#include "support/game_test.h"

namespace grelo {
namespace {

class EntryTest : public GameTest {
protected:
    // The log of sent requests is emptied last, so those made while entering the farm cannot
    // satisfy a test's expectations.
    void SetUp() override {
        launch();
        play("player farmer\ninclude common/farm.steps\nforget sent");
    }

    static MainFarmBase& farm() { return *MainFarmBase::current(); }
};

TEST_F(EntryTest, AQuestLevelUpPlaysOnceAndEndsInAReload) {
    play("server set status_points 3\nscene MainFarm\nwait sent user.mypage2\nwait idle");
    farm().checkPopup->m_levelUpFlg = true;
    EXPECT_TRUE(farm().checkPopup->setLevelUpShow());
    // Two taps on the strength button spend two of the three points, hence str=2 and int=0. The
    // confirmation is followed by a fresh user.mypage2.
    play(
        "tap LevelUpShow/endBtn\ntap strPtRBtn\ntap strPtRBtn\ntap StatusDivide/yesBtn\n"
        "expect sent user.up_status str=2 int=0\nexpect sent user.mypage2\nwait idle");
    // The first showing used up the flag, so there is nothing left to open.
    EXPECT_FALSE(farm().checkPopup->setLevelUpShow());
}

TEST_F(EntryTest, ALevelUpFromAnotherScreenShowsItsWindowOnce) {
    appManager().IsLevelupOutsideFarmScene = true;
    farm().reload();
    play("tap LevelUpShow/endBtn\ntap StatusDivide/endBtn\nexpect tappable FarmUpGUI/shop");
    EXPECT_FALSE(appManager().IsLevelupOutsideFarmScene);
}

TEST_F(EntryTest, AMarriageLevelUpTakesThePlaceOfTheGainsMessage) {
    farm().m_kExp = 5;
    // Only this level info makes the window replace the "+5" message. It is not set again for the
    // second round below, where the same gain of 5 appears as plain text.
    AppFunc::getGameData().m_klevelInfo = {.klevel = 11, .addFriendPow = 5};
    farm().playShows();
    play(
        "wait seconds 1\nexpect text MarriageLevelUpPop#296\nexpect no text +5\nshot marriage-level-up\n"
        "tap MarriageLevelUpPop/endBtn\nexpect sent user.mypage2\nwait idle");

    farm().m_kExp = 5;
    farm().playShows();
    play("expect text +5\nexpect sent user.mypage2");
}

TEST_F(EntryTest, NothingToShowDoesNotHoldTheQueue) {
    play(R"(server patch user.mypage2 {"notice":2,"quest":{"id":7,"status":1,"start_popup":0}})");
    play(R"(server patch notice.check_all {"notices":[]})");
    farm().reload();
    // An expected request is taken off the log, so "expect sent" followed by "expect not sent"
    // means exactly one user.mypage2.
    play(
        "wait sent notice.check_all\nwait idle\nexpect tappable FarmUpGUI/shop\n"
        "expect sent user.mypage2\nexpect not sent user.mypage2");
}

TEST_F(EntryTest, EachUnannouncedAchievementIsAnnouncedOnceInListOrder) {
    play("wait idle");
    // Status 2 means already announced, so the first entry is skipped. The second goes out as
    // no=1, then the third as no=0.
    farm().machicomList = {{MachicomKind::CircleJoin, 2}, {MachicomKind::LevelJoin, 1}, {MachicomKind::CircleJoin, 1}};
    farm().checkPopup->start(farm().checkPopup->checkMyPagePopup());
    // The opening "expect not sent" fixes the order: it fails if no=0 goes out ahead of no=1.
    play(
        "expect not sent machicom.achieve no=0\nexpect sent machicom.achieve no=1\n"
        "expect sent machicom.achieve no=0\nwait idle\nexpect not sent machicom.achieve");
    for (const MachicomInfo& achievement : farm().machicomList) EXPECT_EQ(achievement.status, 2);

    farm().reload();
    play("wait sent user.mypage2\nwait idle");
    EXPECT_TRUE(farm().machicomList.empty());
}

TEST_F(EntryTest, AFriendRequestIsSentOnceAndGivesTheFarmBack) {
    // The parameter is auto because SetInfo takes either one user id or a list of them, and each
    // form sends its own request.
    const auto ask = [this](auto target) {
        farm().cover();
        farm().friendApply->SetInfo(target);
        farm().friendApply->open();
        play("wait seconds 2\nshot friend-request\ntap FriendApply/yesBtn");
    };
    ask(68);
    play("expect sent friend.request tuid=68\nexpect text FriendApply#558\nexpect tappable FarmUpGUI/shop");
    // Asking 68 again ends in an error window, and closing that must also make the farm tappable
    // again.
    ask(68);
    play("expect text FriendApply#621\ntap ErrorWnd/btn\nexpect tappable FarmUpGUI/shop");
    ask(std::vector{67, 68, 69});
    play("expect sent friend.request_multiple applicationList=67,68,69\nexpect text FriendApply#557");
    EXPECT_TRUE(farm().isTouchEnabled());
}

TEST_F(EntryTest, AnUnansweredDivorceTakesEffectAndPaysOnConfirmation) {
    // 260000 seconds are a little more than three days (259200).
    play("player married\nserver set divorce received\nclock +260000\ninclude common/farm.steps");
    const std::int64_t before = AppFunc::getUserData().m_user.money;
    const int compensation = AppFunc::getUserData().m_divorce.compensation;
    play("tap DivorceEnacted/yesBtn\nwait scene Friend");
    // Without this, a compensation of zero would let the money check pass with nothing paid.
    EXPECT_GT(compensation, 0);
    EXPECT_EQ(AppFunc::getUserData().m_user.money, before + compensation);
    EXPECT_EQ(AppFunc::getUserData().m_user.coupleIdx, -1);
}

TEST(FieldLevelShowTest, LevelsBeyondTheTableFlyToItsLastTarget) {
    // Level 30 gets the target of 29, and 99 on a resort that of 17: levels past the end are held
    // at the last entry.
    EXPECT_EQ(FieldLevelShow::cameraTarget(FarmType::Single, 30), FieldLevelShow::cameraTarget(FarmType::Single, 29));
    EXPECT_EQ(FieldLevelShow::cameraTarget(FarmType::Resort, 99), FieldLevelShow::cameraTarget(FarmType::Resort, 17));
}

TEST(SweepstakesResultTest, AnItemKeepsTheOutcomeOfItsFirstResult) {
    // Item 1 comes twice, so its counts add up to 2 + 3 = 5 and its outcome stays the 0 of its
    // first result. Item 2 is listed ahead of it although it came later.
    const auto rows = foldResults({{.won = 0, .item_id = 1, .total_item_num = 2},
                                   {.won = 1, .item_id = 2, .total_item_num = 1},
                                   {.won = 1, .item_id = 1, .total_item_num = 3}});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].item_id, 2);
    EXPECT_EQ(rows[1].total_num, 5);
    EXPECT_EQ(rows[1].isWon, 0);
}

} // namespace
} // namespace grelo

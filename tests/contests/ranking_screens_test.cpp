/*
 * Checks the ranking scene from the wording of periods and prize tiers to the list, prize and rule
 * screens and the ways out of them. SetUp leaves the list loaded and idle, so tests that need
 * another reply patch the server first and then enter the scene or a screen again. The selection
 * in AppGameData (family, id and kind) is the state that the tests and the screens share.
 */
#include "game/contests/ranking/ranking_catalogue.h"
#include "game/contests/ranking/ranking_list.h"
#include "game/contests/ranking/ranking_prize.h"
#include "game/contests/ranking/ranking_scene.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/records/friends.h"
#include "game/ui/destinations.h"
#include "game/ui/scene_switch.h"
#include "support/game_test.h"

namespace grelo {
namespace {

class RankingScreens : public GameTest {
protected:
    // Waiting for the list to be sent and for idle lets a test read the catalogue or tap a banner
    // straight away.
    void SetUp() override {
        launch();
        play("player farmer\ninclude common/farm.steps");
        goToRankings();
        play("wait scene Ranking\nwait sent ranking.list\nwait idle");
    }

    /// What the standings' buttons do.
    static void openFromStandings(RankingRSKind family, int id, RankingKind screen) {
        // Family and id go in before the switch, because the new screen asks for them: Regular 11
        // is sent as rid=11, Special 111 as sid=111.
        AppGameData& game = AppFunc::getGameData();
        game.m_rankingRSKind = family;
        game.m_rankingId = id;
        RankingScene::current()->switchTo(screen);
    }
};

TEST_F(RankingScreens, PeriodsAndTiersAreWordedByTheirFamily) {
    // Without an end the ranking is long over.
    EXPECT_TRUE(hasEnded(""));
    EXPECT_FALSE(hasEnded("2025-05-14 12:30:00"));
    // The year and the seconds are dropped. The same end gives no line for the Regular ranking
    // below, whose last argument is 0.
    EXPECT_EQ(periodText(RankingRSKind::Special, "2025-05-20 23:59:59", "", 0, -1), "到05/20 23:59為止");
    EXPECT_EQ(periodText(RankingRSKind::Regular, "2025-05-20 23:59:59", "", 0, 0), "");
    EXPECT_EQ(periodText(RankingRSKind::Regular, "2025-05-01 23:59:59", "", 2, 7), "");
    EXPECT_EQ(periodText(RankingRSKind::Super, "", "2025-05-03 09:05:00", 2, -1), "05/03 09:05公布結果");
    EXPECT_EQ(periodText(RankingRSKind::Super, "", "", 1, -1), "已截止，結果統計中");
    EXPECT_EQ(periodText(RankingRSKind::Mascot, "", "", 1, -1), "選拔已截止，結果統計中");

    // A tier starts one place after `previous`, the last place of the tier before it, or 0 for the
    // first. With previous 3 and rank 10 it reads 第4～10名; with previous 1 and rank 2 start and end
    // meet, so one place is named.
    const struct {
        int index, rank, previous;
        const char* text;
    } tiers[] = {
        {0, 1, 0, "第1名"}, {1, 2, 1, "第2名"}, {1, 3, 1, "第2～3名"}, {2, 10, 3, "第4～10名"}, {0, 5, 0, "第1～5名"}};
    for (const auto& tier : tiers) EXPECT_EQ(prizeTierText(tier.index, tier.rank, tier.previous), tier.text);
}

TEST_F(RankingScreens, TheGridCountsSuperThenSpecialThenRegularRankings) {
    const RankingCatalogue& shown =
        RankingScene::current()->page(RankingKind::List)->node().get<RankingList>()->catalogue();
    // The indices below rest on these counts: the Super ranking takes 0, the four Special ones 1
    // to 4, and the Regular ones start at 5. So 113 at index 3 is the third Special ranking and 12
    // at index 6 the second Regular one.
    ASSERT_EQ(shown.rankSuperInfoList.size(), 1U);
    ASSERT_EQ(shown.rankSpecialInfoList.size(), 4U);
    EXPECT_EQ(gridIndexOf(shown, RankingRSKind::Super, 211), 0);
    EXPECT_EQ(gridIndexOf(shown, RankingRSKind::Special, 113), 3);
    EXPECT_EQ(gridIndexOf(shown, RankingRSKind::Regular, 12), 6);
    // Mascot rankings have no place in the grid and give -1, as an unknown id does, though
    // banner() still finds them.
    EXPECT_EQ(gridIndexOf(shown, RankingRSKind::Mascot, 311), -1);
    EXPECT_EQ(gridIndexOf(shown, RankingRSKind::Regular, 99), -1);
    ASSERT_TRUE(shown.banner(RankingRSKind::Mascot, 311));
    EXPECT_EQ(shown.banner(RankingRSKind::Mascot, 311)->imagePath, "ranking/mascot.png");
    // An id counts within its own family only.
    EXPECT_FALSE(shown.banner(RankingRSKind::Special, 311));
}

TEST_F(RankingScreens, ABannerBadgesAWaitingPrizeOrAContestNotEntered) {
    // Without a Super ranking the Special one moves up to cell0 and the Regular one to cell1. The
    // scene is entered again because the list from SetUp is already on screen.
    play(
        R"(server patch ranking.list {"mascot":null,"super":null,"special":[{"id":111,"kind":0,"status":0,"image_path":"ranking/dress_contest.png","entried":false}],"regular":[{"id":11,"interval":7,"image_path":"ranking/harvest_week.png","reward":"true","entried":true}]}
            scene Ranking
            wait scene Ranking
            wait idle
            expect node RankingList/cell0/listNotEntried
            expect no node RankingList/cell0/listEnd
            expect node RankingList/cell1/listEnd
            expect no node RankingList/cell1/listNotEntried
            expect no node RankingList/mascot0
            wait seconds 1
            shot ranking-list-badges)");
}

TEST_F(RankingScreens, ADragThatEndsOnASuperBannerOpensNothing) {
    // The drag begins on the banner itself, so it must not be taken for a tap when it ends.
    play(R"(forget sent
            drag RankingList/cell0/listBase by 0 -60 12
            wait idle
            expect no node ErrorWnd
            expect node RankingList/cell0)");
}

TEST_F(RankingScreens, ThePrizeTiersStandBesideTheirItems) {
    // The screen fetches the list again before the prizes, and the steps wait for the two commands
    // in that order.
    openFromStandings(RankingRSKind::Regular, 11, RankingKind::Prize);
    play(R"(wait sent ranking.list
            wait sent ranking.reward rid=11
            wait idle
            expect text 獎品一覽
            expect text 第1名
            expect text 第2～3名
            expect no node RankingList/cell0
            wait seconds 1
            shot ranking-prizes)");
}

TEST_F(RankingScreens, TheRulesGiveNamePeriodAndText) {
    openFromStandings(RankingRSKind::Special, 111, RankingKind::Rule);
    play(R"(wait sent ranking.rule sid=111
            wait idle
            expect text 【夏日浴衣穿搭賽】
            expect text 2025/05/11 00:00～2025/05/28 23:59
            expect node RankingRule/limitTime
            expect text 夏日浴衣
            wait seconds 1
            shot ranking-rules)");

    // A standing ranking without periods has no period line.
    openFromStandings(RankingRSKind::Regular, 14, RankingKind::Rule);
    // This ranking's id goes out as rid, being a Regular one.
    play("wait sent ranking.rule rid=14\nwait idle\nexpect text 農場等級\nexpect no node RankingRule/limitTime");

    // Nor one that the catalogue has lost since, rather than a period of zeros.
    play(R"(server patch ranking.list {"special":null})");
    // The patch has to come first, as the screen reads the list anew. The text 夏日浴衣 is still
    // expected, so the rules do not depend on the list's entry.
    openFromStandings(RankingRSKind::Special, 111, RankingKind::Rule);
    play("wait sent ranking.rule sid=111\nwait idle\nexpect text 夏日浴衣\nexpect no node RankingRule/limitTime");
}

TEST_F(RankingScreens, ARefusedCommandReloadsTheSceneOnTheListAndNothingMoreIsSent) {
    // The refusal is set before the screen opens, since opening it sends the command.
    play("server refuse ranking.rule 1");
    openFromStandings(RankingRSKind::Special, 111, RankingKind::Rule);
    // Forgetting what was sent before the tap makes the checks cover the reload alone. The wait
    // uses up the one ranking.list that the reload sends, so the later check would catch a second.
    play(R"(wait text 找不到這個排行榜
            forget sent
            tap ErrorWnd/btn
            wait scene Ranking
            wait sent ranking.list
            wait idle
            expect not sent ranking.rule
            expect not sent ranking.list
            expect node RankingList/cell0)");
    // Were the kind still Rule, the reloaded scene would ask for the refused rules again.
    EXPECT_EQ(AppFunc::getGameData().m_rankingKind, RankingKind::List);
}

TEST_F(RankingScreens, ARefusedListLeadsHome) {
    // SetUp has already had its list, so the scene is entered a second time to meet the refusal.
    play("server refuse ranking.list 3");
    goToRankings();
    play(R"(wait text 無法取得排行榜
            tap ErrorWnd/btn
            wait scene myHome)");
}

// A profile opened from the standings leaves that user selected; the ways out lead to the player's own places.
TEST_F(RankingScreens, TheListsWaysOutLeadToThePlayersOwnFarmAndGifts) {
    for (const auto& [button, scene] : {std::pair{"farmBtn", "MainFarm"}, std::pair{"giftBtn", "myHome"}}) {
        SCOPED_TRACE(button);
        // Set in each round, because leaving by the first button puts the player's own id back.
        AppFunc::getGameData().m_selectUserId = 41;
        goToRankings();
        play(std::string("wait scene Ranking\nwait idle\ntap RankingList/") + button + "\nwait scene " + scene);
        EXPECT_EQ(AppFunc::getGameData().m_selectUserId, AppFunc::getUserData().m_user.id);
    }
}

TEST_F(RankingScreens, ASelectionWithoutAScreenLeavesOnlyTheMenu) {
    // The kind is set by hand and the scene changed directly, so that it starts on a kind with no
    // screen of its own.
    AppFunc::getGameData().m_rankingKind = RankingKind::Receipt;
    CommonFunc::changeScene("Ranking");
    // Clears the ranking.list sent during SetUp, which would otherwise fail the last check.
    play(R"(forget sent
            wait scene Ranking
            wait idle
            expect tappable menuBtn
            expect no node RankingList/cell0
            expect not sent ranking.list)");
}

TEST_F(RankingScreens, TheCardOfAUserMetHereOpensOverTheScreenAndLeavesItAsItWas) {
    FriendUser user;
    user.user_id = 41;
    // The id is all that is filled in; the card asks the server for the contact with tuid=41.
    RankingScene::current()->openCard(user);
    // That the banner can be tapped at the end shows that the closed card leaves nothing lying
    // over the list.
    play(R"(wait sent user.get_contact tuid=41
            wait idle
            wait seconds 1
            shot ranking-card
            tap FriendUserPopup/CloseButton(GUI2DSprite)
            wait no node FriendUserPopup/CloseButton(GUI2DSprite)
            wait idle
            expect tappable RankingList/cell0/listBase)");
}

} // namespace
} // namespace grelo

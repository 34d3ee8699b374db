/*
 * Plays through yells on visited farms in a launched game: the button, the heart, the messages,
 * the confirm window and its result, with scripts acting as both the player and the server. The
 * count of new yells is checked through its function and must survive a restart. The last test
 * needs no farm and spawns the vote windows itself, for a single entrant and for a couple.
 */
#include "game/contests/contest_config.h"
#include "game/contests/farm_yell_confirm.h"
#include "game/contests/ranking_vote_confirm.h"
#include "game/core/jump.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_user_data.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/windows/mini_message_window.h"
#include "support/game_test.h"

namespace grelo {
namespace {

class YellTest : public GameTest {
protected:
    void SetUp() override {
        launch();
        play("player farmer\ninclude common/farm.steps");
    }

    // Going to a farm takes time, so the waits hold the test until yellBtn can be tapped. Code
    // that reads MainFarmBase::current() relies on this.
    void visit(FarmType kind, int owner) {
        goToFarm(kind, owner);
        play("wait no node FarmLeftGUI\nwait tappable yellBtn\nwait idle");
    }

    // Works only while a farm with a yellHeart node is open, as the result of find is used
    // unchecked.
    static bool heartHops() { return world().find("yellHeart")->get<Jump>()->jumpNow(); }

    static ZazazoEntryUserInfo entrant(int id, const char* name, SexEnum sex) {
        ZazazoEntryUserInfo user;
        user.userId = id;
        user.name = name;
        user.sex = sex;
        return user;
    }
};

// Each call returns the total minus the one stored for that contest, then stores the new total. A
// contest not seen before counts from 0.
TEST_F(YellTest, NewYellsAreCountedFromTheLastVisitToEachContest) {
    EXPECT_EQ(takeNewYells(7, 12), 12);
    EXPECT_EQ(takeNewYells(8, 3), 3);
    play("restart");
    // The 12 was stored before the restart, so nothing is new. A total that falls to 10 gives -2
    // and is stored as well, which is why 11 then gives 1 and not -1.
    EXPECT_EQ(takeNewYells(7, 12), 0);
    EXPECT_EQ(takeNewYells(7, 10), -2);
    EXPECT_EQ(takeNewYells(7, 11), 1);

    play("file ranking <broken");
    // An unreadable file counts as empty: contest 8 had 3 stored, but the answer is 4 - 0 = 4.
    EXPECT_EQ(takeNewYells(8, 4), 4);
}

TEST_F(YellTest, TheHeartHopsOnlyForAYellOnTheSameFarm) {
    visit(FarmType::Friend, 77);
    EXPECT_FALSE(heartHops());
    // The bonus's node is hidden until a reward comes, and again once it has played.
    play("expect no node ContestVoteEffect");
    // The request must name the farm's owner, 77, as its target. The few frames give the heart
    // time to start.
    play("tap yellBtn\nexpect sent contest.vote id=1 tid=77\nexpect text \"投票券 9張\"\nwait frames 3");
    EXPECT_TRUE(heartHops());
    play(R"(expect node ContestVoteEffect/yellEffect
            expect no node yellEffect
            expect no node ContestVoteEffect
            wait idle)");

    MainFarmBase& farm = *MainFarmBase::current();
    // Changing the owner from 77 to 42 stands in for another farm. The GUI is then refreshed, and
    // the heart must rest although the contest record has changed too.
    farm.farmOwnerList[0].userId = 42;
    farm.farmContestInfo.ticket = 5;
    farm.farmContestInfo.score = 123456789;
    farm.SetGUIActive(true);
    EXPECT_FALSE(heartHops());
    // The shown score stops at 9999999, while the record holds 123456789.
    play("expect text 9999999");
}

TEST_F(YellTest, AYellThatRaisesTheLevelEndsTheMessageOfTheOneBefore) {
    visit(FarmType::Friend, 77);
    // The second tap comes after the first yell's message has appeared, and with one point to go
    // it raises the level. That puts the old message and the level-up in each other's way.
    play("tap yellBtn\nwait text 戀愛經驗值\nwait tappable yellBtn\nserver set kexp_to_go 1\ntap yellBtn");
    play("wait node MarriageLevelUpPop/endBtn");
    EXPECT_FALSE(appManager().miniMesWnd->node().activeSelf()) << "it would stand over the level-up";
    play("tap MarriageLevelUpPop/endBtn\nwait tappable yellLockBtn");
}

TEST_F(YellTest, AConfirmedYellShowsItsResultAndThenReloads) {
    // Both kinds of farm take the same path and differ only in the name of the result window.
    for (const auto& [kind, window] :
         {std::pair{FarmType::Friend, "FarmYellResult"}, {FarmType::Couple, "FarmYellResultCouple"}}) {
        visit(kind, 43);
        MainFarmBase& farm = *MainFarmBase::current();
        farm.cover();
        farm.farmYellConfirm->open();
        farm.farmYellConfirm->setInfo(10);
        // The vote's reply is made to carry two prizes, so the result window is measured with its
        // reward filled in.
        play(
            R"(server patch contest.vote {"reward":[{"item_kind":4,"item_id":0,"item_num":50},{"item_kind":10,"item_id":1,"item_num":2}]})");
        play(formatText(R"(wait seconds 1
                           shot yell-confirm
                           tap FarmYellConfirm/yesBtn
                           expect text 剩下的投票券：9張
                           expect text 有空再來
                           wait seconds 3
                           shot {0})",
                        window));
        // The balloon may touch the faces with its tail; nothing else may meet.
        const std::string_view pieces[] = {"explain1", "explain2", "explain3", "explain4",
                                           "serifBG",  "noBtn",    "faceBG"};
        const auto boundsOf = [&](std::string_view piece) {
            return world().find(window)->FindDeep(piece)->get<Widget>()->bounds();
        };
        // Starting j behind i compares each pair once and never a piece with itself.
        for (std::size_t i = 0; i < std::size(pieces); ++i) {
            const Rect box = boundsOf(pieces[i]);
            for (std::size_t j = i + 1; j < std::size(pieces); ++j) {
                // Testing one order is enough, because serifBG stands before faceBG in the list.
                // If the list is reordered, this condition has to follow.
                if (pieces[i] == "serifBG" && pieces[j] == "faceBG") continue;
                const Rect other = boundsOf(pieces[j]);
                EXPECT_FALSE(box.overlaps(other)) << window << ": " << pieces[i] << " meets " << pieces[j];
            }
        }
        // Visiting the farm may have sent the same command already. Forgetting what was sent makes
        // sure that the status request comes from closing the result.
        play(formatText(R"(forget sent
                           tap {0}/noBtn
                           expect sent farm.get_status2
                           wait tappable yellBtn)",
                        window));
    }
}

TEST_F(YellTest, TheEntrantCardsVoteForTheirEntrantUnlessThePlayerIsABeginner) {
    // The callback writes here by reference, so 0 would mean that no vote was cast.
    int votedFor = 0;
    const auto vote = [&](int target) { votedFor = target; };
    auto& single = world().scene().spawn<RankingVoteConfirm>("single", ZazazoEntryUnitKind::Single, vote);
    single.open();
    single.setInfo(entrant(77, "小滿", SexEnum::Woman), 4);
    // Voting does not close this window by itself; noBtn does.
    play("wait seconds 1\nshot vote-confirm\ntap single/yesBtn\ntap single/noBtn\nwait no node single");
    EXPECT_EQ(votedFor, 77);

    // At level 9 the player still counts as a beginner, so the couple's window must offer no
    // yesBtn and can only be closed.
    AppFunc::getUserData().m_user.level = 9;
    auto& couple = world().scene().spawn<RankingVoteConfirm>("pair", ZazazoEntryUnitKind::Couple, vote);
    couple.open();
    // A couple's two entrants go in the list at the end, and the place of the single entrant stays
    // empty.
    couple.setInfo({}, 4, {entrant(43, "大樹", SexEnum::Man), entrant(44, "小花", SexEnum::Woman)});
    play(R"(wait seconds 1
            shot vote-confirm-couple
            expect no node pair/yesBtn
            tap pair/noBtn
            wait no node pair)");
}

} // namespace
} // namespace grelo

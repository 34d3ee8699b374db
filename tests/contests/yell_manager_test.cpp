/*
 * Drives the one shared RankingYellManager and its pop-ups in a launched game: when pop-ups are
 * made and dropped, and how replies change interiorContestInfo. That record is the state the tests
 * share with the manager, so they reset or overwrite it before relying on it. Setup and a change
 * of scene forget the contest's id, while the ticket count outlives the scene. The serious yell's
 * request fields and its price list are checked on their own.
 */
#include "engine/scene/world.h"
#include "game/contests/contest_vote_effect.h"
#include "game/contests/yells/interior_yell_confirm.h"
#include "game/contests/yells/ranking_yell_manager.h"
#include "game/contests/yells/serious_yell_selection.h"
#include "game/contests/yells/yell_ticket_recover.h"
#include "game/couple/marriage_level_up_pop.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/net/command.h"
#include "support/game_test.h"

namespace grelo {
namespace {

// Starts the game and brings the farmer onto the farm before each test, since the pop-ups need a
// running scene to hang on.
class YellManagerTest : public GameTest {
protected:
    void SetUp() override {
        launch();
        play("player farmer\ninclude common/farm.steps");
    }

    // The same object is returned on each call, so whatever one step leaves in it is still there
    // for the next.
    static RankingYellManager& manager() { return RankingYellManager::instance(); }
};

TEST_F(YellManagerTest, ASceneKeepsItsPopupsUntilItEndsAndTheRecordOutlivesIt) {
    RankingYellManager& yells = manager();
    // Clears whatever entering the farm has set up, so that the Setup below starts from nothing.
    // An id of -1 means that no contest is known.
    yells.Destroy();
    EXPECT_EQ(yells.interiorContestInfo.contestId, -1);

    Node& host = world().scene().addChild("Host");
    yells.Setup(host);
    // Copies of the handles, kept to tell later whether the manager still points at the same
    // pop-ups.
    const Handle<InteriorYellConfirm> confirm = yells.interiorYellConfirm;
    const Handle<YellTicketRecover> recover = yells.interiorYellRecover;
    const Handle<MarriageLevelUpPop> levelUp = yells.marriageLevelUpPop;
    ASSERT_TRUE(confirm && recover && levelUp && yells.interiorYellResult && yells.contestVoteEffect);
    yells.interiorContestInfo = InteriorContestInfo{{.contestId = 301, .ticket = 3, .limit = 2}};
    // A second Setup in the same scene must reuse the pop-ups instead of stacking a second set,
    // yet it still forgets contest 301.
    yells.Setup(host);
    EXPECT_EQ(yells.interiorYellConfirm, confirm);
    EXPECT_EQ(yells.interiorYellRecover, recover);
    EXPECT_EQ(yells.marriageLevelUpPop, levelUp);
    EXPECT_EQ(yells.interiorContestInfo.contestId, -1);

    // The scene ends: its pop-ups go, the tickets stay, and no contest is known until a reply tells of one.
    yells.interiorContestInfo.contestId = 301;
    play("scene Friend\nwait scene Friend\nwait idle");
    // A handle does not keep its pop-up alive; it turns false once the object is gone.
    EXPECT_FALSE(confirm);
    EXPECT_EQ(yells.interiorContestInfo.contestId, -1);
    EXPECT_EQ(yells.interiorContestInfo.ticket, 3);
    ASSERT_TRUE(yells.interiorYellRecover);
    // The manager has a recover pop-up again, and it is a new one: a handle taken before the
    // change of scene must not be used after it.
    EXPECT_NE(yells.interiorYellRecover, recover);
}

TEST_F(YellManagerTest, AVoteReplyCountsTheLimitOnlyForAPlainYellAndNeverFromANegativeScore) {
    RankingYellManager& yells = manager();
    yells.interiorContestInfo = InteriorContestInfo{{.contestId = 301, .ticket = 3, .score = -4, .limit = 1}};
    // The flag marks a plain yell. The score of -4 counts as 0 before the point is added, giving 1
    // and not -3. The limit goes up by one from 1 to 2, and the 9 in the reply is ignored.
    yells.takeVote(Json::parse(R"({"ticket": 2, "score": 1, "limit": 9})"), true);
    EXPECT_EQ(yells.interiorContestInfo.ticket, 2);
    EXPECT_EQ(yells.interiorContestInfo.score, 1);
    EXPECT_EQ(yells.interiorContestInfo.limit, 2);
    // For a yell that is not plain the limit is left as it is, while the score still grows by 50
    // to 51. No ticket is sent, so the 2 stays.
    yells.takeVote(Json::parse(R"({"score": 50, "limit": 2})"), false);
    EXPECT_EQ(yells.interiorContestInfo.ticket, 2);
    EXPECT_EQ(yells.interiorContestInfo.score, 51);
    EXPECT_EQ(yells.interiorContestInfo.limit, 2);

    yells.readContest(Json::parse(R"({"serious_yell_info": {"score": 10, "price": 5}})"));
    // A reply without a contest clears the id, even when it brings an offer.
    EXPECT_EQ(yells.interiorContestInfo.contestId, -1);
    yells.readContest(Json::parse(R"({"contest": {"id": 301, "ticket": 4, "ticket_price": 3, "score": 7}})"));
    EXPECT_EQ(yells.interiorContestInfo.contestId, 301);
    // The reply names no day_ticket, so 10 is what stands without one.
    EXPECT_EQ(yells.interiorContestInfo.day_ticket, 10);
    // The offer with price 5 came with the reply before. This one has none, so the old price must
    // not survive.
    EXPECT_EQ(yells.interiorContestInfo.seriousYellInfo.price, 0);
}

// The first two arguments become id and tid, and the row's id goes out as cost_id, with 0 sent
// like any other. The serious and num fields are added only when score and price are both above 0,
// as the last two cases show. The lists are compared in order, so the order of the fields counts
// too.
TEST_F(YellManagerTest, ASeriousYellNamesItsRowByItsPlaceAndSendsThePointsOnlyWhenPaid) {
    struct Case {
        SeriousYellInfo info;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {{.score = 50, .price = 20, .id = 1}, {"id=7", "tid=41", "cost_id=1", "serious=1", "num=50"}},
        {{.score = 10, .price = 5, .id = 0}, {"id=7", "tid=41", "cost_id=0", "serious=1", "num=10"}},
        {{.score = 0, .price = 5, .id = 2}, {"id=7", "tid=41", "cost_id=2"}},
        {{.score = 10, .price = 0, .id = 3}, {"id=7", "tid=41", "cost_id=3"}},
    };
    for (const Case& each : cases) {
        std::vector<std::string> sent;
        for (const CommandField& field : SeriousYellSelection::voteFields(7, 41, each.info))
            sent.push_back(field.name + "=" + field.value.text);
        EXPECT_EQ(sent, each.fields);
    }
}

// The rows' pictures stop at six; a seventh price row is left out rather than drawn from beyond them.
TEST_F(YellManagerTest, TheSeriousPriceListShowsAtMostSixRows) {
    std::vector<RankingCost>& costs = AppFunc::getGameData().m_rankingCost;
    costs.clear();
    // Seven rows with scores 10 to 70. The sixth, at index 5, has 60 and is the last to be shown;
    // the 70 has to be left out. The table is filled before the pop-up is spawned, so the list is
    // built from these rows.
    for (int i = 0; i < 7; ++i) costs.push_back({.id = 10 + i, .score = 10 * (i + 1), .cost = i + 1});
    Handle<SeriousYellSelection> selection = SeriousYellSelection::spawn(world().scene().addChild("Popups"));
    selection->open();
    play("wait tappable SeriousYellSelection/yesBtn5\nexpect no node SeriousYellSelection/yesBtn6\nexpect text 60");
    play("expect no node SeriousYellSelection/explain6");
}

TEST_F(YellManagerTest, ATicketIsBoughtWithExactlyThePriceAndAReplyWithoutACountKeepsTheOldOne) {
    play("server set contest_tickets 0\nscene Friend\nwait scene Friend\nwait idle");
    RankingYellManager& yells = manager();
    yells.interiorContestInfo = InteriorContestInfo{{.contestId = 301, .ticket = 0, .ticketPrice = 3, .limit = 2}};
    bool closed = false;
    // The host's action only sets a flag, captured by reference, which shows whether the pop-up
    // ran it on closing.
    const auto open = [&] { yells.showRecover([&closed] { closed = true; }); };

    // One short of the price of 3: the tap brings up a message and no request goes out. The pop-up
    // stays open, which is why the next tap needs no call to open.
    AppFunc::getUserData().m_user.gold = 2;
    open();
    play("tap InteriorYellRecover/yesBtn\nwait text InteriorYellRecover#283\nexpect not sent contest.buy_ticket");

    AppFunc::getUserData().m_user.gold = 3;
    // Exactly the price is enough. The null ticket stands for a reply without a count.
    play("server set hold gold 3\nserver patch contest.buy_ticket {\"ticket\":null}\ntap InteriorYellRecover/yesBtn");
    play(
        "wait sent contest.buy_ticket id=301\nwait text InteriorYellRecover#439\nwait no node InteriorYellRecover/GUI");
    EXPECT_TRUE(closed);
    EXPECT_EQ(yells.interiorContestInfo.ticket, 0);
    // A purchase sets the limit back from 2 to 0, even though the ticket count could not be
    // updated.
    EXPECT_EQ(yells.interiorContestInfo.limit, 0);

    // A refusal closes it without the host's action.
    closed = false;
    // The purchase has cleared the limit and spent the gold, so both are set again. Otherwise the
    // check that a refusal leaves the limit alone would prove nothing.
    yells.interiorContestInfo.limit = 2;
    AppFunc::getUserData().m_user.gold = 3;
    open();
    play("server refuse contest.buy_ticket 3\ntap InteriorYellRecover/yesBtn\nwait text InteriorYellRecover#475");
    play("tap ErrorWnd/btn\nwait no node InteriorYellRecover/GUI");
    EXPECT_FALSE(closed);
    EXPECT_EQ(yells.interiorContestInfo.limit, 2);
}

} // namespace
} // namespace grelo

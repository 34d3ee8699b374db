/*
 * Feeds hand-written JSON replies to StandingsReply::read and checks what the screen would derive
 * from them: the window text, the rows, the period line and which of result, vote and reward are
 * offered. A reply object keeps state between reads, so the order of reads matters where one
 * object is read more than once. RankingResult's texts are checked straight from their arguments.
 * The last test instead launches the game, walks to the result screen by script and compares where
 * widgets lie.
 */
#include "drive/inspect.h"
#include "engine/base/fault.h"
#include "engine/gfx/pictures.h"
#include "engine/host/screen_fit.h"
#include "engine/io/json.h"
#include "game/contests/ranking/ranking_screen.h"
#include "game/contests/standings/ranking_result.h"
#include "game/contests/standings/standings_rules.h"
#include "game/core/text.h"
#include "game/data/master/item_texts.h"
#include "game/ui/widgets/line_breaking.h"
#include "game/ui/widgets/widget.h"
#include "support/game_test.h"

namespace grelo {
namespace {

class StandingsTest : public GameTest {
protected:
    void SetUp() override { launchEmpty(); }

    // Reads into a fresh StandingsReply, so nothing carries over from an earlier call. A test that
    // is about carrying over must call read again on the object it got from here.
    static StandingsReply reply(const char* json, RankingRSKind family = RankingRSKind::Regular,
                                RankingRankTabKind tab = RankingRankTabKind::Own) {
        StandingsReply read;
        read.read(Json::parse(json), family, tab);
        return read;
    }
};

TEST_F(StandingsTest, TheWindowTextFollowsTheErrorTheTabAndTheRows) {
    using enum RankingRankTabKind;
    struct Case {
        const char* json;
        RankingRankTabKind tab;
        const char* key; ///< empty for no text
    };
    // The error is judged together with the tab and the unit: 2 speaks on Own but not on High, and
    // 3 on Own speaks with unit 1 but not with unit 0. With error 0 an empty result has its own
    // text, 824 for unit 1 and 818 without a header. A single row is enough to silence it.
    const Case cases[] = {
        {R"({"error": 2})", Own, "RankingRank#794"},
        {R"({"error": 2})", High, ""},
        {R"({"error": 1})", Circle, "RankingRank#788"},
        {R"({"ranking": {"unit": 1}, "error": 3})", Own, "RankingRank#804"},
        {R"({"ranking": {"unit": 0}, "error": 3})", Own, ""},
        {R"({"ranking": {"unit": 1}, "error": 0, "result": []})", High, "RankingRank#824"},
        {R"({"error": 0, "result": []})", High, "RankingRank#818"},
        {R"({"result": [{"rank": 1, "score": 5, "name": "a", "user_id": 3}]})", High, ""},
    };
    // The texts break their own lines and are drawn whole in the middle of the window.
    const float window = RankingFrame{}.window.x * designSize.x;
    for (const Case& c : cases) {
        const std::string expected = *c.key ? T::_(c.key) : "";
        EXPECT_EQ(reply(c.json, RankingRSKind::Regular, c.tab).windowText(), expected) << c.json;
        // The frame's window is a share of the design size, hence the multiplication above. At
        // size 56 a text must stay under nine tenths of that width, so a longer translation fails
        // here before it touches the border.
        EXPECT_LT(CommonFunc::getFontBoundSize(expected, 56).x, 0.9f * window) << c.key;
    }
}

TEST_F(StandingsTest, AReplyWithoutErrorRewardOrHeaderKeepsThePreviousOnes) {
    // The reward comes as the string "true", which must count as a flag just as the plain false
    // further down does.
    StandingsReply shown = reply(R"({"ranking": {"unit": 1, "status": 2}, "error": 2, "reward": "true",
        "result": [{"rank": 1, "score": 5, "name_0": "a", "name_1": "b", "user_id_0": 3, "user_id_1": 4}]})");
    EXPECT_EQ(shown.errorCode, 2);
    EXPECT_TRUE(shown.rewardFlag);
    // A null error counts as no error sent, so the 2 stays. The tab, however, is the one given to
    // this read: High replaces Own, which is why the same error 2 now yields no text.
    shown.read(Json::parse(R"({"result": [], "error": null})"), RankingRSKind::Regular, RankingRankTabKind::High);
    EXPECT_EQ(shown.errorCode, 2);
    EXPECT_TRUE(shown.rewardFlag);
    EXPECT_EQ(shown.regular.unit, 1);
    EXPECT_TRUE(shown.couples.empty()) << "rows are always this reply's";
    EXPECT_EQ(shown.windowText(), "") << "error 2 on the High tab, kept from the first reply";
    shown.read(Json::parse(R"({"error": 0, "reward": false})"), RankingRSKind::Regular, RankingRankTabKind::High);
    EXPECT_EQ(shown.errorCode, 0);
    EXPECT_FALSE(shown.rewardFlag);
    EXPECT_THROW(reply(R"({"reward": 1})"), Fault) << "a flag is true or false";
}

// In a couple row the fields ending in _1 come first and those ending in _0 second, for names and
// ids alike. Callers that take userIds[0] therefore get user_id_1.
TEST_F(StandingsTest, CoupleRowsPutTheSecondMemberFirstAndTheLastOwnRowWins) {
    const StandingsReply couples = reply(R"({"ranking": {"unit": 1}, "result": [
        {"rank": 1, "score": 9000000000, "name_0": "he", "name_1": "she", "user_id_0": 5, "user_id_1": 7},
        {"rank": 2, "score": 3, "name_0": "x", "name_1": "y", "user_id_1": 7}]})");
    const auto rows = setRankingList(couples);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name0, "she");
    EXPECT_EQ(rows[0].name1, "he");
    EXPECT_EQ(rows[0].userIds, (std::vector{7, 5}));
    // Nine billion does not fit in 32 bits, so the score has to stay 64 bits wide from the JSON to
    // the row.
    EXPECT_EQ(rows[0].score, 9000000000);
    // The second row sends no user_id_0. The gap becomes -1 and keeps its place, so the list still
    // has two entries.
    EXPECT_EQ(rows[1].userIds, (std::vector{7, -1}));
    // User 7 stands in both rows and the later index, 1, is returned. User 5 is only in row 0, and
    // 8 is in neither, which gives -1.
    EXPECT_EQ(ownIndex(rows, 7), 1);
    EXPECT_EQ(ownIndex(rows, 5), 0);
    EXPECT_EQ(ownIndex(rows, 8), -1);

    // The Mascot family has row unit 0 even though the header says 1, so the unit must be asked
    // through rowUnit and not read from the header.
    const StandingsReply mascot = reply(R"({"ranking": {"unit": 1}, "result": []})", RankingRSKind::Mascot);
    EXPECT_EQ(mascot.rowUnit(), 0);
    EXPECT_TRUE(setRankingList(mascot).empty());
}

TEST_F(StandingsTest, PeriodResultAndVoteFollowTheLastReplysTime) {
    // A fixed noon inside the week from 12 to 19 May. The time is passed in, so the outcome does
    // not hang on the day the test runs.
    const DateTime now(2025, 5, 14, 12);
    const StandingsReply running = reply(
        R"({"ranking": {"st_dttm": "2025-05-12 00:00:00", "ed_dttm": "2025-05-19 00:00:00", "status": 1,
            "prev_status": 2, "interval": 7}})");
    EXPECT_EQ(running.periodText(now), T::_("RankingRank#913", 2025, 5, 12, 0, 0, 2025, 5, 19, 0, 0));
    // Status 1 with prev_status 2 shows a result while the ranking runs. The reply named ended
    // below has the same two values but an empty end, and shows none.
    EXPECT_TRUE(running.showsResult(now));
    EXPECT_FALSE(running.showsVote(now));

    const StandingsReply ended = reply(R"({"ranking": {"ed_dttm": "", "status": 1, "prev_status": 2}})");
    EXPECT_EQ(ended.periodText(now), T::_("RankingRank#936")) << "an empty end has ended";
    EXPECT_FALSE(ended.showsResult(now));
    EXPECT_FALSE(reply(R"({"ranking": {"interval": 0}})").showsPeriod());

    // One reply is read as two families. Its end is six days ahead, status is 2 and the reward
    // flag is set, so the differing vote answers come from the family alone.
    const char* contest = R"({"ranking": {"ed_dttm": "2025-05-20 00:00:00", "kind": 0, "status": 2}, "reward": true})";
    const StandingsReply special = reply(contest, RankingRSKind::Special);
    EXPECT_TRUE(special.showsVote(now));
    EXPECT_TRUE(special.showsResult(now));
    EXPECT_TRUE(special.showsReward(now));
    EXPECT_FALSE(reply(contest, RankingRSKind::Super).showsVote(now)) << "a super ranking votes only with kind 5";
    // Here the end is a real date before now, unlike the empty one above, and the Special family
    // has its own text for it even though the status is still 2.
    EXPECT_EQ(reply(R"({"ranking": {"ed_dttm": "2025-05-01 00:00:00", "status": 2}})", RankingRSKind::Special)
                  .periodText(now),
              T::_("RankingRank#941"));
    // The reward flag alone is not enough: with status 1 the reward stays hidden, while the status
    // 2 reply above shows it.
    EXPECT_FALSE(reply(R"({"ranking": {"status": 1}, "reward": true})", RankingRSKind::Special).showsReward(now));
}

TEST_F(StandingsTest, TheResultsLineFollowsThePrizesAndWhetherThereIsAPlace) {
    struct Case {
        int receive;
        int rank;
        const char* key;
    };
    // The first number decides before the rank does: 2 and 1 have a line each. With 0 the rank
    // matters, and -1 stands for no place. An unknown value such as 7 gives an empty text rather
    // than a fault.
    const Case cases[] = {{2, 5, "RankingResult#803"},
                          {1, 5, "RankingResult#799"},
                          {0, -1, "RankingResult#793"},
                          {0, 40, "RankingResult#795"},
                          {7, 5, ""}};
    // Drawn at 46 as they stand, each fits its box.
    const float box = pictures().get("parts_078").width();
    for (const Case& c : cases) {
        const std::string text = RankingResult::explainText(c.receive, c.rank);
        EXPECT_EQ(text, *c.key ? T::_(c.key) : "") << c.receive << " " << c.rank;
        EXPECT_LT(CommonFunc::getFontBoundSize(text, 46).x, 0.95f * box) << c.key;
    }
    // A currency's amount names it already.
    EXPECT_EQ(RankingResult::prizeText({.kind = ItemKind::Gold, .id = 0, .num = 500}), "500鑽石");
    // The amount is written without a thousands separator, and the unit follows it directly.
    EXPECT_EQ(RankingResult::prizeText({.kind = ItemKind::Money, .id = 0, .num = 3000}), "3000金幣");
}

using RankingResultLayout = GameTest;

// The score stands whole on the pane as the screen opens, clear of the mark that tells of more below it and of the
// status panel.
TEST_F(RankingResultLayout, TheScoreStandsClearOfTheMarkAndTheStatusPanel) {
    launch();
    play(
        "player farmer\ninclude common/farm.steps\ntap menuBtn\ntap MENU/rankingBtn\nwait scene Ranking\nwait idle\n"
        "tap RankingList/cell5/listBase\nwait node RankingRank/ownMark\nwait idle\ntap RankingRank/resultBtn\n"
        "wait node RankingResult/SNSBtn\nwait idle");
    // A widget's bounds are in its parent's space, so they go through the parent's world
    // transform. Only then can boxes from the list and from ShortMenuMain be compared. A path that
    // finds nothing throws at at(0).
    const auto onScreen = [](const std::string& path) {
        const Node& node = *drive::findNodes(path).at(0);
        return node.parent()->worldTransform().apply(node.get<Widget>()->bounds());
    };
    const Rect score = onScreen("RankingResult/List/listParent/value6/text");
    // Makes sure that value6 really holds the score. If the rows were reordered, the comparisons
    // below would otherwise measure some other value and still pass.
    ASSERT_EQ(drive::findNodes("RankingResult/List/listParent/value6/text").at(0)->get<GUI3DTextBase>()->text(),
              std::to_string(world().find("RankingResult")->get<RankingResult>()->rankResultInfo.score));
    const Rect pane = onScreen("RankingResult/List/scrollArea");
    const Rect mark = onScreen("RankingResult/List/scrollDownMark");
    const Rect status = onScreen("ShortMenuMain/GUI/STATUS/statusBG");
    // Heights grow upwards, so y is a box's lower edge and yMax its upper one: the score's top
    // stays within the pane and its bottom lies above both the mark and the panel.
    EXPECT_LE(score.yMax(), pane.yMax());
    EXPECT_GT(score.y, mark.yMax());
    EXPECT_GT(score.y, status.yMax());
}

} // namespace
} // namespace grelo

/*
 * Checks the rules that turn quest rows and server JSON into states, texts, a history and a list
 * of tutorial lessons, by handing small literals to each function and comparing what comes back.
 * Most of the functions are judged by their return value alone. The lessons are read back from the
 * shared game data, and the time left depends on the shared server clock, so those tests set that
 * state first.
 */
#include "game/tutorial/quest_rules.h"

#include "engine/io/json.h"
#include "game/core/dates.h"
#include "game/core/server_clock.h"
#include "game/data/app_game_data.h"
#include "game/tutorial/driver/tutorial_base.h"
#include "game/tutorial/quest_row.h"
#include "support/game_test.h"

namespace grelo {
namespace {

class QuestRulesTest : public GameTest {
protected:
    void SetUp() override { launchEmpty(); }
};

// One number carries both facts. Status 11 is in progress and at the same time unread by its tens
// digit. A couple's quest at 101 is unread for the husband and read for the wife, so one spouse
// opening it need not clear the mark of the other.
TEST_F(QuestRulesTest, TheStatusHoldsTheStateAndAnUnreadDigitForEachSpouse) {
    constexpr int husband = 0, wife = 1;
    EXPECT_EQ(stateOf({.status = 11, .started = 1}), QuestState::InProgress);
    EXPECT_EQ(stateOf({.status = -9, .started = 1}), QuestState::New);
    // A quest that has not been started counts as New even with a status of 2.
    EXPECT_EQ(stateOf({.status = 2, .started = 0}), QuestState::New);
    EXPECT_TRUE(isUnread({.type = QuestKind::Couple, .status = 101}, husband));
    EXPECT_FALSE(isUnread({.type = QuestKind::Couple, .status = 101}, wife));
    EXPECT_TRUE(isUnread({.status = 11}, husband));
}

// The first task is empty and adds nothing to the text. Progress is capped at the requirement, so
// 1234 of 1000 reads 1,000/1,000, and a progress of -1 is written as a dash. Of the two reward
// lines the first is shown, with 等 standing for the rest.
TEST_F(QuestRulesTest, ARowSumsUpTasksAndRewards) {
    QuestInfo quest{.itemText = "one\ntwo", .questTaskList = {{}, {.reqNum = 1000, .progress = 1234, .text = "Sow"}}};
    EXPECT_EQ(questConditionText(quest), "Sow 1,000/1,000");
    quest.questTaskList[1].progress = -1;
    EXPECT_EQ(questConditionText(quest), "Sow -/1,000");
    EXPECT_EQ(questRewardText(quest), "one等");
}

// Without finish_required_conditions one completed task is enough: quest 2 stays with one of its
// two done. Quest 1 has reached 1 of 2 in its sole task, and quest 3 demands two completed tasks
// but has one, so both drop out.
TEST_F(QuestRulesTest, TheHistoryLeavesOutWhatWasNotEarned) {
    const std::vector<QuestInfo> history = readQuestHistory(Json::parse(R"([
        {"id": 1, "task": [{"req_num": 2, "progress": 1}]},
        {"id": 2, "task": [{"req_num": 2, "progress": 2}, {"req_num": 1}]},
        {"id": 3, "task": [{"req_num": 2, "progress": 2}, {"req_num": 1}], "finish_required_conditions": 2}])"));
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].id, 2);
}

TEST_F(QuestRulesTest, UnknownTutorialTasksAreDropped) {
    using enum TutorialKind;
    // 7 and -1 match no lesson and vanish without disturbing their neighbours. Tuto_None always
    // heads the list.
    takeTutorialTasks(Json::parse(R"({"task": [1, 7, -1, 3]})"));
    EXPECT_EQ(AppFunc::getGameData().m_tutoKinds, (std::vector{Tuto_None, Tuto_BBS_Comment, Tuto_Propose}));

    // The server's order is the order the lessons run in; no "task" at all means none is open.
    takeTutorialTasks(Json::parse(R"({"task": [2, "0"]})"));
    // The new list replaces the earlier one, and the string "0" is read as the number 0.
    EXPECT_EQ(AppFunc::getGameData().m_tutoKinds, (std::vector{Tuto_None, Tuto_Present, Tuto_Friend_Entry}));
    for (const char* closed : {R"({})", R"({"task": null})", R"({"task": []})"}) {
        takeTutorialTasks(Json::parse(closed));
        EXPECT_EQ(AppFunc::getGameData().m_tutoKinds, std::vector{Tuto_None}) << closed;
    }
}

// The lesson's row writes the time left as the real proposal list's rows do, and nothing left where those say the
// time has passed or there is none.
TEST_F(QuestRulesTest, TheTimeLeftToAnswerCountsFromTheLastReplyAndIsNoneOncePast) {
    // The first limit lies 23:59:59 ahead of this reply and shows 23 hours 59 minutes, so seconds
    // are dropped, not rounded. The third is one second past and shows zero.
    serverClock().setServerRequestDttm("2027-01-02 09:05:07");
    const struct {
        const char* limit;
        const char* shown;
        bool asTheList;
    } cases[] = {
        {"2027-01-03 09:05:06", "23小時59分鐘", true},
        {"2027-01-02 09:35:07", "00小時30分鐘", true},
        {"2027-01-02 09:05:06", "00小時00分鐘", false},
        {"", "00小時00分鐘", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TutorialBase::GetRequestTime(c.limit), c.shown) << c.limit;
        if (c.asTheList) EXPECT_EQ(CommonFunc::getRequestTime(c.limit), c.shown) << c.limit;
    }
}

} // namespace
} // namespace grelo

/*
 * Takes quests through start, progress and finish, and checks when the farm page, user.mypage2,
 * announces a quest or a notice and when it falls silent. Guided quests have to be switched on
 * with set before the page offers them. Progress comes either from real commands, such as plowing,
 * or from a set that marks a quest as cleared. Elapsed time comes from wait.
 */
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

class QuestTest : public ServerTest {
protected:
    // Gives a null value when the quest is not in the open list, which the tests use to show that
    // it is still closed or has expired.
    Json listed(int id) { return rowWith(ok("quest.list").at("quests"), "id", id); }
};

TEST_F(QuestTest, TheFarmHearsOfEachGuidedStepOnce) {
    play("new");
    set("quests on");
    EXPECT_EQ(ok("user.mypage2")["quest"]["id"], 1);
    // Quest 2 cannot be started ahead of quest 1.
    EXPECT_EQ(code("quest.start", {{"qid", "2"}}), 1);
    ok("quest.start", {{"qid", "1"}});
    EXPECT_EQ(code("quest.start", {{"qid", "1"}}), 3);
    Json page = ok("user.mypage2");
    // Once started, the quest is off the page until there is news of it, which comes when its goal
    // is met.
    EXPECT_FALSE(page.contains("quest"));
    EXPECT_EQ(page["tutorialId"], 0);

    ok("farm.plow_field", {{"farm", "0"}, {"field", "0,1,2"}});
    // Three fields are plowed and the quest wants four, so finishing is refused until field 3 is
    // done as well.
    EXPECT_EQ(code("quest.finish", {{"qid", "1"}}), 2);
    ok("farm.plow_field", {{"farm", "0"}, {"field", "3"}});
    EXPECT_EQ(ok("user.mypage2")["quest"]["status"], 2);

    // Read after the plowing, so that only the reward of 100 lies between the two amounts.
    const int money = status().at("money");
    EXPECT_EQ(ok("quest.finish", {{"qid", "1"}})["user_param"]["money"], money + 100);
    EXPECT_EQ(code("quest.finish", {{"qid", "1"}}), 3);
    EXPECT_EQ(ok("user.mypage2")["quest"]["id"], 2);
}

TEST_F(QuestTest, TheRegistrationTutorialLastsUntilTheGuidedQuestsAreFinished) {
    // The flag and the login's tutorial value run opposite ways: 0 and true while guided quests
    // are on, 1 and false when they are off.
    play("new");
    EXPECT_EQ(status().at("flag"), 1);
    set("quests on");
    EXPECT_EQ(status().at("flag"), 0);
    EXPECT_EQ(device.login()["tutorial"], true);
    set("quests off");
    EXPECT_EQ(status().at("flag"), 1);
    EXPECT_EQ(device.login()["tutorial"], false);
}

TEST_F(QuestTest, TheGachaLessonEndsTheTutorialOnlyOnceAPrizeIsKept) {
    play("new");
    set("quests on");
    // A gacha 4 without a ticket count reads as 0, while -1 means that it is not offered at all,
    // so the two cannot be confused.
    const auto ticketsHeld = [&] {
        const Json reply = ok("gacha.get_gacha");
        for (const Json& gacha : reply.at("gachas")) {
            if (gacha.at("id") == 4) return gacha.value("ticket_num", 0);
        }
        return -1;
    };
    EXPECT_EQ(ticketsHeld(), 0);
    // The quests go in order since each opens the next, and every one must be started before it
    // can be finished.
    for (const char* id : {"1", "2", "3"}) {
        ok("quest.start", {{"qid", id}});
        set(std::string("quest ") + id + " cleared");
        ok("quest.finish", {{"qid", id}});
    }
    // The harvest's reward pays for the lesson's draws.
    EXPECT_EQ(ticketsHeld(), 3);
    Json page = ok("user.mypage2");
    // The gacha lesson, quest 12, comes straight after quest 3. Quest 4 stays out of the list
    // until the lesson is finished.
    EXPECT_EQ(page["quest"]["id"], 12);
    EXPECT_TRUE(listed(4).is_null());
    ok("quest.start", {{"qid", "12"}});
    EXPECT_EQ(ok("user.mypage2")["tutorialId"], 14);

    // A prize sold back is not kept.
    ok("gacha.exec", {{"id", "4"}, {"ticket", "1"}});
    // The number names a prize by its position in the draw. One ticket gives a single prize, so
    // selling position 0 keeps nothing and the lesson goes on.
    ok("gacha.commit", {{"sell", "0"}});
    EXPECT_FALSE(ok("user.mypage2").contains("quest"));
    EXPECT_EQ(status().at("flag"), 0);

    ok("gacha.exec", {{"id", "4"}, {"ticket", "2"}});
    // Two tickets give two prizes, and selling the first leaves one kept. With the earlier draw
    // this uses up the three tickets.
    ok("gacha.commit", {{"sell", "0"}});
    EXPECT_EQ(ok("user.mypage2")["quest"]["status"], 2);
    ok("quest.finish", {{"qid", "12"}});
    EXPECT_EQ(status().at("flag"), 1);
    EXPECT_FALSE(listed(4).is_null());
}

TEST_F(QuestTest, QuestsOpenByLevelAndMarriageAndExpire) {
    play("new");
    EXPECT_TRUE(listed(9).is_null());
    EXPECT_TRUE(listed(11).is_null());
    set("level 2");
    set("exp_to_go 1");
    // The player is one point short of the next level, so plowing a single field is enough to
    // reach it and open quest 9.
    EXPECT_EQ(ok("farm.plow_field", {{"farm", "0"}, {"field", "0"}})["quest_data"]["start_quest"], true);
    EXPECT_FALSE(listed(9).is_null());

    ok("quest.start", {{"qid", "10"}});
    wait(8 * 24 * 3600);
    // Starting a quest does not keep it from expiring: after eight days it is gone from the list.
    EXPECT_TRUE(listed(10).is_null());
    EXPECT_FALSE(ok("weather.forecast").contains("quest_data"));
}

TEST_F(QuestTest, EveryQuestHasAPageWithItsPicture) {
    // A married player is needed because some quests open only with marriage; open and finished
    // ones together must make twelve.
    play("married");
    Json reply = ok("quest.list");
    EXPECT_EQ(reply["quests"].size() + reply["finish_quests"].size(), 12u);
    for (int id = 1; id <= 12; ++id) {
        const std::string body = device.get("/vexo/?api=quest.view&qid=" + std::to_string(id)).body;
        const std::size_t path = body.find("image/quest/");
        // Must stop the test here, since substr throws when given npos as its start.
        ASSERT_NE(path, body.npos) << id;
        EXPECT_EQ(device.get("/vexo/" + body.substr(path, body.find('"', path) - path)).status, 200) << id;
    }
    EXPECT_EQ(device.get("/vexo/?api=quest.view&qid=99").status, 404);
}

TEST_F(QuestTest, TheFarmHearsOfEachNoticeOnce) {
    play("farmer");
    set("notice 2,3");
    set("private_notice 4");
    set("review_guide");
    Json page = ok("user.mypage2");
    EXPECT_EQ(page["notice"], 2);
    EXPECT_EQ(page["private_notice"], 4);
    EXPECT_EQ(page["is_review_need"], true);

    EXPECT_EQ(ok("notice.check_all")["notices"].size(), 2u);
    ok("private_notice.check", {{"id", "4"}});
    EXPECT_EQ(ok("winning_review.setting")["notice"]["review"], 1);
    page = ok("user.mypage2");
    // An is_review_need that is missing passes as well as one that is false, since a null value
    // does not equal true.
    EXPECT_FALSE(page.contains("notice") || page.contains("private_notice") || page["is_review_need"] == true);
    // The answer depends on the ids sent, even though all notices were checked above: 2 alone
    // leaves 3 unread, and a repeated id does no harm.
    EXPECT_EQ(ok("notice.check_already_read", {{"id", "2"}})["unReadNoticeFlag"], true);
    EXPECT_EQ(ok("notice.check_already_read", {{"id", "2,3,3"}})["unReadNoticeFlag"], false);
}

} // namespace
} // namespace grelo::server

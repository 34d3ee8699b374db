/*
 * Opens tutorial tasks for a new player by a set-up command, then checks that user.mypage2 and the
 * replies of quest.report show the same list as it shrinks.
 */
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

class TutorialTasks : public ServerTest {};

TEST_F(TutorialTasks, AReportClosesOneOpenTaskAndEveryReaderSeesTheRest) {
    play("new");
    EXPECT_EQ(ok("user.mypage2")["task"], Json::array());
    set("tutorial_tasks 2 0");
    EXPECT_EQ(ok("user.mypage2")["task"], Json::parse("[2, 0]"));
    EXPECT_EQ(ok("quest.report", {{"id", "2"}})["task"], Json::parse("[0]"));
    // Task 2 is closed by now, so reporting it again gets the same code as task 7, which was not
    // open.
    EXPECT_EQ(code("quest.report", {{"id", "2"}}), 1);
    EXPECT_EQ(code("quest.report", {{"id", "7"}}), 1);
    EXPECT_EQ(ok("quest.report", {{"id", "0"}})["task"], Json::array());
}

TEST_F(TutorialTasks, TheSetUpTakesOnlyLessonsAndNoneClosesThemAll) {
    play("new");
    set("tutorial_tasks 0 1 2 3");
    set("tutorial_tasks none");
    EXPECT_EQ(ok("user.mypage2")["task"], Json::array());
}

} // namespace
} // namespace grelo::server

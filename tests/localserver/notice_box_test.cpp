/*
 * Checks, through the commands a client sends, that notices, presents and paid actions turn up in
 * the lists a player reads afterwards. Each test starts from the world that SetUp plays, arranges
 * its case with set, sends commands and reads the lists back.
 */
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

class NoticeBox : public ServerTest {
protected:
    void SetUp() override { play("new"); }

    // Sends notice.list anew on each call, so calls before and after a command show what it
    // changed.
    Json notice(int id) { return rowWith(ok("notice.list").at("notice"), "id", id); }
};

TEST_F(NoticeBox, AWaitingNoticeIsUnreadUntilOpenedFromTheList) {
    set("notice 2");
    EXPECT_EQ(notice(2)["check_flag"], 0);
    EXPECT_EQ(notice(1)["check_flag"], 1) << "nothing waits for it";
    EXPECT_EQ(notice(1)["checked"], 0) << "never opened, so it keeps its new mark";
    EXPECT_TRUE(rowWith(ok("notice.list").at("notice"), "id", 5).is_null()) << "the review guide is not listed";

    ok("notice.text", {{"id", "2"}});
    EXPECT_EQ(notice(2)["check_flag"], 0) << "a page opened elsewhere does not mark it";
    // Only the list field differs from the request above, so it alone accounts for check_flag
    // going from 0 to 1.
    ok("notice.text", {{"id", "2"}, {"list", "1"}});
    EXPECT_EQ(notice(2)["check_flag"], 1);
    EXPECT_EQ(notice(2)["checked"], 1);
    // Notice 1 still has checked 0 here, which does not keep this flag up.
    EXPECT_EQ(status()["unread_notice_flag"], false);
}

TEST_F(NoticeBox, PresentsBothWaysStayListedAfterTheyAreReceived) {
    set("present 42 object 1 5");
    const Json box = ok("present.list", {{"gift", "0"}}).at("list");
    ok("present.receive", {{"idx", std::to_string(box[0].at("idx").get<std::int64_t>())}});

    const Json received = ok("present.received_list");
    // Stops the test on a wrong count, since the lines below index row 0.
    ASSERT_EQ(received.at("list").size(), 1);
    EXPECT_EQ(received["list"][0]["sender_user_id"], 42);
    EXPECT_EQ(received["list"][0]["item_num"], 1);
    EXPECT_EQ(received["users"]["42"]["user_id"], 42);
    EXPECT_EQ(ok("present.sent_list").at("list").size(), 0);

    const Json history = ok("notice.list");
    ASSERT_EQ(history.at("user_history").size(), 1);
    EXPECT_EQ(history["user_history"][0]["send_user_id"], 42);
    EXPECT_EQ(history["users"]["42"]["user_id"], 42);
}

TEST_F(NoticeBox, EveryPaidActionLeavesALineInTheSpendingList) {
    set("give gold 500");
    set("ap 1");
    ok("user.recover_ap");
    EXPECT_EQ(code("user.change_name", {{"name", "新名字"}}), 0);
    const Json log = ok("user.get_consume_log").at("consum_log");
    ASSERT_EQ(log.size(), 2);
    // The rename was sent after the recovery, so its 140 stands at index 0 and the recovery's 30
    // at index 1.
    EXPECT_EQ(log[0]["type"], 140) << "newest first";
    EXPECT_EQ(log[1]["type"], 30);
    EXPECT_EQ(log[1]["item_kind"], 5);
    EXPECT_GT(log[1]["amount"], 0);
}

} // namespace
} // namespace grelo::server

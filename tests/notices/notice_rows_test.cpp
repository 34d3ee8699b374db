#include "game/notices/box/notice_rows.h"

#include "engine/io/json.h"
#include "game/core/server_clock.h"
#include "game/ui/kit/owner_face.h"
#include "support/root_test.h"

namespace grelo {
namespace {

class NoticeRowsTest : public RootTest {};

TEST_F(NoticeRowsTest, NoticesShownAtTheFarmCountAsReadAndKeepTheirMarkByWhatTheServerSaw) {
    NoticeLists lists;
    setNoticeList(lists.notices, Json::parse(R"([
        {"id": 1, "check_flag": 0, "checked": 0}, {"id": 2, "check_flag": 0, "checked": 1},
        {"id": 3, "check_flag": 1, "checked": 0}, {"id": 4, "check_flag": 1, "checked": 1}])"));
    std::vector<int> shown{2, 9};
    EXPECT_EQ(countUnread(lists.notices, shown), 1);
    EXPECT_TRUE(shown.empty());

    std::vector<bool> marked;
    for (const NoticeRow& row : noticeRows(NoticeKind::Manage, lists)) marked.push_back(!row.alreadyFlag);
    EXPECT_EQ(marked, (std::vector<bool>{true, false, true, false}));
}

TEST_F(NoticeRowsTest, PresentRowsNameTheOtherPlayerOnlyWhenKnownAndCountOnlyPiles) {
    NoticeLists lists;
    setOtherUserData(lists.users, Json::parse(R"({"42": {"user_id": 42, "name": "小滿"}})"));
    setReceivedPresent(lists.received, Json::parse(R"([
        {"sender_user_id": 42, "item_kind": 5, "item_id": 0, "item_num": 5, "receive_dttm": "2025-05-14 12:00:00"},
        {"sender_user_id": 43, "item_kind": 1, "item_id": 1, "item_num": 1, "receive_dttm": "2025-05-14 12:00:00"}])"));
    setPresented(lists.presented, Json::parse(R"([
        {"user_id": 99, "item_kind": 1, "item_id": 1, "item_num": 3, "create_dttm": "2025-05-14 12:00:00"}])"));

    const auto received = noticeRows(NoticeKind::Received, lists);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_NE(received[0].title.find("小滿"), std::string::npos);
    EXPECT_NE(received[0].title.find('5'), std::string::npos) << "gold shows its bare number";
    EXPECT_EQ(received[1].title.find("43"), std::string::npos);
    EXPECT_EQ(received[1].dttm, "2025/05/14 12:00");

    const auto presented = noticeRows(NoticeKind::Presented, lists);
    EXPECT_NE(presented[0].title.find("給某位玩家的"), std::string::npos);
    EXPECT_NE(presented[0].title.find(" 3個"), std::string::npos);
}

TEST_F(NoticeRowsTest, OnlyRowsOfAnotherPlayerLeadToACard) {
    const NoticeRow own{.userId = 1001};
    const NoticeRow other{.userId = 42};
    const NoticeRow nobody{.userId = -1};
    EXPECT_EQ(rowUser(NoticeKind::Consumed, own, 1001), 0);
    EXPECT_EQ(rowUser(NoticeKind::Received, other, 1001), 42);
    EXPECT_EQ(rowUser(NoticeKind::Play, nobody, 1001), 0);
    EXPECT_EQ(rowUser(NoticeKind::Manage, other, 1001), 0);
}

TEST_F(NoticeRowsTest, SendersFacesAreKeyedByTheReplyTimeWithoutLeadingZeros) {
    struct Case {
        const char* reply;
        const char* plain;
        const char* digits;
    };
    for (const Case& c : {Case{"2026-01-05 07:08:09", "202615789", "20260105070809"},
                          Case{"2025-12-31 23:59:50", "20251231235950", "20251231235950"},
                          Case{"2027-03-10 00:00:00", "2027310000", "20270310000000"}}) {
        serverClock().setServerRequestDttm(c.reply);
        EXPECT_EQ(plainPictureVersion(), c.plain) << c.reply;
        EXPECT_EQ(freshPictureVersion(), c.digits) << c.reply;
    }
}

} // namespace
} // namespace grelo

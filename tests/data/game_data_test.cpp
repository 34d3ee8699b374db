/*
 * Fills the live game store with rows in the form the server sends and checks what the store then
 * answers. The setters write into members of the game object and the lookups read those same
 * members, so the calls within a test depend on their order. The expectations about periods fit a
 * clock that stands at 2024-03-05 12:00:00.
 */
#include "data/store_test.h"
#include "engine/io/fields.h"
#include "game/core/tunables.h"

namespace grelo {
namespace {

using testing::ElementsAre;
using GameData = StoreTest;

TEST_F(GameData, EveryScreenHasOneGuideTextWithItsPlacesFilled) {
    EXPECT_EQ(game().m_appNavi.size(), 46U);
    for (const auto& [kind, texts] : game().m_appNavi) {
        // The next line reads texts[0], so a wrong count has to stop the test.
        ASSERT_EQ(texts.size(), 1U);
        // A brace or a # still in the text would be a place that was not filled.
        EXPECT_EQ(texts[0].find_first_of("{#"), std::string::npos) << texts[0];
    }
    EXPECT_NE(game().m_appNavi.at(NaviKind::Present)[0], "");
    EXPECT_EQ(game().m_appNavi.at(NaviKind::Sweepstakes)[0], "");
}

TEST_F(GameData, AnEventRunsFromItsStartUntilJustBeforeItsEnd) {
    setEventInfo(game().m_eventInfo, R"([
        {"id":1,"kind":31},
        {"id":2,"kind":31,"st_dttm":"2024-03-01 00:00:00","ed_dttm":"2024-03-05 12:00:00"},
        {"id":3,"kind":31,"param_0":-5,"st_dttm":"2024-03-05 12:00:00","ed_dttm":"2024-03-06 00:00:00"},
        {"id":4,"kind":31,"st_dttm":"2024-03-01 00:00:00","ed_dttm":"2024-03-06 00:00:00"},
        {"id":5,"st_dttm":"2024-03-01 00:00:00","ed_dttm":"2024-03-06 00:00:00"}])"_json);
    // Row 1 has no dates and row 2 ends at the very second row 3 starts. Row 4 runs as well but
    // stands later, so the first running row wins.
    EXPECT_EQ(game().getEventInfo(EventKind::CropSale).id, 3);
    EXPECT_EQ(game().getEventInfoParam0(EventKind::CropSale, std::int64_t{100}), -5);
    EXPECT_EQ(game().getEventInfo(EventKind::FarmActHp).id, -1);
    // With no running event of the kind, the caller's own 100 comes back.
    EXPECT_EQ(game().getEventInfoParam0(EventKind::FarmActHp, 100), 100);

    setEventCropInfo(game().m_eventCropInfo,
                     R"([{"event_id":2,"crop_id":7,"param_0":110},{"event_id":3,"crop_id":7,"param_0":150}])"_json);
    EXPECT_EQ(game().getEventCropInfoParam0(3, 7, 100), 150);
    EXPECT_FALSE(game().getEventCropInfoActive(3, 8));
}

TEST_F(GameData, WaitingNoticesAreDroppedByPeriodAndById) {
    auto& waiting = game().m_noticeInfolist;
    setNoticeInfo(waiting, R"([
        {"id":1,"title":"first","ed_dttm":"2024-03-05 12:00:00"},
        {"id":2,"st_dttm":"2024-03-05 12:00:01","ed_dttm":"2024-04-01 00:00:00"},
        {"id":3},
        {"id":1,"title":"last","st_dttm":"2024-03-05 12:00:00","ed_dttm":"2024-04-01 00:00:00"}])"_json);
    game().setNoticeDttmRemoveIsActive();
    // An end at exactly 12:00:00 still counts, a start one second later does not, and a notice
    // without dates is dropped.
    EXPECT_THAT(column(waiting, &NoticeInfo::title), ElementsAre("first", "last"));
    game().noticeListRemoveAt(9);
    // Both remaining notices have id 1, yet only the later one goes.
    game().noticeListRemoveAt(1);
    EXPECT_THAT(column(waiting, &NoticeInfo::title), ElementsAre("first"));
}

TEST_F(GameData, ConstantsSurviveTheirFileAndArePublished) {
    game().m_appCoupleFarm = {{.level = 1}, {.level = 5}, {.level = 3}};
    game().setConstData(R"({"PLAYER_MAX_LEVEL":80,"FARM_ACTION_MAX":9,"PRESENT_TICKET_SPEC_ENABLE":2})"_json);
    EXPECT_FALSE(game().m_constData.PRESENT_TICKET_SPEC_ENABLE);
    game().setConstData(R"({"PRESENT_INTERVAL":"90","PRESENT_REGISTER_LIMIT_TIME":3600,"FARM_SNOW_COST_RATE":1.25,
                            "PLAYER_MAX_ITEM_NUM":99,"PRESENT_TICKET_SPEC_ENABLE":1,
                            "PRESENT_FORCE_SEND_AP":5})"_json);
    // The readable level of 1 stands before the bad value, but the file below still says 80: a
    // failed reply does not get its level in.
    EXPECT_THROW(game().setConstData(R"({"PLAYER_MAX_LEVEL":1,"PLAYER_MAX_STR":"x"})"_json), Fault);

    const std::string file = toXml(game().m_constData);
    EXPECT_THAT(file, testing::HasSubstr("<STATUS_LEVEL_MAX>80<"));
    // From here the record is what the file gave back, so the published values have passed through
    // it.
    game().m_constData = fromXml<ConstData>(file);
    game().setGameConstData();

    const AppDefine::Tunables& now = AppDefine::tunables();
    EXPECT_EQ(now.STATUS_LEVEL_MAX, 80);
    EXPECT_EQ(now.FARM_ACTION_MAX, 500);
    EXPECT_EQ(now.FARM_SNOW_ADD_AP, 1.25F);
    // The text "90" is read as a number, and 90 / 60 in whole numbers is 1.
    EXPECT_EQ(now.PRESENT_INTERVAL_MINUTES, 1);
    EXPECT_EQ(now.WAREHOUSE_ITEM_COUNT_MAX, 99);
    // The record keeps what the server sent; the game goes on with its own present limits.
    EXPECT_EQ(game().m_constData.PRESENT_SEND_LIMIT_REGISTER_TIME_INTERIOR, 3600);
    EXPECT_EQ(game().m_constData.PRESENT_FORCE_SEND_AP, 5);
    EXPECT_EQ(now.PRESENT_SEND_LIMIT_REGISTER_TIME_INTERIOR, 10800);
    EXPECT_EQ(now.PRESENT_SEND_LIMIT_REGISTER_TIME_CROP, 0);
    EXPECT_EQ(now.PRESENT_FORCE_SEND_AP, 200);
    // One above the highest couple level, 5, wherever it stands in the list; the resort farm,
    // given no rows, gets 1.
    EXPECT_EQ(now.FARM_COUPLE_FIELD_LEVEL_MAX, 6);
    EXPECT_EQ(now.FARM_RESORT_FIELD_LEVEL_MAX, 1);
    EXPECT_TRUE(game().m_constData.PRESENT_TICKET_SPEC_ENABLE);
}

} // namespace
} // namespace grelo

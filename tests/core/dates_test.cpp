/*
 * Pins down how date texts are read and written, how calendar values are limited, and how times
 * are judged against the server's clock. The parser tests need no game. The others launch an empty
 * one, and ServerTime then sets the server's reply to noon on 5 March 2024, from which its ages,
 * remaining times and lamps are worked out.
 */
#include "game/core/dates.h"

#include "engine/base/fault.h"
#include "game/core/define_player.h"
#include "game/core/lamp.h"
#include "game/core/server_clock.h"
#include "game/core/text.h"
#include "support/game_test.h"

namespace grelo {
namespace {

using namespace CommonFunc;

TEST(DateTexts, ReadBothSeparatorsAndHaveDefaults) {
    EXPECT_EQ(splitDateTime("2024-03-05 07:08:09"), (DateParts{2024, 3, 5, 7, 8, 9}));
    EXPECT_EQ(setDateTime("0001/01/01 0:00:00"), DateTime());
    EXPECT_EQ(changeDateTime(setDateTime("")), "1970-01-01 01:01:00");
    EXPECT_EQ(changeDateTime(setDateTime("", true)), "2037-12-31 23:59:59");
    EXPECT_EQ(changeDateTime(DateTime(2024, 2, 28, 23, 59, 59).addSeconds(1)), "2024-02-29 00:00:00");
    // Adding seconds stops at the last second of the year 9999 instead of overflowing.
    EXPECT_EQ(changeDateTime(DateTime().addSeconds(INT64_MAX)), "9999-12-31 23:59:59");
    EXPECT_EQ(DateTime(2024, 3, 5).dayOfWeek(), 2);
}

TEST(DateTexts, RefuseWhatIsNoDate) {
    // Each text breaks a rule of its own. Month 257 would pass as January if it were cut to eight
    // bits before the range check, and the year of eleven digits does not fit an int.
    for (const char* text : {"2024-03-05", "2024-03-05 07:08:09 +0900", "2023-02-29 00:00:00", "2024-257-01 00:00:00",
                             "2024-01-01 24:00:00", "0000-00-00 00:00:00", "99999999999-01-01 00:00:00", "soon"}) {
        EXPECT_THROW(setDateTime(text), Fault) << text;
        EXPECT_EQ(trySplitDateTime(text), std::nullopt) << text;
    }
    EXPECT_EQ(trySplitDateTime("2024/03/05 07:08:09"), (DateParts{2024, 3, 5, 7, 8, 9}));
}

TEST(Calendar, GivesSignsAndValidBirthDates) {
    // Sign 0 runs across the turn of the year, from 22 December to 19 January.
    for (const auto& [month, day, sign] : {std::tuple{1, 19, 0}, {1, 20, 1}, {12, 21, 11}, {12, 22, 0}, {12, 31, 0}}) {
        EXPECT_EQ(getConstellationKind({2000, month, day}), sign) << month << "/" << day;
    }
    EXPECT_EQ(setDateOfBirth(2023, 2, 29), DateTime(2023, 2, 28));
    EXPECT_EQ(setDateOfBirth(2024, 2, 31), DateTime(2024, 2, 29));
    EXPECT_EQ(setDateOfBirth(1800, 13, 0), DateTime(1900, 12, 1));
    // The year is limited before the day: 1896 has a 29 February but 1900 has not, so the day must
    // be measured against 1900 and becomes 28.
    EXPECT_EQ(setDateOfBirth(1896, 2, 29), DateTime(1900, 2, 28));
}

class ServerTime : public GameTest {
    void SetUp() override {
        launchEmpty();
        serverClock().setServerRequestDttm("2024-03-05 12:00:00");
    }
};

TEST_F(ServerTime, TellsAgesAndTimeLeft) {
    EXPECT_EQ(getLastLoginTimeText("2024-03-05 11:01:00"), T::_("CommonFunc#1827", 59));
    EXPECT_EQ(getLastLoginTimeText("2024-03-05 11:00:00"), T::_("CommonFunc#1830", 1));
    // 25 hours count as one day; the units are rounded down.
    EXPECT_EQ(getLastLoginTimeText("2024-03-04 11:00:00"), T::_("CommonFunc#1833", 1));
    EXPECT_EQ(getLastLoginTimeText("-7"), "");

    EXPECT_EQ(getRequestTime("2024-03-05 15:05:00"), "03小時05分鐘");
    EXPECT_EQ(getRequestTime("2024-03-05 11:59:59"), T::_("CommonFunc#1856"));
    EXPECT_EQ(getRequestTime(""), T::_("CommonFunc#1858"));
    // Twenty years with five leap days are 7305 days, or 175320 hours; the hours are never turned
    // into days.
    EXPECT_EQ(getRequestTime("2044-03-05 12:00:00"), "175320小時00分鐘");
    EXPECT_GT(getUnixTime(2044, 3, 5, 0, 0, 0), INT32_MAX);

    EXPECT_EQ(changeSecondToHMSTime(3661), "1小時1分鐘1秒");
    // Parts that are zero are left out, and 25 hours stay hours.
    EXPECT_EQ(changeSecondToHMSTime(90000), "25小時");
    EXPECT_EQ(changeSecondToHMSTime(0), "");

    // Ten minutes on, the result is 51 and not 50, yet with no time gone it is 60 and not 61; past
    // the hour it stays at 0.
    EXPECT_EQ(getPresentIntervalTime("2024-03-05 11:50:00"), "51");
    EXPECT_EQ(getPresentIntervalTime("2024-03-05 12:00:00"), "60");
    EXPECT_EQ(getPresentIntervalTime("2024-03-05 10:59:00"), "0");
}

TEST_F(ServerTime, DecidesPeriodsAndLamps) {
    EXPECT_FALSE(checkPeriodDttmStEd("", "2030-01-01 00:00:00"));
    // Both ends belong to the period: it runs at the very second of its start and of its end, and
    // is over one second later.
    EXPECT_TRUE(checkPeriodDttmStEd("2024-03-05 12:00:00", ""));
    EXPECT_TRUE(checkPeriodDttmStEd("2024-01-01 00:00:00", "2024-03-05 12:00:00"));
    EXPECT_FALSE(checkPeriodDttmStEd("2024-01-01 00:00:00", "2024-03-05 11:59:59"));
    EXPECT_TRUE(checkRangeQuestExpiDttm("2030-01-01 00:00:00", AppDefine::QUEST_EXPIRY_ADD_SEC));
    EXPECT_FALSE(checkRangeQuestExpiDttm("2100-01-01 00:00:00", AppDefine::QUEST_EXPIRY_ADD_SEC));

    using enum Lamp::State;
    // Whole minutes decide: 3:59 ago still counts as three minutes, 4:00 does not. 23:59 hours are
    // less than a day, 24:00 are over. A login in the future counts as recent.
    for (const auto& [login, state] : {std::pair{"2024-03-05 11:56:01", In3Minute},
                                       {"2024-03-05 11:56:00", Less1Day},
                                       {"2024-03-04 12:01:00", Less1Day},
                                       {"2024-03-04 12:00:00", Over1Day},
                                       {"2024-03-09 00:00:00", In3Minute},
                                       {"", Over1Day}}) {
        EXPECT_EQ(Lamp::getState(login), state) << login;
    }
}

class NoReplyYet : public GameTest {
    void SetUp() override { launchEmpty(); }
};

TEST_F(NoReplyYet, ReadsTheParsersDefaultAndAnEmptyReplyTimeTheDevicesClock) {
    EXPECT_EQ(getServerRequestTime(), DateTime(1970, 1, 1, 1, 1, 0));
    EXPECT_TRUE(checkRangeQuestExpiDttm("1970-01-01 01:01:00", 0));

    serverClock().setServerRequestDttm("");
    EXPECT_EQ(getServerRequestTime(), DateTime::now());
    // The expiry test reads an empty reply time as the parser does.
    EXPECT_TRUE(checkRangeQuestExpiDttm("1970-01-01 01:01:00", 0));
    // With nothing added, an expiry equal to the reply time passes and one a second later fails.
    EXPECT_FALSE(checkRangeQuestExpiDttm("1970-01-01 01:01:01", 0));
}

TEST_F(ServerTime, IsEstimatedFromFramesButAgesInTheBackgroundToo) {
    session().step(61);
    session().advanceClock(std::chrono::seconds(100));
    // 61 frames make a little over two seconds. The clock's jump of 100 seconds does not move this
    // estimate, but the age of the reply includes it.
    EXPECT_EQ(serverClock().m_localDttm(), DateTime(2024, 3, 5, 12, 0, 2));
    EXPECT_NEAR(serverClock().replyAge().count(), 102, 0.1);

    EXPECT_THROW(serverClock().setServerRequestDttm("noon"), Fault);
    // The refused text leaves the earlier reply time in place.
    EXPECT_EQ(getServerRequestTime(), DateTime(2024, 3, 5, 12));
}

} // namespace
} // namespace grelo

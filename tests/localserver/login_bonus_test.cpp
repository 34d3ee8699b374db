/*
 * Moves the server's clock from day to day and looks at the home page with user.mypage2, which is
 * itself what claims a day's login bonus or pack delivery. The order of looks and waits therefore
 * matters: the first look of a day uses up its payment, and the next one shows that nothing is
 * left.
 */
#include "localserver/core/calendar.h"
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

using LoginBonuses = ServerTest;

TEST_F(LoginBonuses, ArePaidOnceADayAndAGapEndsTheSeries) {
    play("farmer");
    EXPECT_FALSE(ok("user.mypage2").contains("login_bonus"));

    const int money = status().at("money");
    set("login_bonus 3 1");
    EXPECT_EQ(ok("user.mypage2").at("login_bonus").size(), 1U);
    EXPECT_FALSE(ok("user.mypage2").contains("login_bonus"));
    // Read after both looks, so a second payment on the same day would show here too.
    EXPECT_EQ(status().at("money"), money + 200);

    wait(kDay);
    EXPECT_EQ(rowWith(ok("user.mypage2").at("login_bonus"), "type", 2).at("step"), 2);

    wait(40 * kDay);
    const Json back = ok("user.mypage2");
    EXPECT_TRUE(back.contains("comeback_bonus"));
    // Type 1 counts the days paid and goes on over the gap, this being the third; type 2 counts
    // days in a row and is gone.
    EXPECT_EQ(rowWith(back.at("login_bonus"), "type", 1).at("step"), 3);
    EXPECT_TRUE(rowWith(back.at("login_bonus"), "type", 2).is_null());
    EXPECT_EQ(rowWith(back.at("login_bonus"), "type", 3).at("step"), 1);
}

TEST_F(LoginBonuses, TheDaysLaterLooksAtTheHomePageWriteNothingAndKeepNoReplyForARetry) {
    play("farmer");
    set("login_bonus 3 1");
    for (int day = 0; day < 2; ++day) {
        // The first look of the day pays, and its retry is answered with its reply.
        const std::string first = fmt::format("first{}", day), later = fmt::format("later{}", day);
        const Json paid = device.send("user.mypage2", {}, first);
        ASSERT_TRUE(paid.contains("login_bonus")) << day;
        // With the clock moved on, a reply made afresh would differ in request_dttm, so equality
        // shows that the first one was kept.
        wait(1);
        EXPECT_EQ(device.send("user.mypage2", {}, first), paid);
        // A later look is answered afresh each time.
        const Json looked = device.send("user.mypage2", {}, later);
        wait(1);
        EXPECT_NE(device.send("user.mypage2", {}, later).at("request_dttm"), looked.at("request_dttm"));
        wait(kDay);
    }
}

TEST_F(LoginBonuses, ADailyPackDeliversOnceADayUntilItIsUsedUp) {
    play("farmer");
    set("daily_pack pack 5 2");
    for (const int delivery : {1, 2}) {
        EXPECT_EQ(ok("user.mypage2").at("daily_pack_result").at(0).at("cnt"), delivery);
        EXPECT_FALSE(ok("user.mypage2").contains("daily_pack_result"));
        wait(kDay);
    }
    EXPECT_FALSE(ok("user.mypage2").contains("daily_pack_result"));
}

} // namespace
} // namespace grelo::server

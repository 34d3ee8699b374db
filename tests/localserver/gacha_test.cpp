/*
 * Draws prizes from a running server and follows each one until it is sold or lands in the gift
 * box. A gacha.exec takes the price and leaves the prizes pending; gacha.commit then sells the
 * positions named in "sell" and boxes the others. A further draw, or a gacha.get_gacha without an
 * id, also sends a pending draw to the box. The tests therefore compare gift counts and balances
 * taken before and after, and the order of the calls matters.
 */
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

class Gacha : public ServerTest {
protected:
    void SetUp() override { play("farmer"); }
    std::size_t giftCount() { return ok("present.list", {{"gift", "1"}}).at("list").size(); }
    // Asks for the list without an id, which boxes a pending draw, so a call between a draw and
    // its commit would change what the test sees.
    Json gacha(int id) {
        const Json reply = ok("gacha.get_gacha");
        for (const Json& row : reply.at("gachas")) {
            if (row.at("id") == id) return row;
        }
        // A null has no members, so the at() of the caller throws and an unknown id fails the
        // test.
        return nullptr;
    }
};

TEST_F(Gacha, ADrawIsPaidOnceAndWaitsUntilItIsKeptOrSold) {
    const std::int64_t money = status().at("money");
    const std::size_t gifts = giftCount();
    const Json drawn = ok("gacha.exec", {{"pid", "102"}, {"sub", "1"}, {"qty", "1"}});
    ASSERT_EQ(drawn.at("items").size(), 1u);
    EXPECT_EQ(drawn.at("user_param").at("money"), money - 300);
    EXPECT_EQ(giftCount(), gifts);

    // The prize is sold back, so nothing reaches the gift box and the coins come back in part.
    const Json sold = ok("gacha.commit", {{"sell", "0"}});
    EXPECT_EQ(sold.at("sold"), 1);
    EXPECT_EQ(sold.at("unsold"), 0);
    EXPECT_GT(sold.at("sum"), 0);
    EXPECT_EQ(status().at("money"), money - 300 + sold.at("sum").get<std::int64_t>());
    EXPECT_EQ(giftCount(), gifts);
    // The first commit used up the draw, so a second one finds nothing pending.
    EXPECT_EQ(code("gacha.commit"), 1);
}

TEST_F(Gacha, ANewDrawKeepsTheOneStillPendingAndTheGuaranteeHolds) {
    const std::size_t gifts = giftCount();
    ok("gacha.exec", {{"pid", "102"}, {"sub", "1"}, {"qty", "1"}});
    const Json ten = ok("gacha.exec", {{"pid", "102"}, {"sub", "2"}});
    // The single prize went to the box when the second draw was made; the ten are still pending.
    EXPECT_EQ(giftCount(), gifts + 1);
    ASSERT_EQ(ten.at("items").size(), 10u);
    EXPECT_EQ(ten.at("lowest_rarity"), 2);
    int atLeastSR = 0;
    for (const Json& item : ten.at("items")) atLeastSR += item.at("rarity") >= 2;
    EXPECT_GE(atLeastSR, 1);

    // Positions count from 0, so 12 lies outside the ten. The whole commit is refused, and
    // position 3 can still be sold by the next one.
    EXPECT_EQ(code("gacha.commit", {{"sell", "3,12"}}), 2);
    const Json kept = ok("gacha.commit", {{"sell", "3,0"}});
    EXPECT_EQ(kept.at("sold"), 2);
    // One prize from the first draw and the eight unsold of the ten make nine.
    EXPECT_EQ(giftCount(), gifts + 9);
}

TEST_F(Gacha, ADrawLeftBehindReachesTheGiftBoxWhenTheListIsReadAgain) {
    const std::size_t gifts = giftCount();
    ok("gacha.exec", {{"pid", "102"}, {"sub", "1"}, {"qty", "1"}});
    // The result screen reads the list of its own gacha while the draw is on show.
    ok("gacha.get_gacha", {{"id", "2"}});
    EXPECT_EQ(giftCount(), gifts);
    ok("gacha.get_gacha");
    EXPECT_EQ(giftCount(), gifts + 1);
    EXPECT_EQ(code("gacha.commit"), 1);
}

TEST_F(Gacha, WhatThePlayerLacksRefusesTheDrawAndChangesNothing) {
    struct Case {
        const char* setUp;
        Fields fields;
        int code;
    };
    const Case cases[] = {
        {"hold gold 40", {{"pid", "102"}, {"sub", "2"}}, 4},
        {"hold money 299", {{"pid", "102"}, {"sub", "1"}, {"qty", "1"}}, 3},
        {"algt 1", {{"pid", "105"}, {"sub", "1"}, {"algt", "1"}, {"qty", "1"}}, 9},
        {"hold ticket 0 1", {{"id", "4"}, {"ticket", "2"}}, 5},
        {"algt 9", {{"pid", "999"}, {"sub", "1"}}, 1},
    };
    for (const Case& c : cases) {
        set(c.setUp);
        // Taken after the case's own set-up, so that a difference can come from the refused draw
        // alone.
        const Json before = status();
        EXPECT_EQ(code("gacha.exec", c.fields), c.code) << c.setUp;
        EXPECT_EQ(status(), before) << c.setUp;
    }
    // No refused draw left prizes pending.
    EXPECT_EQ(code("gacha.commit"), 1);
}

TEST_F(Gacha, AllGachaTicketsAndLimitsAreCounted) {
    set("algt 5");
    set("hold gold 1000");
    ok("gacha.exec", {{"pid", "105"}, {"sub", "1"}, {"algt", "1"}, {"qty", "2"}});
    // Two draws at two tickets each leave 1 of the 5.
    EXPECT_EQ(ok("gacha.get_gacha").at("algt"), 1);
    for (int i = 0; i < 3; ++i) ok("gacha.exec", {{"pid", "105"}, {"sub", "2"}});
    EXPECT_EQ(gacha(5).at("products").at(1).at("buyable"), 0);
    EXPECT_EQ(code("gacha.exec", {{"pid", "105"}, {"sub", "2"}}), 6);
}

TEST_F(Gacha, StepsAdvanceAndTheCycleEndsAtItsLimit) {
    set("hold gold 1000");
    EXPECT_EQ(gacha(3).at("hide_empty"), 0);
    // Two cycles of three steps are six draws; after step 3 the first cycle goes back to step 1.
    for (int loop = 0; loop < 2; ++loop) {
        for (int step = 1; step <= 3; ++step) {
            EXPECT_EQ(gacha(3).at("step"), step);
            ok("gacha.exec", {{"id", "3"}, {"ssub", "1"}});
        }
    }
    EXPECT_EQ(gacha(3).at("loop_cnt"), 2);
    EXPECT_EQ(gacha(3).at("hide_empty"), 1);
    EXPECT_EQ(gacha(5).at("hide_empty"), 0);
    EXPECT_EQ(code("gacha.exec", {{"id", "3"}, {"ssub", "1"}}), 7);
}

TEST_F(Gacha, PrizesCarryTheirRatesAndWhatIsHeld) {
    set("hold avatar 3 502");
    const Json list = ok("gacha.prize_list", {{"id", "2"}});
    EXPECT_EQ(list.at("rarities").size(), 4u);
    EXPECT_EQ(list.at("rarities").at(0).at("rate"), "60.0%");
    for (const Json& prize : list.at("items")) {
        if (prize.at("item_id") == 502) EXPECT_EQ(prize.at("have_num"), 3);
    }
    EXPECT_EQ(code("gacha.prize_list", {{"id", "77"}}), 1);
}

TEST_F(Gacha, AWindowsNewPrizesAreNewForItsFirstWeek) {
    const std::string opened = gacha(2).at("st_dttm");
    const Json prizes = ok("gacha.prize_list", {{"id", "2"}}).at("items");
    const Json dress = rowWith(prizes, "item_id", 615);
    // Dropping the ten characters of the date leaves the time of day to compare.
    EXPECT_EQ(dress.at("new_st_dttm"), opened);
    // The window opens at midnight, so its seventh day ends at the same time of day.
    EXPECT_EQ(dress.at("new_ed_dttm").get<std::string>().substr(10), opened.substr(10));
    // The dates are compared as text, which gives their order in time because the larger units
    // come first.
    EXPECT_GT(dress.at("new_ed_dttm").get<std::string>(), opened);
    EXPECT_FALSE(rowWith(prizes, "item_id", 502).contains("new_st_dttm"));
}

} // namespace
} // namespace grelo::server

/*
 * Dresses a prepared player through avatar.change and checks the result in later avatar.get_status
 * and farm requests, so that what counts is the state the server kept and not just its reply. The
 * expected ids and counts rest on the outfit below, which the farmer wears when a test begins. A
 * married player stands in where the status should name a partner.
 */
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

// The prepared outfit: face 101, eyes 202, nose 301, mouth 402, hair 511, dungarees 611 (top and bottom), socks 801,
// boots 904 in pattern 2, crown 1005, scarf 1101 and watering can 1201.
constexpr const char* kPrepared = "101,202,301,402,511,611,801,904,1005,1101,1201";
// A pattern's place follows the item's id and not its place in kPrepared: boots 904 stand at index
// 7 there, but their pattern 2 is at index 8, which is 904 / 100 - 1.
constexpr const char* kPreparedPatterns = "0,0,0,0,0,0,0,0,2,0,0,0,0,0,0,0,0";

class Wardrobe : public ServerTest {
protected:
    void SetUp() override { play("farmer"); }
    // Goes through send and returns the whole reply, because the refusal cases need to read a
    // res_code other than 0.
    Json change(const std::string& items, const std::string& patterns = kPreparedPatterns) {
        return device.send("avatar.change", {{"items", items}, {"patterns", patterns}});
    }
};

TEST_F(Wardrobe, TheStatusHasTheOutfitItsPatternsAndAWardrobeWithoutAPartnerForASinglePlayer) {
    const Json reply = ok("avatar.get_status", {{"partner", "1"}});
    EXPECT_EQ(reply["avatar"]["items"], Json::parse("[101,202,301,402,511,611,801,904,1005,1101,1201]"));
    EXPECT_EQ(reply["pattern"], reply["avatar"]["pattern"]);
    EXPECT_EQ(reply["pattern"][8], 2);
    EXPECT_GT(reply["item"].size(), 40U);
    const Json shirt = rowWith(reply["item"], "avatar_item_id", 603);
    ASSERT_FALSE(shirt.is_null());
    EXPECT_EQ(shirt["num"], 1);
    EXPECT_EQ(shirt["use_dttm"], "");
    EXPECT_EQ(shirt["lock_flg"], 0);
    // The partner was asked for, but the farmer has none: the key is left out, not sent empty.
    EXPECT_FALSE(reply.contains("partner_data"));

    ok("user.lock_item", {{"kind", "2"}, {"ids[]", "603"}});
    EXPECT_EQ(rowWith(ok("avatar.get_status")["item"], "avatar_item_id", 603)["lock_flg"], 1);
}

TEST_F(Wardrobe, EachUltraRareItemHeldCountsOnTheFarmPagesWornOrNot) {
    const Fields ownFarm = {{"farm", "0"}};
    const Fields friendsFarm = {{"farm", "0"}, {"ouid", "42"}};
    EXPECT_EQ(ok("user.mypage2")["user"]["URItemNum"], 0);
    set("hold avatar 1 1008");
    set("hold avatar 1 1007");
    EXPECT_EQ(ok("user.mypage2")["user"]["URItemNum"], 1);
    EXPECT_EQ(ok("farm.get_status2", ownFarm)["URItemNum"], 1);
    EXPECT_EQ(ok("farm.get_status2", friendsFarm)["URItemNum"], 1) << "the player's own, not the host's";
    set("hold avatar 0 1008");
    // 1007 is still held here, so the count of 0 shows that 1008 alone made the earlier 1.
    EXPECT_EQ(ok("user.mypage2")["user"]["URItemNum"], 0);
}

TEST_F(Wardrobe, AChangeIsWornStampsTheNewItemsOnlyAndShowsOnTheFarm) {
    const std::string hashBefore = ok("user.mypage2")["avatar"]["hash"];
    wait(60);
    // Dungarees 611 give way to 603 and 703, whose patterns 2 and 1 go in at indexes 5 and 6.
    const Json reply = ok("avatar.change", {{"items", "101,202,301,402,511,801,904,1005,1101,1201,603,703"},
                                            {"patterns", "0,0,0,0,0,2,1,0,2,0,0,0,0,0,0,0,0"}});
    EXPECT_EQ(reply["avatar"]["pattern"][5], 2);

    const Json status = ok("avatar.get_status");
    EXPECT_NE(rowWith(status["item"], "avatar_item_id", 603)["use_dttm"], "");
    EXPECT_NE(rowWith(status["item"], "avatar_item_id", 703)["use_dttm"], "");
    // 101 was worn before and stays on, so it gets no stamp.
    EXPECT_EQ(rowWith(status["item"], "avatar_item_id", 101)["use_dttm"], "");
    const Json farm = ok("user.mypage2")["avatar"];
    // The order sent is kept: sorted by id, 1201 would be last.
    EXPECT_EQ(farm["items"].back(), 703);
    EXPECT_NE(farm["hash"], hashBefore);
}

TEST_F(Wardrobe, WhatCannotBeWornIsRefusedAndChangesNothing) {
    struct Case {
        const char* items;
        const char* patterns;
        int code;
    };
    const Case cases[] = {
        {"101,202,301,402,513,611", kPreparedPatterns, 1},                   // not held
        {"101,202,301,402,511,611,611", kPreparedPatterns, 1},               // twice
        {"101,202,301,402,511,601", kPreparedPatterns, 2},                   // a man's shirt
        {"101,202,301,402,511,611", "0,0,0,0,0,4,0,0,0,0,0,0,0,0,0,0,0", 3}, // no fifth pattern
        {"101,102,202,301,402,511", kPreparedPatterns, 4},                   // two faces
        {"202,301,402,511", kPreparedPatterns, 4},                           // no face
        {"101,202,301,402,511", "0,0,0", -1},
        {"101,x", kPreparedPatterns, -1},
    };
    set("give avatar 1 102");
    set("give avatar 1 601");
    // 102 and 601 were given just above, so these two are refused with 4 and 2 for how they are
    // worn, and not with 1 as items not held.
    for (const Case& c : cases) EXPECT_EQ(change(c.items, c.patterns)["res_code"], c.code) << c.items;
    // Eleven is the size of kPrepared.
    EXPECT_EQ(ok("avatar.get_status")["avatar"]["items"].size(), 11U);
    EXPECT_EQ(change(kPrepared)["res_code"], 0);
}

class MarriedWardrobe : public ServerTest {
protected:
    void SetUp() override { play("married"); }
};

TEST_F(MarriedWardrobe, TheStatusNamesTheSpouseAndTheirOutfitWhenAskedTo) {
    const Json reply = ok("avatar.get_status", {{"partner", "1"}});
    const Json& users = reply["partner_data"]["users"];
    ASSERT_EQ(users.size(), 2U);
    EXPECT_EQ(rowWith(users, "user_id", 1002)["part"], 0);
    EXPECT_EQ(rowWith(users, "user_id", 1001)["part"], 1);
    EXPECT_FALSE(reply["partner_data"]["partner_avatar"]["items"].empty());
    EXPECT_FALSE(ok("avatar.get_status", {{"partner", "0"}}).contains("partner_data"));
}

} // namespace
} // namespace grelo::server

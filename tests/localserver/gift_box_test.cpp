#include <set>

#include "localserver/core/calendar.h"
#include "localserver/core/database.h"
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

class GiftBox : public ServerTest {
protected:
    void SetUp() override { play("new"); }

    Json presents() { return ok("present.list", {{"gift", "0"}}).at("list"); }
    std::string idxOf(const Json& row) { return std::to_string(row.at("idx").get<std::int64_t>()); }
    std::int64_t held(const std::string& kind, const std::string& key, int id) {
        const Json row = rowWith(ok("user.get_item", {{"id", kind}}).at(key), key + "_id", id);
        return row.is_null() ? 0 : row.at("num").get<std::int64_t>();
    }
};

TEST_F(GiftBox, APresentNamesItsSenderAndTheIntervalTowardThem) {
    set("present 42 object 1 5");
    set("present_sent 42");
    const Json reply = ok("present.list", {{"gift", "0"}});
    ASSERT_EQ(reply.at("list").size(), 1);
    EXPECT_EQ(reply["list"][0]["sender_user_id"], 42);
    EXPECT_EQ(reply["list"][0]["expiry_dttm"].get<std::string>().size(), 19);
    EXPECT_EQ(rowWith(reply.at("friends"), "user_id", 42)["present_status"], 0);
    wait(3601);
    EXPECT_EQ(rowWith(ok("present.list").at("friends"), "user_id", 42)["present_status"], 1);
}

TEST_F(GiftBox, ReceivingTakesWhatFitsAndLeavesTheRestWithOver) {
    set("gift object 1 5");
    set("gift money 100");
    const Json box = presents();
    ASSERT_EQ(box.size(), 2);
    const Json all = ok("present.receive", {{"idx", idxOf(box[0]) + "," + idxOf(box[1])}});
    EXPECT_EQ(all["received"].size(), 2);
    EXPECT_EQ(all["over"], false);
    EXPECT_EQ(held("2", "object", 5), 1);
    EXPECT_TRUE(presents().empty());
    EXPECT_EQ(code("present.receive", {{"idx", idxOf(box[0])}}), 1) << "received already";

    // A full warehouse keeps a new kind of decoration in the box.
    const int capacity = ok("user.get_item", {{"id", "2"}}).at("user").at("item_cap");
    for (int id = 1; id <= capacity + 1; ++id) set("gift object 1 " + std::to_string(id));
    const Json crowded = presents();
    std::string idx;
    for (const Json& row : crowded) idx += (idx.empty() ? "" : ",") + idxOf(row);
    const Json part = ok("present.receive", {{"idx", idx}});
    EXPECT_EQ(part["over"], true);
    EXPECT_LT(part["received"].size(), crowded.size());
    EXPECT_EQ(presents().size(), crowded.size() - part["received"].size());
}

TEST_F(GiftBox, SavedValuablesAreReceivedByTheirIndex) {
    set("saved gold 50");
    set("saved item 3 2");
    const Json saved = ok("saved_item.list").at("list");
    ASSERT_EQ(saved.size(), 2);
    const Json reply = ok("saved_item.receive", {{"idx", idxOf(saved[1])}});
    EXPECT_EQ(reply["received"], Json::array({saved[1]["idx"]}));
    EXPECT_EQ(held("8", "support_item", 2), 3);
    EXPECT_EQ(ok("saved_item.list").at("list").size(), 1);
    EXPECT_EQ(code("saved_item.receive", {{"idx", ""}}), -1);
}

TEST_F(GiftBox, WhatWasBoughtOutlivesItsDaysInTheBoxAmongTheValuablesWhereAPresentLapses) {
    // Presents lapse: a friend's and the game's free gift.
    set("present 42 object 1 5");
    set("gift money 300");
    // Bought: a daily pack's share, a gacha prize kept, and what a paid sweepstakes entry won.
    set("daily_pack seven 10 7");
    ASSERT_EQ(ok("user.mypage2").at("daily_pack_result").size(), 1u);
    set("give money 1000");
    ok("gacha.exec", {{"pid", "102"}, {"sub", "1"}, {"qty", "1"}});
    ok("gacha.commit");
    set("sweepstakes won item 2 1");
    ASSERT_EQ(presents().size(), 5u);
    // The box tells which of them are kept, which the game shows without a deadline.
    std::multiset<std::string> kept;
    for (const Json& row : presents()) {
        if (row.at("kept") == 1) kept.insert(row.at("text"));
    }
    EXPECT_EQ(kept, (std::multiset<std::string>{"seven", "轉蛋獎品", "抽獎獎品"}));
    // What the rankings' past periods pay meanwhile comes later and is not among these.
    const std::int64_t last = presents().at(0).at("idx");
    const auto ours = [&] {
        std::size_t count = 0;
        for (const Json& row : presents()) count += row.at("idx").get<std::int64_t>() <= last;
        return count;
    };

    wait(30 * kDay - 60);
    EXPECT_EQ(ours(), 5u) << "nothing goes before its expiry";
    EXPECT_TRUE(ok("saved_item.list").at("list").empty());
    wait(kDay);
    EXPECT_EQ(ours(), 0u);
    const Json saved = ok("saved_item.list").at("list");
    std::multiset<std::string> texts;
    for (const Json& row : saved) texts.insert(row.at("text"));
    EXPECT_EQ(texts, (std::multiset<std::string>{"seven", "轉蛋獎品", "抽獎獎品"}));
    ASSERT_EQ(saved.size(), 3u);
    // Each is still received as a valuable, once.
    const std::int64_t gold = status().at("gold");
    std::string idx;
    for (const Json& row : saved) idx += (idx.empty() ? "" : ",") + idxOf(row);
    EXPECT_EQ(ok("saved_item.receive", {{"idx", idx}}).at("received").size(), 3u);
    EXPECT_EQ(status().at("gold"), gold + 10);
    EXPECT_TRUE(ok("saved_item.list").at("list").empty());
    // A later look moves nothing twice.
    wait(kDay);
    EXPECT_TRUE(ok("saved_item.list").at("list").empty());
}

/// A box left open over a gift's lapse, or listed on another device before it, still sends the gift's index: the
/// world's moment decides, never what was shown.
TEST_F(GiftBox, WhatLapsedAfterItWasListedIsNeitherReceivedNorPaid) {
    set("gift gold 10");
    set("present 42 money 100");
    set("sweepstakes won item 2 1");
    const Json lapses = presents();
    ASSERT_EQ(lapses.size(), 3u);
    std::string lapsing;
    for (const Json& row : lapses) lapsing += (lapsing.empty() ? "" : ",") + idxOf(row);
    wait(29 * kDay);
    set("gift gold 7");
    // The box stays open over the lapse of all but the newest, which the rankings' rewards may follow.
    const Json fresh = rowWith(presents(), "text", lapses.at(2).at("text"));
    ASSERT_GT(fresh.at("idx"), lapses.at(0).at("idx"));
    wait(kDay + 60);
    const Json before = status();
    for (const std::string& idx : {lapsing, idxOf(lapses.at(2))}) {
        EXPECT_EQ(code("present.receive", {{"idx", idx}}), 1) << idx;
    }
    const Json reply = ok("present.receive", {{"idx", lapsing + "," + idxOf(fresh)}});
    EXPECT_EQ(reply.at("received"), Json::array({fresh.at("idx")}));
    EXPECT_EQ(reply.at("over"), false);
    const Json after = status();
    EXPECT_EQ(after.at("gold"), before.at("gold").get<std::int64_t>() + 7);
    EXPECT_EQ(after.at("money"), before.at("money"));
    // What was won is kept among the valuables.
    EXPECT_FALSE(rowWith(ok("saved_item.list").at("list"), "text", lapses.at(0).at("text")).is_null());
    // The count on the farm leaves out what has lapsed before any look at the box.
    wait(31 * kDay);
    const Json counted = ok("user.mypage2").at("present").at("num");
    EXPECT_EQ(counted, presents().size());
}

TEST_F(GiftBox, APreparedPlayerFindsPresentsAndValuables) {
    play("farmer");
    EXPECT_GE(presents().size(), 11) << "more than a page";
    EXPECT_FALSE(ok("saved_item.list").at("list").empty());
}

class Sales : public ServerTest {
protected:
    void SetUp() override { play("farmer"); }
};

TEST_F(Sales, EachKindSellsAtItsValueAndRefusesWhatCannotGo) {
    set("hold object 3 5");
    set("hold interior 2 1");
    const std::int64_t money = status().at("money");
    const Json sold = ok("user.sell_object", {{"item", "[[5,2]]"}});
    EXPECT_EQ(sold["sold"][0]["num"], 2);
    EXPECT_EQ(status().at("money"), money + sold["sum"].get<std::int64_t>());
    EXPECT_EQ(ok("user.sell_interior_item", {{"item", "[[1,2]]"}})["sold"].size(), 1);

    struct Case {
        const char* api;
        const char* item;
        int code;
    };
    for (const auto& [api, item, expected] : std::vector<Case>{
             {"user.sell_object", "[[5,2]]", 2},        // one is left
             {"user.sell_object", "[[9999,1]]", 1},     // no such decoration
             {"user.sell_object", "[[5,0]]", -1},       // nothing to sell
             {"user.sell_support_item", "[[14,1]]", 3}, // the present ticket is never sold
             {"user.sell_avatar_item", "[[101,1]]", 3}, // nor is a face
         }) {
        EXPECT_EQ(code(api, {{"item", item}}), expected) << api << " " << item;
    }
    EXPECT_EQ(status().at("money"), money + sold["sum"].get<std::int64_t>() + 2 * 100) << "refusals change nothing";
}

TEST_F(Sales, TheWornPieceOfAnAvatarItemStays) {
    set("hold avatar 2 611"); // the overalls that the farmer wears
    EXPECT_EQ(code("user.sell_avatar_item", {{"item", "[[611,2]]"}}), 3);
    EXPECT_EQ(ok("user.sell_avatar_item", {{"item", "[[611,1]]"}})["sold"][0]["num"], 1);
    EXPECT_EQ(code("user.sell_avatar_item", {{"item", "[[611,1]]"}}), 3);
}

TEST_F(Sales, AThankYouLandsOnTheSendersBoard) {
    EXPECT_TRUE(ok("board.post_topic", {{"ouid", "42"}, {"text", "謝謝你的禮物！"}}).contains("idx"));
    EXPECT_EQ(code("board.post_topic", {{"ouid", "42"}, {"text", " "}}), 5);
    EXPECT_EQ(code("board.post_topic", {{"ouid", "9"}, {"text", "嗨"}}), 1);
}

/// A gift as a release before kept gifts wrote it into the box.
struct EarlierGift {
    int kind;
    int item;
    int num;
    const char* message;
    int sender;
    /// Bought or owed: it never lapses.
    bool owed;
};

TEST(OlderGiftBox, WhatAnEarlierReleaseBoxedForWhatWasBoughtOrOwedIsStillThePlayersAMonthAfterTheUpgrade) {
    // What each release wrote; the later wrote all that the earlier did, and gave the room's pieces back too.
    const std::vector<EarlierGift> before = {
        {5, 0, 30, "七日鑽石禮包", -1, true},  // a daily pack's second share
        {1, 5, 1, "轉蛋獎品", -1, true},       // a gacha prize kept to the box
        {1, 3, 1, "夫妻農場的裝飾", -1, true}, // a divorce's decoration, the warehouse full
        {3, 2, 4, "合作獎勵", -1, true},        {3, 1, 2, "「每週人氣王」第3名的獎勵", -1, true},
        {3, 1, 1, "抽獎獎品", -1, true},        {5, 0, 10, "回歸獎勵", -1, false}, // the come-back bonus, free
        {4, 0, 300, "送給你的禮物", -1, false}, {1, 2, 1, "", 42, false},          // a neighbour's present
    };
    std::vector<EarlierGift> later = before;
    later.push_back({22, 9, 1, "夫妻房間的家具", -1, true});
    for (const auto& [release, gifts] : {std::pair{"91749311", before}, std::pair{"ce0f1507", later}}) {
        SCOPED_TRACE(release);
        const SavedWorld saved("older-gifts", "farmer");
        const std::int64_t sent = *saved.options.time - kDay;
        {
            Database db(saved.file);
            db.script("ALTER TABLE gifts DROP COLUMN kept");
            db.run("DELETE FROM seeds WHERE name = 'kept gifts'");
            for (const EarlierGift& gift : gifts) {
                db.run(
                    "INSERT INTO gifts (user, kind, item, num, message, sent, sender, expiry) "
                    "VALUES (1001, ?, ?, ?, ?, ?, ?, ?)",
                    {gift.kind, gift.item, gift.num, gift.message, sent, gift.sender, sent + 30 * kDay});
            }
        }
        ServerOptions upgraded = saved.options;
        {
            // The upgrade, a day later: the box shows which never lapse.
            const LocalServer server(upgraded);
            Device device(server.port());
            device.uuid = saved.uuid;
            ASSERT_EQ(device.login().at("res_code"), 0);
            const Json box = device.send("present.list", {{"gift", "0"}}).at("list");
            for (const EarlierGift& gift : gifts) {
                const Json row = rowWith(box, "text", gift.message);
                ASSERT_FALSE(row.is_null()) << gift.message;
                EXPECT_EQ(row.at("kept"), gift.owed ? 1 : 0) << gift.message;
            }
        }
        upgraded.time = *upgraded.time + 33 * kDay;
        const LocalServer server(upgraded);
        Device device(server.port());
        device.uuid = saved.uuid;
        ASSERT_EQ(device.login().at("res_code"), 0);
        // Out of the box, each of them, when its 30 days were over; what the month itself paid may be there.
        const Json box = device.send("present.list", {{"gift", "0"}});
        for (const EarlierGift& gift : gifts)
            EXPECT_TRUE(rowWith(box.at("list"), "text", gift.message).is_null()) << gift.message;
        std::multiset<std::string> texts;
        const Json valuables = device.send("saved_item.list").at("list");
        for (const Json& row : valuables) texts.insert(row.at("text"));
        for (const EarlierGift& gift : gifts) {
            EXPECT_EQ(texts.count(gift.message), gift.owed ? 1U : 0U) << gift.message;
        }
        for (const char* free : {"登入獎勵", "活動贈禮", "維護補償"}) EXPECT_EQ(texts.count(free), 0U) << free;
        // And it is received as any valuable.
        const Json pack = rowWith(valuables, "text", "七日鑽石禮包");
        ASSERT_FALSE(pack.is_null());
        const std::int64_t gold = device.send("user.return").at("user_param").at("gold");
        EXPECT_EQ(device.send("saved_item.receive", {{"idx", std::to_string(pack.at("idx").get<std::int64_t>())}})
                      .at("res_code"),
                  0);
        EXPECT_EQ(device.send("user.return").at("user_param").at("gold"), gold + 30);
    }
}

/// A bought gift whose 30 days had run before the upgrade had lapsed as that release showed it, at the next look:
/// it is neither in the box nor among the saved valuables after the upgrade. One with a day left is kept.
TEST(OlderGiftBox, ABoughtGiftThatLapsedBeforeTheUpgradeStaysLapsed) {
    const SavedWorld saved("older-lapsed-gifts", "farmer");
    const std::int64_t now = *saved.options.time;
    {
        Database db(saved.file);
        db.script("ALTER TABLE gifts DROP COLUMN kept");
        db.run("DELETE FROM seeds WHERE name = 'kept gifts'");
        for (const auto& [message, expiry] :
             {std::pair{"七日鑽石禮包", now - kHour}, std::pair{"轉蛋獎品", now + kDay}}) {
            db.run(
                "INSERT INTO gifts (user, kind, item, num, message, sent, sender, expiry) "
                "VALUES (1001, 5, 0, 30, ?, ?, -1, ?)",
                {message, expiry - 30 * kDay, expiry});
        }
    }
    const LocalServer server(saved.options);
    Device device(server.port());
    device.uuid = saved.uuid;
    ASSERT_EQ(device.login().at("res_code"), 0);
    const Json box = device.send("present.list", {{"gift", "0"}}).at("list");
    EXPECT_TRUE(rowWith(box, "text", "七日鑽石禮包").is_null());
    EXPECT_EQ(rowWith(box, "text", "轉蛋獎品").value("kept", 0), 1);
    EXPECT_TRUE(rowWith(device.send("saved_item.list").at("list"), "text", "七日鑽石禮包").is_null());
}

} // namespace
} // namespace grelo::server

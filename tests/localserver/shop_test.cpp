#include "localserver/core/database.h"
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

class Shop : public ServerTest {
protected:
    void SetUp() override { play("farmer"); }
    Json product(int id) { return rowWith(ok("shop.get_product").at("products"), "id", id); }
    Json buy(int id, int qty) {
        return device.send("shop.buy", {{"id", std::to_string(id)}, {"qty", std::to_string(qty)}});
    }
};

TEST_F(Shop, AGoodsIsPaidForInItsCurrencyAndLandsInTheWarehouse) {
    const Json before = product(3);
    const std::int64_t money = status().at("money");
    const Json reply = buy(3, 3);
    ASSERT_EQ(reply.at("res_code"), 0);
    EXPECT_EQ(reply["user_param"]["money"], money - 3 * before.at("price").get<int>());
    EXPECT_EQ(product(3).at("owned"), before.at("owned").get<int>() + 3);

    const std::int64_t gold = status().at("gold");
    ASSERT_EQ(buy(106, 2).at("res_code"), 0);
    EXPECT_EQ(status().at("gold"), gold - 2 * product(106).at("price").get<int>());
    const Json log = ok("user.get_consume_log").at("consum_log");
    EXPECT_EQ(log.front().at("type"), 10);
}

TEST_F(Shop, RefusalsByCode) {
    EXPECT_EQ(buy(9999, 1).at("res_code"), 1);
    set("hold gold 3");
    EXPECT_EQ(buy(109, 1).at("res_code"), 3);
    set("hold money 10");
    EXPECT_EQ(buy(1, 1).at("res_code"), 2);
    set("full_warehouse avatar");
    set("hold money 9000");
    EXPECT_EQ(buy(40, 1).at("res_code"), 5);
    EXPECT_EQ(code("shop.buy", {{"id", "1"}, {"qty", "0"}}), -1);
}

TEST_F(Shop, ABeginnerIsTooWeakForSomeSeedsAndDecorations) {
    play("new");
    EXPECT_EQ(buy(9, 1).at("res_code"), 6);  // a peach needs 45 strength
    EXPECT_EQ(buy(26, 1).at("res_code"), 7); // a windmill needs 30 intelligence
    EXPECT_EQ(buy(1, 1).at("res_code"), 0);
}

TEST_F(Shop, LimitsCountPerPlayerAndDailyOnesComeBackTomorrow) {
    EXPECT_EQ(product(62).at("buyable"), 3);
    EXPECT_EQ(product(1).at("buyable"), -1);
    EXPECT_EQ(buy(62, 4).at("res_code"), 4);
    ASSERT_EQ(buy(62, 3).at("res_code"), 0);
    EXPECT_EQ(product(62).at("buyable"), 0);
    EXPECT_EQ(buy(62, 1).at("res_code"), 4);
    wait(24 * 3600);
    EXPECT_EQ(product(62).at("buyable"), 3);

    ASSERT_EQ(buy(103, 1).at("res_code"), 0);
    wait(24 * 3600);
    EXPECT_EQ(product(103).at("buyable"), 0);
}

TEST_F(Shop, TheSweepstakesTellTheShopHowManyEntriesAreLeft) {
    const Json before = ok("shop.get_product").at("sweep");
    EXPECT_EQ(before.at("is_accept_sweep"), true);
    ASSERT_EQ(code("sweep.apply", {{"id", "3"}, {"num", "2"}}), 0);
    EXPECT_EQ(ok("shop.get_product").at("sweep").at("can_apply_num"), before.at("can_apply_num").get<int>() - 2);
}

} // namespace
} // namespace grelo::server

namespace grelo::server {
namespace {

class Billing : public ServerTest {
protected:
    void SetUp() override { play("farmer"); }
    int verify(int id, const std::string& product, const std::string& order, std::int64_t ago = 0) {
        return verifyData(id, sandboxReceipt(order, product, now() - ago));
    }
    int verifyData(int id, const std::string& data) {
        return code("billing.verify", {{"id", std::to_string(id)}, {"data", data}, {"signature", "sandbox"}});
    }
};

TEST_F(Billing, OneListSellsGoldTicketsAndDailyPacksAndCountsTheMonth) {
    const Json list = ok("billing.get_item");
    EXPECT_EQ(rowWith(list.at("items"), "id", 11).at("algt"), 1);
    EXPECT_EQ(list.at("daily_packs").size(), 1u);
    EXPECT_EQ(list.at("monthly_amount"), 0);
    const int tickets = list.at("algt");

    const std::int64_t gold = status().at("gold");
    EXPECT_EQ(verify(2, "gold_100", "a"), 0);
    EXPECT_EQ(verify(12, "ticket_5", "b"), 0);
    EXPECT_EQ(verify(21, "daily_7", "c"), 0);
    EXPECT_EQ(verify(21, "daily_7", "c"), 4);
    EXPECT_EQ(status().at("gold"), gold + 100 + 10);
    const Json after = ok("billing.get_item");
    EXPECT_EQ(after.at("algt"), tickets + 5);
    EXPECT_EQ(after.at("monthly_amount"), 90 + 270 + 150);
    const Json running = after.at("valid_daily_pack");
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running.front().at("id"), 21);
    EXPECT_EQ(running.front().at("cnt"), 1);
}

TEST_F(Billing, AReceiptCarriesItsTimeAndItsOrderIdIsKeptForGood) {
    constexpr std::int64_t day = 24 * 3600;
    const struct {
        const char* what;
        std::string data;
        int code;
    } cases[] = {
        {"a time that is no number", R"({"orderId":"t2","productId":"gold_30","purchaseTime":"now"})", 2},
        {"older than its order id is kept", sandboxReceipt("t3", "gold_30", now() - 8 * day), 2},
        {"from days ahead", sandboxReceipt("t4", "gold_30", now() + 2 * day), 2},
        {"six days old", sandboxReceipt("t5", "gold_30", now() - 6 * day), 0},
        {"a few hours ahead", sandboxReceipt("t6", "gold_30", now() + 3 * 3600), 0},
    };
    for (const auto& [what, data, expected] : cases) EXPECT_EQ(verifyData(1, data), expected) << what;
    // Sent again once it is too old to be taken, it is still known.
    wait(2 * day);
    EXPECT_EQ(verifyData(1, sandboxReceipt("t5", "gold_30", now() - 8 * day)), 4);
}

TEST_F(Billing, AnAccountHasAFewDozenReceiptsVerifiedAnHour) {
    const std::int64_t gold = status().at("gold");
    for (int i = 0; i < 30; ++i) ASSERT_EQ(verify(1, "gold_30", "h" + std::to_string(i)), 0) << i;
    EXPECT_EQ(verify(1, "gold_30", "over"), 3) << "kept by the game, to be sent again later";
    EXPECT_EQ(verify(1, "gold_30", "h0"), 4) << "one already taken is still told so";
    EXPECT_EQ(status().at("gold"), gold + 30 * 30);
    wait(3601);
    EXPECT_EQ(verify(1, "gold_30", "over", 3601), 0);
    EXPECT_EQ(ok("billing.get_item").at("monthly_amount"), 31 * 30);
}

TEST_F(Billing, AnUndatedReceiptOfTheEarlierReleaseIsTakenOnceAndItsOrderIdKeptForGood) {
    constexpr std::int64_t day = 24 * 3600;
    const std::int64_t gold = status().at("gold");
    const std::string undated = R"({"orderId":"u1","productId":"gold_350"})";
    EXPECT_EQ(verifyData(3, undated), 0);
    EXPECT_EQ(status().at("gold"), gold + 350);
    EXPECT_EQ(verifyData(3, undated), 4);
    // Kept as the dated ones around it are, a week and two on.
    wait(8 * day);
    EXPECT_EQ(verify(1, "gold_30", "later"), 0);
    wait(8 * day);
    EXPECT_EQ(verify(1, "gold_30", "later still"), 0);
    EXPECT_EQ(verifyData(3, undated), 4);
    EXPECT_EQ(code("billing.verify",
                   {{"id", "3"}, {"receipt", R"({"orderId":"u2","productId":"gold_350","signature":"sandbox"})"}}),
              0)
        << "whole, as a store that signs inside its receipt";
    EXPECT_EQ(status().at("gold"), gold + 350 + 30 + 30 + 350);

    // Kept for good, so an account takes only the few that devices of that release can hold.
    for (int i = 3; i <= 5; ++i)
        EXPECT_EQ(verifyData(1, fmt::format(R"({{"orderId":"u{}","productId":"gold_30"}})", i)), 0) << i;
    EXPECT_EQ(verifyData(1, R"({"orderId":"u6","productId":"gold_30"})"), 2);
    EXPECT_EQ(verify(1, "gold_30", "dated"), 0) << "dated receipts are not bounded so";
}

TEST_F(Billing, ReceiptsDatedJustInsideTheirWeekStillCountInTheHour) {
    constexpr std::int64_t week = 7 * 24 * 3600;
    const std::int64_t gold = status().at("gold");
    // Each is a week old by its time of purchase, and still counts by its arrival.
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(verifyData(1, sandboxReceipt("b" + std::to_string(i), "gold_30", now() - week + 1)), 0) << i;
        wait(2);
    }
    EXPECT_EQ(verifyData(1, sandboxReceipt("over", "gold_30", now() - week + 1)), 3);
    EXPECT_EQ(verifyData(1, R"({"orderId":"undated","productId":"gold_30"})"), 3);
    EXPECT_EQ(status().at("gold"), gold + 30 * 30);
    // The hour runs from the first arrival.
    wait(3600 - 60 + 1);
    EXPECT_EQ(verify(1, "gold_30", "next hour"), 0);
}

TEST_F(Billing, OneDailyPackRunsAtATimeAndTheMonthsSpendStartsAgain) {
    ASSERT_EQ(verify(21, "daily_7", "p1"), 0);
    EXPECT_EQ(verify(21, "daily_7", "p2"), 12);
    EXPECT_EQ(verify(21, "daily_7", "p1"), 4);
    EXPECT_EQ(ok("billing.get_item").at("valid_daily_pack").size(), 1u);
    EXPECT_EQ(ok("billing.get_item").at("monthly_amount"), 150);
    wait(16 * 24 * 3600); // into May
    EXPECT_EQ(ok("billing.get_item").at("monthly_amount"), 0);
    ASSERT_EQ(verify(1, "gold_30", "may"), 0);
    EXPECT_EQ(ok("billing.get_item").at("monthly_amount"), 30);
}

TEST(RunningFiguresOfAnOlderWorld, TheMonthsSpendTheDrawsAndTheLastPresentsAreCountedOnceFromWhatIsStored) {
    SavedWorld saved("billing-older", "farmer");
    const std::int64_t now = *saved.options.time;
    {
        Database db(saved.file);
        db.run(
            "INSERT INTO receipts (id, user, price, at) VALUES ('old1', 1001, 90, ?), ('old2', 1001, 790, ?), "
            "('march', 1001, 30, ?)",
            {now - 3600, now - 7200, now - 40 * 24 * 3600});
        db.run(
            "INSERT INTO gacha_draws (user, gacha, product, sub, count, kind, price) VALUES (1001, 2, 102, 2, 1, 5, "
            "500), (1001, 2, 102, 2, 1, 5, 500)");
        db.run("INSERT INTO present_log VALUES (1001, 41, ?)", {now - 60});
        db.run("DELETE FROM present_last");
        db.run("DELETE FROM seeds WHERE name IN ('monthly_spend', 'gacha draw counts', 'present_last')");
    }
    OpenWorld world(saved);
    EXPECT_EQ(world.device.send("billing.get_item").at("monthly_amount"), 90 + 790);
    const Json counts = world.device.send("gacha.get_gacha").at("count_data");
    EXPECT_EQ(counts.at("DIA_500"), 2);
    // The older world's receipts were undated, and are known by their order ids for good, as the same receipts may
    // still come from a device of that release.
    const auto undated = [&](const char* id, const char* order, const char* product) {
        const std::string data = fmt::format(R"({{"orderId":"{}","productId":"{}"}})", order, product);
        return world.device.send("billing.verify", {{"id", id}, {"data", data}, {"signature", "sandbox"}})
            .at("res_code");
    };
    EXPECT_EQ(undated("2", "old1", "gold_100"), 4);
    EXPECT_EQ(undated("1", "march", "gold_30"), 4) << "bought forty days ago";
    EXPECT_EQ(world.device.send("present.send", {{"tuid", "41"}, {"id", "1"}, {"kind", "0"}}).at("res_code"), 3)
        << "the interval after the present of a minute ago runs";
}

} // namespace
} // namespace grelo::server

namespace grelo::server {
namespace {

/// The receipt of the release before receipts were dated, as a device of it sends it.
int sendUndated(Device& device, const std::string& order) {
    const std::string data = fmt::format(R"({{"orderId":"{}","productId":"gold_30"}})", order);
    return device.send("billing.verify", {{"id", "1"}, {"data", data}, {"signature", "sandbox"}}).at("res_code");
}

int goldOf(Device& device) {
    return device.send("user.return").at("user_param").at("gold");
}

/// A world of the release whose receipts had no time: 'recent' came two days before, 'old' ten.
void keepUndatedReceipts(Database& db, std::int64_t now) {
    db.run("DELETE FROM receipts");
    db.run(
        "INSERT INTO receipts (id, user, price, at, bought) VALUES ('recent', 1001, 30, ?1, 0), "
        "('old', 1001, 30, ?2, 0)",
        {now - 2 * 24 * 3600, now - 10 * 24 * 3600});
}

TEST(ReceiptsOfAnUpgradedWorld, AReceiptWithoutATimeIsCreditedOnceWhicheverReleasesOpenedTheWorld) {
    constexpr std::int64_t day = 24 * 3600;
    enum class Path { Directly, ThroughDatingByArrival, ThenThroughTheReleaseAfter };
    const struct {
        const char* what;
        Path path;
        int oldCode;
        int newCode;
    } cases[] = {
        {"opened directly", Path::Directly, 4, 0},
        // That release dated them by arrival at its first start and forgot 'old' then: it cannot be told from a new
        // receipt, so none without a time is taken.
        {"through the release that dated them by arrival", Path::ThroughDatingByArrival, 2, 2},
        {"and then the release after it", Path::ThenThroughTheReleaseAfter, 2, 2},
    };
    for (const auto& [what, path, oldCode, newCode] : cases) {
        SCOPED_TRACE(what);
        SavedWorld saved("receipts-upgraded", "farmer");
        const std::int64_t now = *saved.options.time;
        {
            Database db(saved.file);
            keepUndatedReceipts(db, now);
            db.run(
                "DELETE FROM seeds WHERE name IN ('monthly_spend', 'receipt_arrivals', 'receipts dated by arrival')");
            if (path != Path::Directly) {
                // What its first start did: the month's spend counted, the receipts dated as they came, those of
                // more than a week forgotten; later starts ran their own seeds after it.
                db.run("DELETE FROM seeds WHERE name IN ('present_last', 'gacha draw counts')");
                db.run("INSERT INTO seeds VALUES ('monthly_spend'), ('present_last'), ('gacha draw counts')");
                db.run("UPDATE receipts SET bought = at");
                db.run("DELETE FROM receipts WHERE bought < ?", {now - 7 * day});
            }
            if (path == Path::ThenThroughTheReleaseAfter) db.run("INSERT INTO seeds VALUES ('receipt_arrivals')");
        }
        OpenWorld world(saved);
        const int gold = goldOf(world.device);
        EXPECT_EQ(sendUndated(world.device, "recent"), 4);
        EXPECT_EQ(sendUndated(world.device, "old"), oldCode);
        // A week on, the order ids are still known.
        world.server.control().setTime(now + 8 * day);
        EXPECT_EQ(sendUndated(world.device, "recent"), 4);
        EXPECT_EQ(sendUndated(world.device, "new"), newCode);
        const Fields dated = {
            {"id", "1"}, {"data", sandboxReceipt("dated", "gold_30", now + 8 * day)}, {"signature", "sandbox"}};
        EXPECT_EQ(world.device.send("billing.verify", dated).at("res_code"), 0) << "purchases go on";
        EXPECT_EQ(goldOf(world.device), gold + 30 + (newCode == 0 ? 30 : 0));
    }
}

} // namespace
} // namespace grelo::server

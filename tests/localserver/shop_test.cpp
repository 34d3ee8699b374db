#include "localserver/core/database.h"
#include "localserver/older_worlds.h"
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

TEST_F(Billing, InAWorldThatNeverForgotAnOrderIdAReceiptsAgeAndADeviceClockAheadRefuseNothing) {
    constexpr std::int64_t day = 24 * 3600;
    const std::string account = ok("billing.get_item").at("store_account");
    const struct {
        const char* what;
        std::int64_t bought; ///< Seconds from now.
    } cases[] = {
        {"new", 0},
        {"six days old", -6 * day},
        {"a week and an hour old", -7 * day - 3600},
        {"a month old", -30 * day},
        {"a year old", -365 * day},
        {"a few hours ahead", 3 * 3600},
        {"a day and an hour ahead, as from a device clock ahead", day + 3600},
        {"a month ahead", 30 * day},
    };
    const std::int64_t gold = status().at("gold");
    int paid = 0;
    for (const auto& [what, bought] : cases) {
        SCOPED_TRACE(what);
        const std::string receipt = sandboxReceipt(what, "gold_30", now() + bought, account);
        EXPECT_EQ(verifyData(1, receipt), 0);
        ++paid;
        EXPECT_EQ(verifyData(1, receipt), 4) << "paid once";
        EXPECT_EQ(status().at("gold"), gold + 30 * paid);
    }
    // Its order id decides for good, whatever its age by then.
    wait(400 * day);
    EXPECT_EQ(verifyData(1, sandboxReceipt("new", "gold_30", now() - 400 * day, account)), 4);
    EXPECT_EQ(verifyData(1, R"({"orderId":"t2","productId":"gold_30","purchaseTime":"now"})"), 2)
        << "a time that is no number is garbled";
    EXPECT_EQ(status().at("gold"), gold + 30 * paid);
}

TEST_F(Billing, AReceiptToldToTryLaterIsPaidOnceAWeekOrAMonthOn) {
    constexpr std::int64_t day = 24 * 3600;
    const std::string account = ok("billing.get_item").at("store_account");
    const std::int64_t gold = status().at("gold");
    const auto receipt = [&](const std::string& order, std::int64_t bought) {
        return sandboxReceipt(order, "gold_30", bought, account);
    };
    const std::int64_t bought = now();
    for (int i = 0; i < 30; ++i) ASSERT_EQ(verifyData(1, receipt("h" + std::to_string(i), bought)), 0) << i;
    EXPECT_EQ(verifyData(1, receipt("a week on", bought)), 3);
    EXPECT_EQ(verifyData(1, receipt("a month on", bought)), 3);
    wait(7 * day + 3600);
    EXPECT_EQ(verifyData(1, receipt("a week on", bought)), 0);
    EXPECT_EQ(verifyData(1, receipt("a week on", bought)), 4);
    wait(23 * day);
    EXPECT_EQ(verifyData(1, receipt("a month on", bought)), 0);
    EXPECT_EQ(verifyData(1, receipt("a month on", bought)), 4);
    EXPECT_EQ(status().at("gold"), gold + 32 * 30);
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

TEST_F(Billing, ASecondDailyPackThatTheStoreChargedRunsBesideTheFirstAndTheMonthsSpendStartsAgain) {
    const std::int64_t gold = status().at("gold");
    ASSERT_EQ(verify(21, "daily_7", "p1"), 0);
    // The store page sells none while one runs; a page loaded before another copy of the game bought one still may.
    EXPECT_EQ(verify(21, "daily_7", "p2"), 0);
    EXPECT_EQ(verify(21, "daily_7", "p1"), 4);
    EXPECT_EQ(verify(21, "daily_7", "p2"), 4);
    EXPECT_EQ(status().at("gold"), gold + 10 + 10);
    EXPECT_EQ(ok("billing.get_item").at("valid_daily_pack").size(), 2u);
    EXPECT_EQ(ok("billing.get_item").at("monthly_amount"), 300);
    wait(24 * 3600);
    EXPECT_EQ(ok("user.mypage2").at("daily_pack_result").size(), 2u) << "each pays its day";
    wait(16 * 24 * 3600); // into May
    EXPECT_EQ(ok("billing.get_item").at("monthly_amount"), 0);
    ASSERT_EQ(verify(1, "gold_30", "may"), 0);
    EXPECT_EQ(ok("billing.get_item").at("monthly_amount"), 30);
}

/// A world that a release forgetting order ids (2a014b08 to 84ccfc8a) may have opened: it counted the month's spend
/// before today's release first started it. That release forgot a dated receipt's id a week after its purchase.
TEST(ReceiptsOfAWorldThatForgotOrderIds, OnlyAReceiptBoughtBeforeTheWorldKeptEveryIdAndAWeekBeforeThatIsRefusedAsOld) {
    constexpr std::int64_t day = 24 * 3600;
    SavedWorld saved("receipts-forgotten", "farmer");
    const std::int64_t opened = *saved.options.time + 3600;
    {
        Database db(saved.file);
        db.run("DELETE FROM seeds WHERE name IN ('receipt order ids kept', 'receipt order ids never forgotten')");
        db.run("DELETE FROM settings WHERE name LIKE 'receipts_kept_since%'");
    }
    saved.options.time = opened;
    OpenWorld world(saved);
    const auto verify = [&](const std::string& order, std::int64_t bought) {
        return world.device
            .send("billing.verify",
                  {{"id", "1"}, {"data", sandboxReceipt(order, "gold_30", bought)}, {"signature", "sandbox"}})
            .at("res_code")
            .get<int>();
    };
    const int gold = world.device.send("user.return").at("user_param").at("gold");
    EXPECT_EQ(verify("eight days before", opened - 8 * day), 2) << "may have been paid and forgotten";
    EXPECT_EQ(verify("six days before", opened - 6 * day), 0) << "its id was still known";
    EXPECT_EQ(verify("six days before", opened - 6 * day), 4);
    // Bought since, it is never old, however long it waits on the device.
    world.server.control().setTime(opened + 40 * day);
    EXPECT_EQ(verify("bought at the start", opened), 0);
    EXPECT_EQ(verify("bought at the start", opened), 4);
    EXPECT_EQ(world.device.send("user.return").at("user_param").at("gold"), gold + 60);
}

/// A world that 8f66dc85 kept without a clock, whose last moment is `W`, opened while the machine's clock reads
/// otherwise. It may have paid and forgotten a receipt more than a week older than the world's moment; one bought
/// after this release's first start is never old, however far the machine's clock ran ahead or behind.
TEST(ReceiptsOfAWorldThatForgotOrderIds, AreOldByTheWorldsMomentAndNoneBoughtAfterTheFirstStartIs) {
    constexpr Time day = kDay;
    const Fixture fixture = fixtureNamed("honolulu");
    struct Receipt {
        std::string order;
        Time bought; ///< From the world's last moment.
        int code;
    };
    const struct {
        const char* what;
        Time start; ///< The machine's reading at the first start, from the world's last moment.
        Time setTo; ///< Its reading once the receipts come.
        std::vector<Receipt> receipts;
    } cases[] = {
        {"a right clock", 0, kHour, {{"8 days old", -8 * day, 2}, {"6 days old", -6 * day, 0}}},
        {"10 days behind the world",
         -10 * day,
         -10 * day + kHour,
         {{"12 days before the world's moment", -12 * day, 2}, {"bought since", -10 * day + kHour, 0}}},
        {"10 days ahead, then set right",
         12 * day,
         2 * day + kHour,
         {{"8 days old", -8 * day, 2}, {"bought once set right", 2 * day + kHour, 0}}},
        {"6 days ahead, then set right", 8 * day, 2 * day + kHour, {{"bought once set right", 2 * day + kHour, 0}}},
    };
    for (const auto& [what, start, setTo, receipts] : cases) {
        SCOPED_TRACE(what);
        Unpacked world(fixture);
        const Time last = lastWritten(world);
        world.saved.options.time = last + start;
        world.saved.options.timeZone = fixture.zone;
        LocalServer server(world.saved.options);
        server.control().setTime(last + setTo);
        Device device(server.port());
        device.uuid = world.uuids.at(1001);
        ASSERT_EQ(device.login().at("res_code"), 0);
        const auto verify = [&](const Receipt& receipt) {
            const std::string data = sandboxReceipt(receipt.order, "gold_30", last + receipt.bought);
            return device.send("billing.verify", {{"id", "1"}, {"data", data}, {"signature", "sandbox"}})
                .at("res_code")
                .get<int>();
        };
        for (const Receipt& receipt : receipts) EXPECT_EQ(verify(receipt), receipt.code) << receipt.order;
        // For days on, and once the world has met the machine.
        for (const Time on : {day, 5 * day, 30 * day}) {
            server.control().setTime(last + setTo + on);
            const Receipt later{fmt::format("{} days on", on / day), setTo + on, 0};
            EXPECT_EQ(verify(later), 0) << later.order;
            EXPECT_EQ(verify(later), 4) << later.order;
        }
    }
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

/// A world of the release whose receipts had no time: 'recent' came two days before, 'old' ten. Its releases kept
/// no order id from being forgotten.
void keepUndatedReceipts(Database& db, std::int64_t now) {
    db.run("DROP TRIGGER receipts_never_forgotten");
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

/// A world of this release that a release forgetting order ids started again, as a player back on an older build
/// does: at each start it forgot the order ids of receipts more than a week old by its moment, and would pay them
/// again. None is forgotten, and each receipt is told that it was paid.
TEST(ReceiptsOfAWorldThatForgotOrderIds, NoOrderIdIsForgottenByAnOlderReleaseThatStartsTheWorldAgain) {
    SavedWorld saved("receipts-started-by-an-older-release", "farmer");
    const std::int64_t now = *saved.options.time;
    const std::string older = sandboxReceipt("eight days old", "gold_30", now - 8 * kDay),
                      fresh = sandboxReceipt("fresh", "gold_30", now);
    const auto verify = [](Device& device, const std::string& receipt) {
        return device.send("billing.verify", {{"id", "1"}, {"data", receipt}, {"signature", "sandbox"}})
            .at("res_code")
            .get<int>();
    };
    int gold = 0;
    {
        OpenWorld world(saved);
        ASSERT_EQ(verify(world.device, older), 0);
        ASSERT_EQ(verify(world.device, fresh), 0);
        gold = goldOf(world.device);
    }
    const std::int64_t later = now + 2 * kDay;
    // That release's start, two days on.
    Database(saved.file).run("DELETE FROM receipts WHERE bought < ?", {later - 7 * kDay});
    saved.options.time = later;
    OpenWorld world(saved);
    EXPECT_EQ(verify(world.device, older), 4);
    EXPECT_EQ(verify(world.device, fresh), 4);
    EXPECT_EQ(goldOf(world.device), gold);
}

/// A world of this release that 1f2f04ee then started once, 135ef0ca played with a purchase of its own and 182f46df
/// started nine days on, as a player back on older builds does: each of their starts forgot the order ids more than a
/// week old. Every receipt is still told that it was paid, and a new one is paid.
TEST(ReceiptsOfAWorldThatForgotOrderIds, NoneIsForgottenThroughOlderReleasesThatOpenedAWorldOfThisOne) {
    // An hour after 182f46df's start, at 2027-03-13 10:00 in Taipei.
    const Time opened = 1804903200 + kHour;
    Unpacked world({"taipei-purchases-through-1f2f04ee-135ef0ca-played-182f46df", "", "", "Asia/Taipei", opened});
    world.saved.options.time = opened;
    world.saved.options.timeZone = "Asia/Taipei";
    LocalServer server(world.saved.options);
    Device device(server.port());
    device.uuid = world.uuids.at(1001);
    ASSERT_EQ(device.login().at("res_code"), 0);
    const auto verify = [&](const char* order, Time bought) {
        return device
            .send("billing.verify",
                  {{"id", "1"}, {"data", sandboxReceipt(order, "gold_30", bought)}, {"signature", "sandbox"}})
            .at("res_code")
            .get<int>();
    };
    const int gold = goldOf(device);
    // Bought nine days before this release's first start, at it, and under 135ef0ca.
    EXPECT_EQ(verify("o1", 1803088800), 4);
    EXPECT_EQ(verify("o2", 1803862800), 4);
    EXPECT_EQ(verify("o3", 1804122000), 4);
    EXPECT_EQ(goldOf(device), gold);
    EXPECT_EQ(verify("o4", opened), 0);
    EXPECT_EQ(goldOf(device), gold + 30);
}

} // namespace
} // namespace grelo::server

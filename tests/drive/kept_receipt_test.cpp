#include <gtest/gtest.h>

#include <sstream>

#include <fmt/format.h>

#include "app/root_wiring.h"
#include "drive/script.h"
#include "drive/session.h"
#include "engine/io/fields.h"
#include "engine/io/files.h"
#include "localserver/core/database.h"
#include "localserver/local_server.h"
#include "localserver/test_control.h"
#include "support/folders.h"
#include "support/held_clock.h"

// A purchase that the store charged reaches the account that bought it, whatever befalls the receipt that the game
// keeps for later: a download of the game data again, on the farm or at the title; a move of the account to another
// phone, after which the old phone is told -35; a device that the server no longer knows (-33); a week or a month
// away after the server said "try later" (3) or the connection broke; a device clock a day ahead of the world. Each
// road is played through the game's own screens against one `grelo-server`, and judged by what the world holds: the
// account's diamonds and its receipts' rows, each paid once.
namespace grelo {
namespace {

using server::Mishap;

/// The prepared farmer, the world's first player.
constexpr int kBuyer = 1001;
constexpr std::int64_t kDay = 24 * 3600;

/// From the farm, the cheapest gold pack (30 diamonds) is bought; the server's answer is the test's to spoil.
constexpr const char* kBuy = R"(
include common/farm.steps
tap FarmUpGUI/shop
wait scene Shop
tap ShopMain/goldBtn
wait sent billing.get_item
wait idle
tap ShopGold/listBase0
wait idle
tap ShopGoldBuyConfirm/yesBtn
wait sent billing.verify
)";

/// The game keeps a receipt, which names the account it was bought under.
constexpr const char* kKept = "expect file _InAppPurchase buyerAccount\nexpect file _billingItemId\n";

/// A device without a player now delivers the receipt at its start, says where it went, and goes on to register.
constexpr const char* kToldWhereItWent =
    "wait text TitleBase#paidToBuyer\nexpect sent billing.verify\n"
    "expect text 小禾\nexpect text 1001\nwait idle\nshot paid-to-buyer\n"
    "tap ErrorWnd/btn\nwait scene UserEntry\n";

enum class Kept {
    /// Told 3, "try later": the player goes back to the shop, and the receipt stays for the next start.
    TryLater,
    /// The connection broke before the server had it, and the player gave up.
    Broken,
};

class KeptReceipt : public testing::Test {
protected:
    /// The world's clock starts `behind` the start of the half hour that the phones' clocks are in by that many
    /// seconds.
    explicit KeptReceipt(std::int64_t behind = 0) : now(heldClockMoment() - behind) {}

    /// Plays the lines on a phone; the game then closes.
    void play(const TemporaryFolder& phone, const std::string& lines) {
        drive::Session session({.server = server.url(), .dataDir = phone.path(), .start = startGame});
        std::istringstream script(lines);
        drive::ScriptPlayer(session, shotsFolder()).play(script, "kept-receipt", journeysFolder());
    }

    /// The phone becomes the farmer's, as a prepared player's device.
    void becomeFarmer(const TemporaryFolder& phone) {
        writeFile(phone.path() / "files" / "uuid", toXml(server.control().preparePlayer("farmer")));
    }

    /// Buys on the phone, and has the game keep the receipt in that way.
    void buyAndKeep(const TemporaryFolder& phone, Kept how) {
        if (how == Kept::TryLater) {
            server.control().inject("billing.verify", {.kind = Mishap::Kind::Refuse, .code = 3});
            play(phone, std::string(kBuy) +
                            "wait text ShopGoldBuyConfirm#798\ntap StorePurchaseRetry/noBtn\nwait scene Shop\n" +
                            kKept);
        } else {
            server.control().inject("billing.verify", {.kind = Mishap::Kind::Drop});
            play(phone, std::string(kBuy) + "wait text ApiRequest#231\n" + kKept);
        }
    }

    /// Moves the world's clock on; the phone's own clock stays where it was.
    void away(std::int64_t seconds) { server.control().setTime(now += seconds); }

    std::int64_t number(const char* sql) {
        server::Database world(worldFolder.path() / "world.sqlite");
        return world.number(sql, {kBuyer});
    }
    std::int64_t gold() { return number("SELECT COALESCE(SUM(num), 0) FROM holdings WHERE user = ? AND kind = 5"); }
    std::int64_t receipts() { return number("SELECT COUNT(*) FROM receipts WHERE user = ?"); }

    /// Holds that the farmer's account has been paid `purchases` receipts of 30 diamonds since `before`, once each,
    /// and that the phone keeps none and sends none again at its next start.
    void expectPaidOnce(const TemporaryFolder& phone, std::int64_t goldBefore, std::int64_t receiptsBefore,
                        int purchases = 1) {
        EXPECT_EQ(receipts(), receiptsBefore + purchases);
        EXPECT_EQ(gold(), goldBefore + 30 * purchases);
        play(phone, "expect no file _InAppPurchase\nexpect no file _billingItemId\n");
    }

    std::int64_t now;
    TemporaryFolder worldFolder;
    server::LocalServer server{
        {.contentDir = bakedContentFolder(), .dataDir = worldFolder.path(), .time = now, .releasedOn = now}};
    TemporaryFolder phone, newPhone;
};

/// The settings of the game and of the title both download the game data again; neither takes the receipt with it.
TEST_F(KeptReceipt, ADownloadOfTheGameDataAgainKeepsItAndTheNextStartPaysItOnce) {
    const struct {
        const char* where;
        /// From the shop, where the purchase was kept, to the settings list, whose next rows are the downloads.
        const char* settings;
    } roads[] = {
        // In the same run: a start would deliver the receipt first.
        {"in the game",
         "include common/settings.steps\ninclude common/settings-down.steps\n"
         "include common/settings-down.steps\n"},
        {"at the title",
         "restart\ntap logoMask\ntap settingBtn\nwait tappable ShortMenuSetting/endBtn\nwait idle\n"
         "include common/settings-down.steps\n"},
    };
    becomeFarmer(phone);
    for (const auto& [where, settings] : roads) {
        SCOPED_TRACE(where);
        const std::int64_t goldBefore = gold(), receiptsBefore = receipts();
        server.control().inject("billing.verify", {.kind = Mishap::Kind::Refuse, .code = 3});
        play(phone,
             std::string(kBuy) + "wait text ShopGoldBuyConfirm#798\ntap StorePurchaseRetry/noBtn\n" +
                 "wait scene Shop\nwait idle\n" + kKept + settings +
                 "tap redownloadDataBtn\nexpect text 你的農場和物品都不會消失\ntap DataReDownloadConfirm/yesBtn\n"
                 "wait scene Title\nexpect no file MasterVer\n" +
                 kKept + "forget sent\ninclude common/farm.steps\nexpect sent billing.verify\n");
        expectPaidOnce(phone, goldBefore, receiptsBefore);
    }
}

/// The farmer's account moves to a new phone while the old one keeps a receipt. The old phone is told -35 at its next
/// start, and delivers the receipt to the account that bought it, which it says; the account has it once.
TEST_F(KeptReceipt, AnOldPhoneWhoseAccountMovedDeliversItToTheAccountThatBoughtIt) {
    becomeFarmer(phone);
    const std::int64_t goldBefore = gold(), receiptsBefore = receipts();
    buyAndKeep(phone, Kept::TryLater);
    server.control().set("transfer_code", {"GRELO23456"});
    play(newPhone,
         "tap logoMask\ntap settingBtn\ntap DownloadModeConfirm/yesBtn\nwait idle\ntap inputBtn\n"
         "tap idBtn\ntype 1001\ntap codeBtn\ntype GRELO23456\ntap TakeOverInput/yesBtn\n"
         "wait node TakeOverSuccess\ntap TakeOverSuccess/endBtn\ninclude common/farm.steps\n");
    EXPECT_EQ(receipts(), receiptsBefore) << "the receipt is on the old phone";
    play(phone, std::string("reach Title tapping logoMask\ntap startRange\nwait text ApiRequest#633\n") + kKept +
                    "tap ErrorWnd/btn\nwait tappable startRange\nforget sent\ntap startRange\n" + kToldWhereItWent);
    expectPaidOnce(phone, goldBefore, receiptsBefore);
    // The new phone, which holds the account, sees the diamonds.
    play(newPhone, "include common/farm.steps\nexpect not sent billing.verify\n");
}

/// The server no longer knows the phone (-33): the game starts it afresh, but keeps the receipt, and the next start
/// delivers it to the account that bought it.
TEST_F(KeptReceipt, APhoneThatTheServerNoLongerKnowsStillDeliversIt) {
    becomeFarmer(phone);
    const std::int64_t goldBefore = gold(), receiptsBefore = receipts();
    buyAndKeep(phone, Kept::TryLater);
    server.control().inject("login", {.kind = Mishap::Kind::Refuse, .code = -33});
    play(phone, std::string("reach Title tapping logoMask\ntap startRange\nwait text ApiRequest#612\n") + kKept +
                    "expect no file uuid\nwait tappable startRange\nforget sent\ntap startRange\n" + kToldWhereItWent +
                    "expect sent issue_uuid\n");
    expectPaidOnce(phone, goldBefore, receiptsBefore);
}

/// A receipt of a release before, which names no account, waits on the farmer's old phone while the account moves to
/// a new one. The old phone comes back within the hour, or after an hour in which a newcomer came, so that the server
/// had forgotten it: it is made again as the move left it, so that the phone hears of the move (-35) and keeps its id.
/// The phone may be handed to someone who registers on it before the receipt gets through. Whoever holds the phone
/// then, the 350 diamonds go to the farmer's account.
struct MovedOffRoad {
    const char* what;
    bool afterTheHour;
    bool registeredFirst;

    friend void PrintTo(const MovedOffRoad& road, std::ostream* out) { *out << road.what; }
};

class MovedOff : public KeptReceipt, public testing::WithParamInterface<MovedOffRoad> {
protected:
    std::int64_t goldOf(int user) {
        server::Database world(worldFolder.path() / "world.sqlite");
        return world.number("SELECT COALESCE(SUM(num), 0) FROM holdings WHERE user = ? AND kind = 5", {user});
    }
};

TEST_P(MovedOff, AReceiptNamingNoAccountReachesTheAccountThatMovedOffThePhone) {
    const auto [what, afterTheHour, registeredFirst] = GetParam();
    constexpr int kFamilyMember = 1002;
    becomeFarmer(phone);
    play(phone, "include common/farm.steps\n");
    // As that release left it on the phone.
    writeFile(
        phone.path() / "files" / "_InAppPurchase",
        fmt::format(R"({{"orderId":"0de2878f-kept","productId":"gold_350","purchaseTime":{}}};sandbox)", now * 1000));
    writeFile(phone.path() / "files" / "_billingItemId", std::string("\xEF\xBB\xBF") + "3");
    const std::int64_t goldBefore = gold(), receiptsBefore = receipts();
    std::int64_t familyGold = 0;
    server.control().set("transfer_code", {"GRELO23456"});
    play(newPhone,
         "tap logoMask\ntap settingBtn\ntap DownloadModeConfirm/yesBtn\nwait idle\ntap inputBtn\n"
         "tap idBtn\ntype 1001\ntap codeBtn\ntype GRELO23456\ntap TakeOverInput/yesBtn\n"
         "wait node TakeOverSuccess\ntap TakeOverSuccess/endBtn\ninclude common/farm.steps\n");
    std::string start = "reach Title tapping logoMask\ntap startRange\n";
    if (afterTheHour) {
        away(3600 + 1);
        TemporaryFolder newcomer;
        play(newcomer, "include common/newcomer.steps\n");
    }
    start +=
        "wait text ApiRequest#633\ntap ErrorWnd/btn\nexpect file uuid\nexpect file _InAppPurchase 0de2878f\n"
        "wait tappable startRange\nforget sent\n";
    if (registeredFirst) {
        // Both tries of the start are told "try later"; the phone's new owner registers meanwhile.
        server.control().inject("billing.verify", {.kind = Mishap::Kind::Refuse, .code = 3, .times = 2});
        play(phone, start +
                        "tap startRange\nwait text TitleBase#checkAgain\ntap ErrorWnd/btn\n"
                        "wait text TitleBase#checkNextStart\ntap ErrorWnd/btn\nwait scene UserEntry\n"
                        "include common/register.steps\nexpect file _InAppPurchase 0de2878f\n");
        EXPECT_EQ(receipts(), receiptsBefore) << "kept";
        familyGold = goldOf(kFamilyMember);
        play(phone,
             "reach Title tapping logoMask\nforget sent\ntap startRange\nwait text TitleBase#paidToBuyer\n"
             "expect sent billing.verify\nexpect text 小禾\nexpect text 1001\ntap ErrorWnd/btn\n");
    } else {
        play(phone, start + "tap startRange\n" + kToldWhereItWent);
    }
    EXPECT_EQ(receipts(), receiptsBefore + 1);
    EXPECT_EQ(gold(), goldBefore + 350);
    EXPECT_EQ(goldOf(kFamilyMember), familyGold) << "the phone's new owner is paid nothing";
    play(phone, "expect no file _InAppPurchase\nexpect no file _billingItemId\n");
}

std::string nameOf(const testing::TestParamInfo<MovedOffRoad>& road) {
    return std::string(road.param.afterTheHour ? "BackAfterTheHour" : "BackWithinTheHour") +
           (road.param.registeredFirst ? "RegisteredOnFirst" : "");
}

INSTANTIATE_TEST_SUITE_P(Roads, MovedOff,
                         testing::Values(MovedOffRoad{"back within the hour, registered on first", false, true},
                                         MovedOffRoad{"back after the hour", true, false},
                                         MovedOffRoad{"back after the hour, registered on first", true, true}),
                         nameOf);

/// Kept for a week and an hour, or a month, after "try later" or a broken connection: it is paid at the next start,
/// once, however old it is by then.
TEST_F(KeptReceipt, AWeekOrAMonthAwayItIsPaidOnceAtTheNextStart) {
    const struct {
        const char* what;
        Kept how;
        std::int64_t away;
    } cases[] = {
        {"a week and an hour after try later", Kept::TryLater, 7 * kDay + 3600},
        {"a month after try later", Kept::TryLater, 30 * kDay},
        {"a week and an hour after a broken connection", Kept::Broken, 7 * kDay + 3600},
        {"a month after a broken connection", Kept::Broken, 30 * kDay},
    };
    becomeFarmer(phone);
    for (const auto& [what, how, seconds] : cases) {
        SCOPED_TRACE(what);
        const std::int64_t goldBefore = gold(), receiptsBefore = receipts();
        buyAndKeep(phone, how);
        away(seconds);
        play(phone, "forget sent\nfind farm\nexpect sent billing.verify\n");
        expectPaidOnce(phone, goldBefore, receiptsBefore);
    }
}

/// The phone's clock runs a day and an hour ahead of the world's, and of the server's machine.
class AheadClock : public KeptReceipt {
protected:
    AheadClock() : KeptReceipt(kDay + 3600) {}
};

/// Its receipts are dated so, and paid at once.
TEST_F(AheadClock, APurchaseOnAPhoneWhoseClockIsADayAheadIsPaid) {
    becomeFarmer(phone);
    const std::int64_t goldBefore = gold(), receiptsBefore = receipts();
    play(phone, std::string(kBuy) + "wait text ShopGoldBuyConfirm#275\nexpect no file _InAppPurchase\n");
    EXPECT_EQ(number("SELECT MAX(bought) - MAX(at) FROM receipts WHERE user = ?") / 3600, 25) << "dated ahead";
    expectPaidOnce(phone, goldBefore, receiptsBefore);
}

} // namespace
} // namespace grelo

#include <future>

#include "engine/gfx/sprite.h"
#include "engine/io/json.h"
#include "engine/io/strings.h"
#include "platform/browser.h"
#include "platform/desktop/desktop_notifications.h"
#include "platform/desktop/sandbox_store.h"
#include "platform/fixture.h"
#include "platform/store.h"

namespace grelo::platform {
namespace {

using namespace std::chrono_literals;

TEST_F(PlatformTest, TheBrowserOpensWebAddressesOnly) {
    for (const char* address : {"file:///etc/passwd", "--help", "/bin/sh", ""}) EXPECT_FALSE(browser().open(address));
    EXPECT_TRUE(browser().open("https://example.com/?text=%23a"));
    EXPECT_THAT(recording().openedAddresses, testing::ElementsAre("https://example.com/?text=%23a"));
}

TEST_F(PlatformTest, SharingCopiesThePostAndSaysSoForAWhile) {
    sharing().post({.text = "我結婚了！", .url = "https://example.com/"});
    EXPECT_EQ(recording().clipboard, "我結婚了！ https://example.com/");
    runFrames(1);
    EXPECT_TRUE(world().find("Toast"));
    shot("toast");
    runFrames(150);
    EXPECT_FALSE(world().find("Toast"));
}

TEST_F(PlatformTest, TheSandboxStoreLeavesANewReceiptForEachPurchase) {
    std::vector<std::string> receipts;
    store().onMessage = [&](const std::string& name, const std::string& text) {
        EXPECT_EQ(name, "_onBILLING_RESPONSE_OK_CONS");
        receipts.push_back(text);
    };
    store().startBuy("too early", "1001-ab");
    store().connect();
    const Clock::Time bought = deviceClock().now();
    store().startBuy("gold_1", "");
    store().startBuy("gold_1", "1001-ab");
    EXPECT_TRUE(receipts.empty());
    runFrames(1);
    ASSERT_EQ(receipts.size(), 2u);
    EXPECT_NE(receipts[0], receipts[1]);
    const Json data = Json::parse(split(receipts[1], ';').at(0));
    EXPECT_EQ(data["productId"].asText(), "gold_1");
    EXPECT_EQ(data["purchaseTime"].asInt64(), bought.time_since_epoch().count());
    // The account that bought it, to which it is paid; a purchase that named none leaves it out.
    EXPECT_EQ(data["buyerAccount"].asText(), "1001-ab");
    EXPECT_FALSE(Json::parse(split(receipts[0], ';').at(0))["buyerAccount"]);
    EXPECT_EQ(readFile(folders().data() / Store::receiptFile), receipts[1]);
    // The notice ends above the rim of a pop-up that leaves only a sixteenth of the screen free above it.
    const Node* toast = world().find("Toast");
    ASSERT_TRUE(toast);
    const float plateBottom = toast->position.y + toast->get<Sprite>()->localBounds().y;
    EXPECT_GT(plateBottom, screen().size.y * (0.5f - 1.0f / 16));
}

TEST_F(PlatformTest, TheSandboxStoreAnswersAsToldAndNeverReplaysAConsumedPurchase) {
    std::vector<std::string> heard;
    store().onMessage = [&](const std::string& name, const std::string&) { heard.push_back(name); };
    store().connect();
    writeFile(folders().data() / SandboxStore::answersFile,
              "buy cancel\nproducts failure\nconsume failure\nhistory cancel");
    store().startBuy("gold_1", "");
    store().getPurchaseItems("gold_1");
    store().startBuy("gold_1", "");
    runFrames(1);
    EXPECT_THAT(heard, testing::ElementsAre("_onBILLING_RESPONSE_NG_BUY", "_onBILLING_SERVICE_ERROR",
                                            "_onBILLING_SERVICE_ERROR_CONS"));
    // The charged purchase is consumed by the history once the history answers.
    heard.clear();
    store().getOrderHistory();
    store().getOrderHistory();
    store().getOrderHistory();
    runFrames(1);
    EXPECT_THAT(heard, testing::ElementsAre("_onBILLING_RESPONSE_NG_RES", "_onBILLING_RESPONSE_OK_CONS"));
    EXPECT_EQ(readFile(folders().data() / SandboxStore::answersFile), "");
}

TEST(DesktopNotifications, ShowWithoutFramesUnlessReplacedOrRemoved) {
    std::promise<std::string> shown;
    DesktopNotifications notifier([&](const Notification& notification) { shown.set_value(notification.title); });
    notifier.add({.tag = 1, .title = "removed", .delay = 1s});
    notifier.add({.tag = 2, .title = "replaced", .delay = 1s});
    notifier.remove(1);
    notifier.add({.tag = 2, .title = "much later", .delay = 1h});
    notifier.add({.tag = 3, .title = "due", .delay = 1s});
    auto first = shown.get_future();
    ASSERT_EQ(first.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(first.get(), "due");
}

} // namespace
} // namespace grelo::platform

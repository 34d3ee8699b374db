/*
 * Checks how a purchase that was paid but not yet confirmed is kept on disk and read back. It lies
 * in two files, the billing id and the store's receipt; load joins them into one purchase, and
 * forget removes both once it is settled.
 */
#include "game/shop/store/unfinished_purchase.h"

#include "engine/io/files.h"
#include "game/core/files.h"
#include "platform/store.h"
#include "support/game_test.h"

namespace grelo {
namespace {

using UnfinishedPurchaseTest = GameTest;

TEST_F(UnfinishedPurchaseTest, TheIdFileStartsWithAByteOrderMarkThatTheReaderSkips) {
    launchEmpty();
    const std::string path = CommonFunc::internalPath(UnfinishedPurchase::billingItemFile);
    // An older id is already there, so the test also shows that writing replaces the file and does
    // not append to it.
    writeFile(path, "5");
    UnfinishedPurchase::writeBillingItemId(27);
    EXPECT_EQ(readFile(path),
              "\xEF\xBB\xBF"
              "27");
    EXPECT_EQ(UnfinishedPurchase::readBillingItemId(), 27);

    writeFile(path, "\xEF\xBB\xBF-3");
    EXPECT_EQ(UnfinishedPurchase::readBillingItemId(), -3);
    // In turn: an empty file, a mark with no number, a number with something after it, and a blank
    // before the number. Each reads as no id, not as 0 or as the part that could be read.
    for (const char* garbled : {"", "\xEF\xBB\xBF", "12x", "\xEF\xBB\xBF 4"}) {
        writeFile(path, garbled);
        EXPECT_FALSE(UnfinishedPurchase::readBillingItemId()) << garbled;
    }
}

TEST_F(UnfinishedPurchaseTest, AReceiptIsDataAndSignatureAndBothFilesGoTogether) {
    launchEmpty();
    const auto purchase = UnfinishedPurchase::fromReceipt(4, "D;S;extra");
    ASSERT_TRUE(purchase);
    EXPECT_EQ(purchase->data, "D");
    EXPECT_EQ(purchase->signature, "S");
    EXPECT_EQ(UnfinishedPurchase::fromReceipt(4, "D;")->signature, "");
    // The data part is required, while an empty signature is accepted.
    EXPECT_FALSE(UnfinishedPurchase::fromReceipt(4, ";S"));
    EXPECT_FALSE(UnfinishedPurchase::fromReceipt(4, ""));
    // A store that signs inside its receipt leaves no ";": the receipt goes whole, and a retry sends it unchanged.
    const auto whole = UnfinishedPurchase::fromReceipt(4, "{\"signature\":\"s\"}");
    ASSERT_TRUE(whole);
    EXPECT_TRUE(whole->wholeReceipt);
    EXPECT_EQ(whole->receipt(), "{\"signature\":\"s\"}");
    EXPECT_EQ(purchase->receipt(), "D;S");

    EXPECT_FALSE(UnfinishedPurchase::load());
    UnfinishedPurchase::writeBillingItemId(2);
    writeFile(CommonFunc::internalPath(platform::Store::receiptFile), "{\"orderId\":\"a\"};sandbox");
    ASSERT_TRUE(UnfinishedPurchase::load());
    EXPECT_EQ(UnfinishedPurchase::load()->billingId, 2);
    UnfinishedPurchase::forget();
    EXPECT_FALSE(UnfinishedPurchase::hasReceipt());
    EXPECT_FALSE(CommonFunc::fileExists(UnfinishedPurchase::billingItemFile));
}

} // namespace
} // namespace grelo

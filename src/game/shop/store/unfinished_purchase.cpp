/*
 * Keeps a charged purchase on the device until the server has settled it. load() joins the store's
 * receipt file and the billing id file into one UnfinishedPurchase, using fromReceipt() to split
 * the text. verifyPurchase() sends that to the server, judges the code with settles() and deletes
 * the files through forget(), but only while they still hold the same receipt. The id has to be
 * written before a purchase starts, because the store's receipt file does not carry it.
 */
#include "game/shop/store/unfinished_purchase.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "engine/io/files.h"
#include "game/core/app_flyer_manager.h"
#include "game/core/define_app.h"
#include "game/core/files.h"
#include "game/data/records/shop.h"
#include "game/net/command.h"
#include "game/ui/sound_player.h"
#include "platform/store.h"

namespace grelo {
namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
/// Refusals that no later attempt can change: paid before, and a receipt that is false. A product no longer sold, a
/// period over or a limit reached (10, 11, 12) say nothing of the receipt, which the store has charged: it stays.
constexpr std::array finalCodes{2, 4, 6};

std::string readText(const char* file) {
    return CommonFunc::LoadBin(CommonFunc::internalPath(file));
}

// Only the first prize is reported. A reply without prizes is still reported, with a price of -1.
void reportPurchase(const Json& items) {
    std::vector<GoldVerifyPrizeInfo> prizes;
    if (items) setGoldVerifyPrizeInfo(prizes, items);
    const GoldVerifyPrizeInfo first = prizes.empty() ? GoldVerifyPrizeInfo{.price = -1} : prizes.front();
    AppFlyerManager::Instance().Billing(first.price, first.productId);
}

} // namespace

void UnfinishedPurchase::writeBillingItemId(int id) {
    writeFile(CommonFunc::internalPath(billingItemFile), std::string(byteOrderMark) + std::to_string(id));
}

// The mark has to go first, since from_chars would stop at it. The number must then fill the whole
// text: "42" gives 42, while "42a", "42" with a line break, an empty text and a number too large
// for an int give nothing.
std::optional<int> UnfinishedPurchase::readBillingItemId() {
    const std::string bytes = readText(billingItemFile);
    std::string_view text = bytes;
    if (text.starts_with(byteOrderMark)) text.remove_prefix(byteOrderMark.size());
    int id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return id;
}

// "abc;sig;x" gives the data "abc" and the signature "sig", and drops the rest. "abc" is a whole
// receipt, "abc;" has an empty signature but is not whole, and ";sig" gives nothing.
std::optional<UnfinishedPurchase> UnfinishedPurchase::fromReceipt(int billingId, std::string_view receipt) {
    const std::size_t first = receipt.find(';');
    if (receipt.empty() || first == 0) return std::nullopt;
    if (first == std::string_view::npos) return UnfinishedPurchase{billingId, std::string(receipt), "", true};
    const std::string_view rest = receipt.substr(first + 1);
    return UnfinishedPurchase{billingId, std::string(receipt.substr(0, first)),
                              std::string(rest.substr(0, rest.find(';')))};
}

bool UnfinishedPurchase::hasReceipt() {
    return !readText(platform::Store::receiptFile).empty();
}

std::optional<UnfinishedPurchase> UnfinishedPurchase::load() {
    const std::string receipt = readText(platform::Store::receiptFile);
    if (receipt.empty()) return std::nullopt;
    const int id = readBillingItemId().value_or(0);
    if (std::optional<UnfinishedPurchase> purchase = fromReceipt(id, receipt)) return purchase;
    // Reached only by a text that starts with ";", as an empty one has returned above.
    return UnfinishedPurchase{id, receipt, "", true};
}

// Code 4 settles a purchase without granting it, while code 10 leaves it for another attempt.
bool Verification::settles(int code) {
    return code == AppDefine::SERVER_REQ_SUCCESS || std::ranges::count(finalCodes, code) > 0;
}

// The receipt goes first: if the second deletion never happens, an id left alone counts as no
// purchase, whereas a receipt left alone would be loaded with the id 0.
void UnfinishedPurchase::forget() {
    CommonFunc::fileDelete(platform::Store::receiptFile);
    CommonFunc::fileDelete(billingItemFile);
}

// The purchase is taken by value because the coroutine still needs it after the wait, when the
// caller's own may be gone.
TaskOf<Verification> verifyPurchase(UnfinishedPurchase purchase) {
    Command request = command("billing.verify").secure().acceptAll();
    request.with("id", purchase.billingId);
    if (purchase.wholeReceipt)
        request.with("receipt", purchase.data);
    else
        request.with("data", purchase.data).with("signature", purchase.signature);
    Verification result{.reply = co_await request};
    result.code = result.reply["res_code"].asInt(AppDefine::SERVER_REQ_SUCCESS);
    result.settled = Verification::settles(result.code);
    if (result.accepted()) {
        result.paidTo = result.reply["paid_to"].asInt(0);
        result.paidToName = result.reply["paid_to_name"].asText("");
    }
    // The files may hold a newer purchase by now, which is not settled by this one.
    const std::optional<UnfinishedPurchase> stored = UnfinishedPurchase::load();
    // Compares the receipts in their split form, so parts after the signature make no difference,
    // and neither does the id. With no file left there is nothing newer to protect.
    const bool same = !stored || stored->receipt() == purchase.receipt();
    if (result.settled && same) UnfinishedPurchase::forget();
    // Tied to acceptance and not to `settled`: a final refusal such as code 4 deletes the files
    // but is neither played nor reported as a sale.
    if (result.accepted()) {
        playSE("buy");
        reportPurchase(result.reply["items"]);
    }
    co_return result;
}

} // namespace grelo

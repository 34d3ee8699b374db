#include "game/shop/store/store_purchase.h"

#include "engine/base/log.h"
#include "game/core/files.h"
#include "game/core/text.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/kit/confirm_popup.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"
#include "game/ui/scene_switch.h"
#include "platform/store.h"

namespace grelo {
namespace {

/// How long the store may take to leave its receipt in its file.
constexpr float kReceiptWait = 1.5f;

} // namespace

void StorePurchase::onStart() {
    // Tall enough to cover the purchase pop-up behind it, whose buttons would read as this one's.
    retry_ = node().parent()->spawn<ConfirmPopup>(
        "StorePurchaseRetry", PopupStyle{.size = {0.6f, 0.88f}, .depth = 2},
        std::vector<ConfirmPopup::Line>{{.name = "explainText", .text = "", .fontSize = 44, .y = 0.64f},
                                        {.name = "questionText", .text = "", .fontSize = 44, .y = 0.44f}});
}

void StorePurchase::buy(int billingId, std::string productId) {
    running_.stop();
    running_ = start(settleThenBuy(billingId, std::move(productId)));
}

Task StorePurchase::settleThenBuy(int billingId, std::string productId) {
    // The store leaves one receipt at a time: a purchase that the server has not settled would be written over.
    if (const std::optional<UnfinishedPurchase> kept = UnfinishedPurchase::load()) {
        const Verification result = co_await verifyPurchase(*kept);
        if (!handle(result, *kept, false)) co_return;
        co_await tellPaidToBuyer(result);
    }
    UnfinishedPurchase::writeBillingItemId(billingId);
    pendingId_ = billingId;
    host_.buy(productId);
}

void StorePurchase::consumed(std::string receipt) {
    // A purchase that this pop-up did not start, such as one that the order history brings back, belongs to the id
    // that was written for it, or to none (0) once that file is lost: the server pays what the receipt names.
    const bool started = pendingId_.has_value();
    const int id = started ? *pendingId_ : UnfinishedPurchase::readBillingItemId().value_or(0);
    pendingId_.reset();
    running_.stop();
    running_ = start(verifyReceipt(std::move(receipt), id, started));
}

Task StorePurchase::verifyReceipt(std::string receipt, int billingId, bool started) {
    CommonFunc::loadScreenIndicator(true);
    if (receipt.empty()) {
        co_await seconds(kReceiptWait);
        receipt = CommonFunc::LoadBin(CommonFunc::internalPath(platform::Store::receiptFile));
        if (receipt.empty()) {
            UnfinishedPurchase::forget();
            CommonFunc::changeScene("Shop");
            co_return;
        }
    }
    const std::optional<UnfinishedPurchase> purchase = UnfinishedPurchase::fromReceipt(billingId, receipt);
    if (!purchase) {
        log::warn("an unreadable receipt waits for the next start");
        showError(host_.otherText(false), goTo("Shop"));
        co_return;
    }
    const Verification result = co_await verifyPurchase(*purchase);
    CommonFunc::loadScreenIndicator(false);
    appManager().loadMaskActive(false);
    if (!handle(result, *purchase, started)) co_return;
    if (result.paidTo != 0) {
        co_await tellPaidToBuyer(result);
    } else if (started) {
        // The pop-up tells the balance now; the message of a purchase settled just before tells an older one.
        hideMessage();
        host_.succeeded(purchase->wholeReceipt);
    } else {
        showMessage(host_.arrivedText(purchase->wholeReceipt));
    }
}

Task StorePurchase::tellPaidToBuyer(Verification result) {
    if (result.paidTo == 0) co_return;
    // The purchase pop-up steps aside while the notice stands, and comes back as it was for the purchase to go on.
    Node& purchasePopup = node();
    const bool shown = purchasePopup.activeSelf();
    purchasePopup.setActive(false);
    co_await showErrorAndWait(T::_("ShopGoldBuyConfirm#paidToBuyer", result.paidToName, result.paidTo));
    if (shown) purchasePopup.setActive(true);
}

bool StorePurchase::handle(const Verification& result, const UnfinishedPurchase& purchase, bool started) {
    if (result.accepted()) return true;
    const std::string text = host_.refusalText(result.code, purchase.wholeReceipt);
    if (text.empty()) {
        showError(host_.otherText(purchase.wholeReceipt), goTo("Title"));
        return false;
    }
    if (result.settled) {
        showError(text, goTo("Shop"));
        return false;
    }
    const Action again = bind([this, purchase, started] {
        running_.stop();
        running_ = start(verifyReceipt(purchase.receipt(), purchase.billingId, started));
    });
    // Besides another try, a way back to the shop: a server that keeps asking for one would otherwise hold the player
    // here for good. The purchase's files stay, so the next start verifies it again.
    retry_->ask({text, T::_("ShopGoldBuyConfirm#retry")}, again, goTo("Shop"));
    return false;
}

} // namespace grelo

#include "game/startup/purchase_recovery.h"

#include "game/core/text.h"
#include "game/shop/store/purchase_refusals.h"
#include "game/shop/store/unfinished_purchase.h"
#include "game/ui/messages.h"

namespace grelo {
namespace {

/// The receipt was taken before, by a run that ended before it could forget it: the purchase has arrived.
constexpr int kAlreadyTaken = 4;
/// The server's answer to a receipt that does not read, which tells the player that its data is not right.
constexpr int kUnreadable = 2;

std::string refusalReason(int code) {
    switch (code) {
    case 1: return T::_("TitleBase#1933");
    case 3: return T::_("TitleBase#1942");
    case 5: return T::_("TitleBase#1951");
    default: return T::_("TitleBase#1972");
    }
}

/// After the first refusal the receipt goes again at once; after the second it waits for the next start.
std::string refusalText(int code, bool last) {
    return refusalReason(code) + "\n" + T::_(last ? "TitleBase#checkNextStart" : "TitleBase#checkAgain");
}

Task showErrorAndWait(std::string text) {
    const Object waiter;
    bool closed = false;
    showError(std::move(text), bindTo(waiter, [&closed] { closed = true; }));
    co_await until([&closed] { return closed; });
}

/// A receipt refused for good is gone from the device by now. Unless it had been granted, the player hears of it.
bool lostForGood(const Verification& result) {
    return result.settled && !result.accepted() && result.code != kAlreadyTaken;
}

} // namespace

Task recoverUnfinishedPurchase() {
    if (!UnfinishedPurchase::hasReceipt()) co_return;
    const std::optional<UnfinishedPurchase> purchase = UnfinishedPurchase::load();
    // Without the billing item's id the server cannot tell what was bought, so the receipt cannot be sent: the
    // player is told before it goes.
    if (!purchase) {
        UnfinishedPurchase::forget();
        co_await showErrorAndWait(purchaseRefusalText(kUnreadable, false));
        co_return;
    }

    const Verification first = co_await verifyPurchase(*purchase);
    if (!first.settled) {
        co_await showErrorAndWait(refusalText(first.code, false));
        // A second refusal is told too, but it must not keep the player from the farm: the receipt stays, and the
        // next start tries again.
        const Verification second = co_await verifyPurchase(*purchase);
        if (!second.settled) {
            co_await showErrorAndWait(refusalText(second.code, true));
        } else if (lostForGood(second)) {
            co_await showErrorAndWait(purchaseRefusalText(second.code, purchase->wholeReceipt));
        }
    } else if (lostForGood(first)) {
        co_await showErrorAndWait(purchaseRefusalText(first.code, purchase->wholeReceipt));
    }
}

} // namespace grelo

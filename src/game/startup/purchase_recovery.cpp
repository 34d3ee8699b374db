#include "game/startup/purchase_recovery.h"

#include "game/core/text.h"
#include "game/shop/store/purchase_refusals.h"
#include "game/shop/store/unfinished_purchase.h"
#include "game/ui/messages.h"

namespace grelo {
namespace {

/// The receipt was taken before, by a run that ended before it could forget it: the purchase has arrived.
constexpr int kAlreadyTaken = 4;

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

/// A receipt refused for good is gone from the device by now. Unless it had been granted, the player hears of it.
bool lostForGood(const Verification& result) {
    return result.settled && !result.accepted() && result.code != kAlreadyTaken;
}

/// What the player hears of a settled purchase, if anything: a refusal for good, or a purchase that went to the
/// account that bought it rather than to this device's player (an account moved off this device, or another taken
/// over since).
Task tellSettled(const Verification& result, const UnfinishedPurchase& purchase) {
    if (lostForGood(result)) {
        co_await showErrorAndWait(purchaseRefusalText(result.code, purchase.wholeReceipt));
    } else if (result.accepted() && result.paidTo != 0) {
        co_await showErrorAndWait(T::_("TitleBase#paidToBuyer", result.paidToName, result.paidTo));
    }
}

} // namespace

Task recoverUnfinishedPurchase() {
    const std::optional<UnfinishedPurchase> purchase = UnfinishedPurchase::load();
    if (!purchase) co_return;

    const Verification first = co_await verifyPurchase(*purchase);
    if (first.settled) {
        co_await tellSettled(first, *purchase);
        co_return;
    }
    co_await showErrorAndWait(refusalText(first.code, false));
    // A second refusal is told too, but it must not keep the player from the farm: the receipt stays, and the next
    // start tries again.
    const Verification second = co_await verifyPurchase(*purchase);
    if (second.settled) {
        co_await tellSettled(second, *purchase);
    } else {
        co_await showErrorAndWait(refusalText(second.code, true));
    }
}

} // namespace grelo

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/io/json.h"
#include "engine/scene/task.h"

namespace grelo {

/// A store purchase that the server has not verified yet. It is kept in two files of the data folder until the server
/// has accepted it or refused it for good, so that a purchase survives a crash: "_billingItemId", the billing item's
/// id, written before the purchase starts, and the store's "_InAppPurchase", "data;signature". Nothing else deletes
/// them: no reset, re-download, take-over or account move, since the receipt is the only record of what the store
/// charged. It names the account it was bought under, and whichever device sends it, it is paid there.
///
/// A store that signs inside its receipt leaves it without a ";": the whole text goes to the server as the receipt.
struct UnfinishedPurchase {
    int billingId = 0;
    std::string data;
    std::string signature;
    /// `data` is the whole receipt and there is no signature beside it.
    bool wholeReceipt = false;

    /// As the store reported it.
    std::string receipt() const { return wholeReceipt ? data : data + ";" + signature; }

    static constexpr const char* billingItemFile = "_billingItemId";

    /// Replaces the id file. It starts with a byte-order mark, as the files of earlier versions do.
    static void writeBillingItemId(int id);
    /// Without the byte-order mark; nothing when the file is missing or holds no number.
    static std::optional<int> readBillingItemId();
    /// The data ends at the first ";", the signature at the second or at the end; without a ";" it is a whole receipt.
    /// Nothing for an empty text or one without data.
    static std::optional<UnfinishedPurchase> fromReceipt(int billingId, std::string_view receipt);
    /// Whether the store has left a receipt.
    static bool hasReceipt();
    /// The kept receipt, if there is one. The id is 0 when its file is missing or unreadable: the server pays what
    /// the receipt names, and the id is only the device's note. A receipt without data before its ";" goes whole, for
    /// the server to refuse.
    static std::optional<UnfinishedPurchase> load();
    /// Deletes both files.
    static void forget();
};

/// What the server said of a purchase.
struct Verification {
    /// 0 when it was accepted.
    int code = 0;
    Json reply;
    /// Accepted or refused for good: the files are gone. Otherwise they stay for another attempt.
    bool settled = false;
    /// Accepted for another account than the device's player, the one that bought it: its id and name. 0 when it
    /// went to the player who sent it.
    int paidTo = 0;
    std::string paidToName;

    bool accepted() const { return code == 0; }

    /// The codes that settle a purchase: paid (0), paid before (4), and those that say the receipt itself is false
    /// (2 garbled, forged or of no account of this world, or one that a release forgetting order ids may have paid;
    /// 6 a product the store does not sell). Any other refusal keeps it, to be sent again.
    static bool settles(int code);
};

/// Has the server verify the purchase, which grants what was bought, and forgets it once it is settled. A success
/// plays "buy" and reports the purchase for the install analytics.
TaskOf<Verification> verifyPurchase(UnfinishedPurchase purchase);

} // namespace grelo

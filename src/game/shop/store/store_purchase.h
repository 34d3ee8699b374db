#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/task.h"
#include "game/shop/store/unfinished_purchase.h"

namespace grelo {

class ConfirmPopup;

/// One purchase through the store, from Yes to the server's verdict, for a confirmation pop-up. A purchase that the
/// server has not settled yet is verified, with its own id, before a new one starts; a refusal that may pass later
/// offers another try or the way back to the shop, and the purchase stays for the next start meanwhile.
class StorePurchase final : public Component {
public:
    /// Each text is asked for the form in which the store left its receipt: true for a whole receipt without a
    /// signature beside it, which the server verifies as a whole and the player is told of in its own words.
    struct Host {
        /// Starts the store's purchase of that product.
        Callback<const std::string&> buy;
        /// The server has granted the purchase that this pop-up started.
        Callback<bool> succeeded;
        /// The message of a refusal, or empty for one that sends the player to the title.
        std::function<std::string(int code, bool wholeReceipt)> refusalText;
        /// The message of any other refusal.
        std::function<std::string(bool wholeReceipt)> otherText;
        /// What a short message says when a purchase that this pop-up did not start has been granted.
        std::function<std::string(bool wholeReceipt)> arrivedText;
    };

    explicit StorePurchase(Host host) : host_(std::move(host)) {}

    /// Settles a kept purchase, writes the id file and starts the store's purchase.
    void buy(int billingId, std::string productId);
    /// The store has consumed a purchase: its "data;signature" or whole receipt, or empty when it left it in its file.
    void consumed(std::string receipt);
    /// The pop-up has closed: a later consumption belongs to whatever the id file names.
    void forgetPending() { pendingId_.reset(); }

private:
    void onStart() override;
    Task settleThenBuy(int billingId, std::string productId);
    Task verifyReceipt(std::string receipt, int billingId, bool started);
    /// A purchase kept from before that went to the account it was bought under, not to this player, is told so, in a
    /// pop-up that the player closes before anything goes on: a short message would pass under the store's own.
    Task tellPaidToBuyer(Verification result);
    /// True once it is accepted; otherwise the player has been told and asked.
    bool handle(const Verification& result, const UnfinishedPurchase& purchase, bool started);

    Host host_;
    /// The billing item of the purchase that this pop-up started and the store has not answered yet.
    std::optional<int> pendingId_;
    TaskHandle running_;
    Handle<ConfirmPopup> retry_;
};

} // namespace grelo

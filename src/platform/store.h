#pragma once

#include <string>

#include "engine/scene/world.h"

namespace grelo::platform {

/// The device's store. It answers on a later frame with a named message; game/core/in_app_purchase.h has the names.
class Store : public Service {
public:
    /// Where a charged purchase is left in the data folder, as "data;signature", until the game deletes it.
    static constexpr const char* receiptFile = "_InAppPurchase";

    /// The other calls do nothing before `connect` and after `disconnect`.
    virtual void connect() = 0;
    virtual void disconnect() = 0;
    /// The ids are joined by ";".
    virtual void getPurchaseItems(const std::string& productIds) = 0;
    /// Consumes the purchases that are charged but not consumed yet, each reported as a consumption; a consumed
    /// purchase is never reported again.
    virtual void getOrderHistory() = 0;
    /// A charged purchase is consumed at once and reported by its receipt. The receipt names `accountId`, the game
    /// server's name for the account that buys, so that whichever device sends it
    /// later, it is paid to that account; empty names none.
    virtual void startBuy(const std::string& productId, const std::string& accountId) = 0;

    /// The message's name and its text.
    Callback<const std::string&, const std::string&> onMessage;
};

inline Store& store() {
    return world().service<Store>();
}

} // namespace grelo::platform

#pragma once

#include <string>
#include <vector>

#include "platform/store.h"

namespace grelo::platform {

/// A store that sells whatever it is asked about and charges nothing. Its receipts are
/// {"orderId":"...","productId":"..."} with the signature "sandbox", which only the local server accepts.
class SandboxStore : public Store {
public:
    void connect() override { connected_ = true; }
    void disconnect() override;
    void getPurchaseItems(const std::string& productIds) override;
    /// Purchases are consumed as they are made, so none is ever left to report.
    void getOrderHistory() override {}
    void startBuy(const std::string& productId) override;

    void beginFrame() override;

private:
    struct Message {
        std::string name;
        std::string text;
    };

    bool connected_ = false;
    std::vector<Message> outbox_;
};

} // namespace grelo::platform

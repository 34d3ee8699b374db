#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/store.h"

namespace grelo::platform {

/// A store that sells whatever it is asked about and charges nothing. Its receipts are
/// {"orderId":"...","productId":"...","purchaseTime":MILLISECONDS,"buyerAccount":"..."} with the signature
/// "sandbox", which only the local server accepts; the account is left out when the purchase named none.
///
/// A purchase is consumed as soon as it is made, and the order history consumes what is left unconsumed; a consumed
/// purchase is never reported again. Each call is answered with success unless the file `answersFile` in the data
/// folder says otherwise: a line "products|buy|consume|history success|cancel|failure|silence" answers the next such
/// call and is then crossed out. Silence answers nothing. "buy receipt" succeeds as a store does that signs inside its
/// receipt: {"orderId":"...","productId":"...","purchaseTime":...,"signature":"sandbox"}, with no ";" and nothing
/// beside it.
class SandboxStore : public Store {
public:
    static constexpr const char* answersFile = "_sandboxStoreAnswers";

    void connect() override { connected_ = true; }
    void disconnect() override;
    void getPurchaseItems(const std::string& productIds) override;
    void getOrderHistory() override;
    void startBuy(const std::string& productId, const std::string& accountId) override;

    void beginFrame() override;

private:
    enum class Answer { Success, Cancel, Failure, Silence, WholeReceipt };
    struct Message {
        std::string name;
        std::string text;
    };
    struct Order {
        std::string receipt;
        bool consumed = false;
    };

    static Answer answerTo(std::string_view call);
    void post(std::string name, std::string text) { outbox_.push_back({std::move(name), std::move(text)}); }
    void consume(Order& order);

    bool connected_ = false;
    std::vector<Message> outbox_;
    std::vector<Order> orders_;
};

} // namespace grelo::platform

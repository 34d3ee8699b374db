#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/world.h"
#include "game/core/event_dispatcher.h"

namespace grelo::Tovak {

/// The bridge to the device's store: calls go to it, and each of its messages comes back as the event of that name.
/// A page starts the service, clears and adds its handlers and product ids, asks for the products, and then buys.
class InAppPurchase final : public Service, public EventDispatcher {
public:
    struct ProductData {
        std::string id;
        std::string title;
        std::string description;
        /// As the store shows it.
        std::string localizedPrice;
        std::string price;
    };

    // `onBILLING_RESPONSE_OK` and `onRequestComplete` carry a product list, `onBILLING_RESPONSE_OK_CONS` a purchase's
    // data and signature joined by ";", and the others a description for the log.
    static constexpr const char* onRequestComplete = "_onRequestComplete";
    static constexpr const char* onRequestFailed = "_onRequestFailed";
    static constexpr const char* onDisable = "_onDisable";
    static constexpr const char* onError = "_onError";
    static constexpr const char* onPaymentComplete = "_onPaymentComplete";
    static constexpr const char* onPaymentFailed = "_onPaymentFailed";
    static constexpr const char* onPaymentCancelled = "_onPaymentCancelled";
    static constexpr const char* onRestore = "_onRestore";
    static constexpr const char* onBILLING_RESPONSE_OK = "_onBILLING_RESPONSE_OK";
    static constexpr const char* onBILLING_RESPONSE_NG = "_onBILLING_RESPONSE_NG";
    static constexpr const char* onBILLING_SERVICE_ERROR = "_onBILLING_SERVICE_ERROR";
    static constexpr const char* onBILLING_RESPONSE_NG_BUY = "_onBILLING_RESPONSE_NG_BUY";
    static constexpr const char* onBILLING_SERVICE_ERROR_BUY = "_onBILLING_SERVICE_ERROR_BUY";
    static constexpr const char* onBILLING_RESPONSE_OK_CONS = "_onBILLING_RESPONSE_OK_CONS";
    static constexpr const char* onBILLING_RESPONSE_NG_CONS = "_onBILLING_RESPONSE_NG_CONS";
    static constexpr const char* onBILLING_SERVICE_ERROR_CONS = "_onBILLING_SERVICE_ERROR_CONS";
    static constexpr const char* onBILLING_RESPONSE_NG_RES = "_onBILLING_RESPONSE_NG_RES";
    static constexpr const char* onBILLING_SERVICE_ERROR_RES = "_onBILLING_SERVICE_ERROR_RES";
    static constexpr const char* onBILLING_ACTIVITY_DESTROY_ERROR = "_onBILLING_ACTIVITY_DESTROY_ERROR";

    static InAppPurchase& instance() { return world().service<InAppPurchase>(); }
    InAppPurchase();

    static void AndroidServiceStart();
    static void AndroidServiceEnd();
    /// Ends the service and forgets the handlers and the product ids.
    static void Destroy();

    static void AddEventListener(const std::string& eventName, EventHandler handler);
    static void clearEvent() { instance().clearEvents(); }

    static void AddProductId(std::string productId) { instance().productIds_.push_back(std::move(productId)); }
    static void clearProductId() { instance().productIds_.clear(); }
    static void ProductRequest();
    static void getOrderHistory();
    /// `accountId` is the game server's name for the account that buys, which the store writes into the receipt.
    static void Buy(const std::string& productId, const std::string& accountId);

    /// The products of a product list: five fields each, joined by ";". An incomplete last one is dropped.
    static std::vector<ProductData> parseProducts(std::string_view list);

private:
    void receive(const std::string& message, const std::string& text);

    std::vector<std::string> productIds_;
    /// Every product of every list since the bridge was made, for the log.
    std::size_t productsReceived_ = 0;
};

} // namespace grelo::Tovak

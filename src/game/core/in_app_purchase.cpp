/*
 * Passes requests to the platform's store and turns the store's answers into events. Requests
 * return nothing; their results arrive later through `receive`, which logs them and dispatches
 * them to the handlers. The static functions share the handlers, product ids and count of the one
 * instance.
 */
#include "game/core/in_app_purchase.h"

#include "engine/base/log.h"
#include "engine/io/strings.h"
#include "platform/store.h"

namespace grelo::Tovak {

InAppPurchase::InAppPurchase() {
    // Store messages reach `receive` only from the moment the instance is made.
    platform::store().onMessage = bindTo(*this, &InAppPurchase::receive);
}

void InAppPurchase::AndroidServiceStart() {
    platform::store().connect();
}
void InAppPurchase::AndroidServiceEnd() {
    log::info("AndroidServiceEnd");
    platform::store().disconnect();
}

void InAppPurchase::Destroy() {
    platform::store().disconnect();
    // The instance itself is not destroyed here, so its handlers, ids and count are reset one by
    // one. Handlers must be added again before the next use.
    clearEvent();
    clearProductId();
    instance().productsReceived_ = 0;
}

void InAppPurchase::AddEventListener(const std::string& eventName, EventHandler handler) {
    instance().addEventListener(eventName, std::move(handler));
}

void InAppPurchase::ProductRequest() {
    // The ids collected through `AddProductId` go out as one text, such as "a;b;c".
    platform::store().getPurchaseItems(join(instance().productIds_, ";"));
}
void InAppPurchase::getOrderHistory() {
    platform::store().getOrderHistory();
}
void InAppPurchase::Buy(const std::string& productId, const std::string& accountId) {
    platform::store().startBuy(productId, accountId);
}

std::vector<InAppPurchase::ProductData> InAppPurchase::parseProducts(std::string_view list) {
    constexpr std::size_t fieldsPerProduct = 5;
    const std::vector<std::string> fields = split(list, ';');
    std::vector<ProductData> products;
    // The bound checks for a whole product. With 12 fields, products start at 0 and 5; the next
    // would need fields 10 to 14, so the last two are dropped.
    for (std::size_t i = 0; i + fieldsPerProduct <= fields.size(); i += fieldsPerProduct) {
        products.push_back({fields[i], fields[i + 1], fields[i + 2], fields[i + 3], fields[i + 4]});
    }
    return products;
}

void InAppPurchase::receive(const std::string& message, const std::string& text) {
    const bool productList = message == onRequestComplete || message == onBILLING_RESPONSE_OK;
    if (productList) {
        // The count adds up over several lists, so the log shows a running total and not the size
        // of this list.
        productsReceived_ += parseProducts(text).size();
        if (text.empty()) {
            log::info("InAppPurchase, no products avaiable: {}", productsReceived_);
        } else {
            log::info("InAppPurchase, tottal products loaded: {}", productsReceived_);
        }
    } else if (message == onPaymentComplete) {
        log::info("{}", message);
        log::info("{}", text);
    } else if (message.starts_with("_onBILLING_")) {
        // Only the name is logged, because the text of `onBILLING_RESPONSE_OK_CONS` holds a
        // purchase's data and signature.
        log::info("{}", message);
    }
    // An empty product list has an event of its own, but a page that does not listen for that must still be answered.
    const bool noProducts = message == onBILLING_RESPONSE_OK && text.empty();
    // One event goes out, never both: an empty `onBILLING_RESPONSE_OK` becomes `onRequestComplete`
    // if that has a handler, and otherwise keeps its own name.
    dispatchEvent(noProducts && hasEventListener(onRequestComplete) ? onRequestComplete : message, text);
}

} // namespace grelo::Tovak

/*
 * Fills a store page's lists from the game server and the store, then turns the store's events
 * into messages or calls to the page. The task in run() fetches the server's list, registers the
 * listeners, asks the store for the matching products and waits. The handlers and that task meet
 * in `initialized_`: an answer about products sets it, and so does the timeout, after which the
 * page is told that it is ready. Purchases go out through buy(), and their receipts come back
 * through onConsumed() to the host.
 */
#include "game/shop/store/store_session.h"

#include "engine/base/log.h"
#include "engine/io/fields.h"
#include "engine/io/strings.h"
#include "engine/scene/world.h"
#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/data/app_user_data.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {

using Store = Tovak::InAppPurchase;

// Gives a default item when no row has the id, so callers need no null check. That item is static
// because the result is a reference. A reference to a found row lasts only as long as the list is
// left unchanged, and getRequestGoldList() clears the session's list.
const BillingItem& firstSoldAs(const std::vector<BillingItem>& items, const std::string& productId) {
    static const BillingItem none{};
    const auto found = std::ranges::find(items, productId, &BillingItem::In_App_PurchaseId);
    return found == items.end() ? none : *found;
}

// The earlier run is stopped first, so that two tasks never fill the same lists or both report to
// the host.
void StoreSession::open() {
    running_.stop();
    running_ = start(run());
}

void StoreSession::onDestroy() {
    Store::AndroidServiceEnd();
}

Task StoreSession::run() {
    // Has to be false before the request goes out: onProducts() ignores an answer while it is
    // true, as it is after an earlier run.
    initialized_ = false;
    Store::AndroidServiceStart();
    CommonFunc::loadScreenIndicator(true);
    const Json reply =
        co_await command("billing.get_item").keepOverlay().otherwise(host_.text(Event::ListRefused), host_.refused);
    getRequestGoldList(reply);

    // The listeners go in before ProductRequest(), so that no answer can come while nobody
    // listens. The ids are cleared before the new ones are added, or those of an earlier visit
    // would be asked for again.
    listen();
    Store::clearProductId();
    for (const BillingItem& item : billingItemList) Store::AddProductId(item.In_App_PurchaseId);
    Store::ProductRequest();
    // A store that never answers counts as one that refused.
    float waited = 0;
    // Adds up frame times until a handler sets the flag or the sum reaches 30. An empty product
    // list also ends the wait, since the flag counts and not the list.
    co_await until([&] {
        waited += world().deltaTime();
        return initialized_ || waited >= productTimeout;
    });
    if (!initialized_) {
        log::warn("the store said nothing of its products");
        toast(Event::ProductsFailed);
        products.clear();
        // From here on onProducts() drops a list that comes late, so the products do not change
        // under a page that is already showing.
        initialized_ = true;
    }
    appManager().loadAndServerObjActive(false);
    CommonFunc::loadScreenIndicator(false);
    host_.ready();
}

// The lists are emptied first because a session can be opened again, and rows would otherwise pile
// up. A missing amount, account or `algt` becomes 0 or an empty text.
void StoreSession::getRequestGoldList(const Json& reply) {
    billingItemList.clear();
    dailyPackList.clear();
    validDailyPackList.clear();
    if (const Json items = reply["items"]) setBillingData(billingItemList, items);
    monthlyAmount = reply["monthly_amount"].asInt64(0);
    storeAccount = reply["store_account"].asText("");
    AppFunc::getUserData().m_algt = reply["algt"].asInt(0);
    if (const Json packs = reply["daily_packs"]) setDailyPack(dailyPackList, packs);
    if (const Json running = reply["valid_daily_pack"]) {
        for (const Json& row : running) validDailyPackList.push_back(fromJson<UserDailyPack>(row));
    }
    if (const Json duplication = reply["enable_daily_pack_duplication"]) {
        // The server sends this as text: "True" and "true" both switch it on, any other text
        // switches it off.
        enableDailyPackDuplication = asciiLower(duplication.asText()) == "true";
    }
}

void StoreSession::listen() {
    Store::clearEvent();
    Store::AddEventListener(Store::onBILLING_RESPONSE_OK, bind(&StoreSession::onProducts));
    Store::AddEventListener(Store::onBILLING_RESPONSE_NG, bind(&StoreSession::onProductsRefused));
    Store::AddEventListener(Store::onBILLING_SERVICE_ERROR, bind(&StoreSession::onProductsFailed));
    Store::AddEventListener(Store::onBILLING_RESPONSE_NG_BUY, bind(&StoreSession::onBuyRefused));
    Store::AddEventListener(Store::onBILLING_SERVICE_ERROR_BUY, bind(&StoreSession::onBuyFailed));
    Store::AddEventListener(Store::onBILLING_RESPONSE_OK_CONS, bind(&StoreSession::onConsumed));
    Store::AddEventListener(Store::onBILLING_RESPONSE_NG_CONS, bind(&StoreSession::onConsumeRefused));
    Store::AddEventListener(Store::onBILLING_SERVICE_ERROR_CONS, bind(&StoreSession::onConsumeFailed));
    Store::AddEventListener(Store::onBILLING_RESPONSE_NG_RES, bind(&StoreSession::onHistoryRefused));
    Store::AddEventListener(Store::onBILLING_SERVICE_ERROR_RES, bind(&StoreSession::onHistoryFailed));
    Store::AddEventListener(Store::onBILLING_ACTIVITY_DESTROY_ERROR, bind(&StoreSession::onActivityDestroyed));
    Store::AddEventListener(Store::onRequestComplete, bind(&StoreSession::onProducts));
}

// The wait overlay stays up until an event answers: toast() lifts it after a refusal or failure,
// onConsumed() after a purchase.
void StoreSession::buy(const std::string& productId) {
    Store::Buy(productId, storeAccount);
    appManager().loadAndServerObjActive(true);
}

// The pointer leads into `products`, so it must not be kept across a new product answer, which
// replaces or clears that list.
const Store::ProductData* StoreSession::product(const std::string& productId) const {
    const auto found = std::ranges::find(products, productId, &Store::ProductData::id);
    return found == products.end() ? nullptr : &*found;
}

// Lifts the overlay and the mask before the message shows, so that the player can act again after
// a failure.
void StoreSession::toast(Event event) {
    playSE("error");
    appManager().loadAndServerObjActive(false);
    appManager().loadMaskActive(false);
    showMessage(host_.text(event));
}

// Bound to two events, so one request may lead here twice. The flag lets only the first through,
// and the order history is asked for once.
void StoreSession::onProducts(EventArg& event) {
    if (initialized_) return;
    products = Store::parseProducts(event.data);
    initialized_ = true;
    // A purchase that was charged but never consumed comes back as a consumption.
    Store::getOrderHistory();
}

// A refusal ends the wait in run() as an answer does: the page still becomes ready, with no store
// products.
void StoreSession::onProductsRefused(EventArg&) {
    toast(Event::ProductsRefused);
    products.clear();
    initialized_ = true;
}

void StoreSession::onProductsFailed(EventArg&) {
    toast(Event::ProductsFailed);
    products.clear();
    initialized_ = true;
}

// Failures of buying, history and consumption leave `products` and `initialized_` alone, so the
// lists on the page stay valid.
void StoreSession::onBuyRefused(EventArg&) {
    toast(Event::BuyRefused);
}

void StoreSession::onBuyFailed(EventArg&) {
    toast(Event::BuyFailed);
}

void StoreSession::onHistoryRefused(EventArg&) {
    toast(Event::HistoryRefused);
}

void StoreSession::onHistoryFailed(EventArg&) {
    toast(Event::HistoryFailed);
}

// The overlays go before the host is told, so that one which the host puts up in response is not
// taken down again.
void StoreSession::onConsumed(EventArg& event) {
    appManager().loadAndServerObjActive(false);
    appManager().loadMaskActive(false);
    host_.consumed(event.data);
}

void StoreSession::onConsumeRefused(EventArg&) {
    toast(Event::ConsumeRefused);
}

void StoreSession::onConsumeFailed(EventArg&) {
    toast(Event::ConsumeFailed);
}

// Needs an answer from the page and not just a passing message, so the host's action goes along
// with the error.
void StoreSession::onActivityDestroyed(EventArg&) {
    playSE("error");
    showError(host_.text(Event::ActivityLost), host_.activityLost);
}

} // namespace grelo

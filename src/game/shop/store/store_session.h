#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/task.h"
#include "game/core/in_app_purchase.h"
#include "game/data/records/shop.h"

namespace grelo {

/// The age groups of the store's purchase age check, each with a monthly limit.
enum class GoldShopAgeKind { First, Second, Third };
/// Which store page a purchase age check is for.
enum class BillingEnum { Gold, Ticket };

/// The first offer sold under that store product id: a tap on any row of it opens that one.
const BillingItem& firstSoldAs(const std::vector<BillingItem>& items, const std::string& productId);

/// One visit of a store page: what the game server sells through the store, which of it the store sells too, and the
/// store's events. Starting a session takes the store's events from any page that started one before.
class StoreSession final : public Component {
public:
    /// What the store or the server may report, for the page's own words.
    enum class Event {
        ListRefused,
        ProductsRefused,
        ProductsFailed,
        BuyRefused,
        BuyFailed,
        HistoryRefused,
        HistoryFailed,
        ConsumeRefused,
        ConsumeFailed,
        ActivityLost,
    };

    struct Host {
        /// The lists are in; the store may have answered with nothing, refused, or been silent too long.
        Action ready;
        /// The server refused its list: the page goes back to the shop's top.
        Action refused;
        /// The store has consumed a purchase: its "data;signature", or empty when it left the receipt in its file.
        Callback<const std::string&> consumed;
        /// The store lost its window while busy: the page closes for the help pages.
        Action activityLost;
        /// The page's message for that event.
        std::function<std::string(Event)> text;
    };

    /// How long the store may take to say what it sells.
    static constexpr float productTimeout = 30;

    explicit StoreSession(Host host) : host_(std::move(host)) {}

    /// Fetches the lists anew; `Host::ready` follows.
    void open();
    /// Starts the store's purchase of that product, under the wait overlay.
    void buy(const std::string& productId);

    /// The product of the store with that id, or null.
    const Tovak::InAppPurchase::ProductData* product(const std::string& productId) const;

    std::vector<BillingItem> billingItemList;
    std::map<int, DailyPack> dailyPackList;
    /// The daily packs that the player has bought and that still deliver, in the reply's order.
    std::vector<UserDailyPack> validDailyPackList;
    /// Whether a daily pack may be bought while another one runs.
    bool enableDailyPackDuplication = false;
    std::int64_t monthlyAmount = 0;
    /// The server's name for the player's account, which the store writes into each receipt so that it is paid to
    /// this account whichever device sends it.
    std::string storeAccount;
    /// The answers of the purchase age check, which no purchase depends on.
    GoldShopAgeKind ageKind = GoldShopAgeKind::First;
    bool ageOnceFlag = false;
    std::vector<Tovak::InAppPurchase::ProductData> products;

private:
    void onDestroy() override;
    Task run();
    void getRequestGoldList(const Json& reply);
    void listen();

    void onProducts(EventArg& event);
    void onProductsRefused(EventArg& event);
    void onProductsFailed(EventArg& event);
    void onBuyRefused(EventArg& event);
    void onBuyFailed(EventArg& event);
    void onHistoryRefused(EventArg& event);
    void onHistoryFailed(EventArg& event);
    void onConsumed(EventArg& event);
    void onConsumeRefused(EventArg& event);
    void onConsumeFailed(EventArg& event);
    void onActivityDestroyed(EventArg& event);
    void toast(Event event);

    Host host_;
    bool initialized_ = false;
    TaskHandle running_;
};

} // namespace grelo

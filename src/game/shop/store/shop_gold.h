#pragma once

#include <map>
#include <vector>

#include "game/data/records/shop.h"
#include "game/shop/shop_screen.h"

namespace grelo {

class Scroller;
class StoreSession;

/// The premium currency for real money, through the device's store: the gold packs that both the server and the
/// store sell, at the store's prices. A row opens the purchase confirmation.
class ShopGold final : public ShopPage {
public:
    explicit ShopGold(ShopScreen& shop);

    void fetch() override;
    StoreSession& session() { return *session_; }

    /// Whether the row of the gold page lists it: not a ticket, not a daily pack, not sold out.
    static bool isListed(const BillingItem& item, const std::map<int, DailyPack>& dailyPacks);

private:
    void makeSession();
    void InitView(const View& view) override;
    void setList();
    void OnListTap(int row);
    void closeForHelp();

    ShopScreen& shop_;
    Handle<StoreSession> session_;
    Handle<Scroller> list_;
    Handle<GUI3DTextBase> explainListText;
    /// The billing items of the rows, in their order.
    std::vector<BillingItem> rows_;
};

} // namespace grelo

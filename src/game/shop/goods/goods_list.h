#pragma once

#include <vector>

#include "engine/scene/task.h"
#include "game/data/records/shop.h"
#include "game/shop/shop_screen.h"

namespace grelo {

class Scroller;
class TabStrip;

/// The goods for money (`ShopKind::NoCharge`) or for gold (`ShopKind::Charge`), sorted into tabs, two to a line. A
/// row opens the purchase confirmation; after a purchase the list is fetched again and comes back at that row.
class ShopGoodsList final : public ShopPage {
public:
    explicit ShopGoodsList(ShopScreen& shop);

    void fetch() override;
    /// The goods of the tab on show, in the order of the rows.
    const std::vector<ShopProduct>& shown() const { return shopItemSort; }

    /// Whether the shop lists it on that tab: not sold out, in the shop's currency, and near enough to the player's
    /// status for a seed or decoration.
    static bool calcItemFilter(const ShopProduct& product, bool newPass, ShopKind kind, ShopTabKind tab);

private:
    void InitView(const View& view) override;
    void onClosed() override;
    Task fetchList();
    void getRequestShopList(const Json& reply);
    void setList();
    void setShopSort();
    void buildRow(int index, const View& line, float x);
    void setMove();
    void OnTabTap(int index);
    void OnListTap(int index);
    void switchShop(ShopKind kind);

    ShopScreen& shop_;
    std::vector<ShopProduct> shopItemAll;
    std::vector<ShopProduct> shopItemSort;
    int lastCheckIdx = -1;
    /// The first list of an opening that finds nothing new shows the seeds instead.
    bool onceReadFlag = false;
    TaskHandle fetching_;

    Handle<Scroller> list_;
    Handle<TabStrip> tabs_;
    Handle<GUI3DTextBase> explainListText;
};

} // namespace grelo

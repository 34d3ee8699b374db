#pragma once

#include "game/data/records/shop.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class ShopScreen;

/// The warehouse has no room for the goods: a way to the warehouse on their tab, or back to the list.
class ShopGoodsBuyError final : public Popup {
public:
    explicit ShopGoodsBuyError(ShopScreen& shop);

    void setInfo(int index, const ShopProduct& product);

private:
    void InitView(const View& view) override;
    void OnHome();
    void OnShop();

    ShopScreen& shop_;
    ShopProduct product_;
    int shopId = -1;
};

} // namespace grelo

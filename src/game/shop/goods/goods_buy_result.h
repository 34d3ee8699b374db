#pragma once

#include "game/data/records/shop.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class ShopScreen;

/// Tells of a purchase: what was bought, how many and for how much, with a way to where such goods are used. Its end
/// button fetches the goods list again.
class ShopGoodsBuyResult final : public Popup {
public:
    explicit ShopGoodsBuyResult(ShopScreen& shop);

    void setInfo(int index, const ShopProduct& product, int count);

    /// The way on for goods of that kind, in the lower right: the name of its button, or empty for none.
    static const char* wayOn(const ShopProduct& product);
    /// A married player's farm goods also offer the couple farm, in place of the prompt.
    static bool offersCoupleFarm(const ShopProduct& product, int coupleIdx);

private:
    void InitView(const View& view) override;
    void OnNo();

    ShopScreen& shop_;
    ShopProduct product_;
    int shopId = -1;
    int itmCount = 0;
};

} // namespace grelo

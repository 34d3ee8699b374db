#pragma once

#include <cstdint>

#include "game/data/records/shop.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class ShopScreen;
class Stepper;

/// Buys a chosen count of one row of the goods list. What the player cannot buy (status too low, a full pile, a full
/// warehouse) is said in red before anything is chosen; money or gold is checked when the player says yes.
class ShopGoodsBuyConfirm final : public Popup {
public:
    explicit ShopGoodsBuyConfirm(ShopScreen& shop);

    /// Opens it for the goods at that row of the list.
    void setInfo(int index, const ShopProduct& product);

    /// The most the arrows allow: the remaining allowance, or what fits on the pile.
    static int buyLimit(const ShopProduct& product, int mostHeld);
    /// The reason why the player cannot buy it now, or empty.
    static std::string refusal(const ShopProduct& product);
    /// In 64 bits: a count of 9,999 at a large price does not wrap.
    static std::int64_t total(const ShopProduct& product, int count) {
        return static_cast<std::int64_t>(product.price) * count;
    }

    /// One step of the count, 0 down and 1 up, for a single-step arrow; the held arrows go through the stepper.
    void OnArrow(int arrow);

private:
    void InitView(const View& view) override;
    bool inGold() const;
    std::string unitText() const;
    void showCount();
    void OnYes();
    void getRequestShopBuy(const Json& reply);
    void showRefusal(const Json& reply);

    ShopScreen& shop_;
    ShopProduct product_;
    int shopId = -1;
    int buyMax = 1;
    /// The player has changed the count since the view was built.
    bool counted_ = false;

    Handle<Stepper> count_;
    Handle<GUI3DTextBase> itemCount;
    Handle<GUI3DTextBase> itemSumPrice;
    Handle<GUI3DTextureBase> fluctuateBalloon;
};

} // namespace grelo

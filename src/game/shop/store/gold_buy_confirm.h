#pragma once

#include <string>

#include "game/data/records/shop.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class ShopScreen;
class StorePurchase;

/// Buys one gold pack through the store; the server grants the gold once it has verified the store's receipt.
class ShopGoldBuyConfirm final : public Popup {
public:
    explicit ShopGoldBuyConfirm(ShopScreen& shop);

    /// Opens it for that billing item at the store's price.
    void setInfo(const BillingItem& item, std::string localizedPrice);
    /// The store has consumed a purchase: its "data;signature" or whole receipt, or empty when it left it in its file.
    void setGoldBuyAndroid(std::string receipt);

private:
    void onStart() override;
    void InitView(const View& view) override;
    void onClosed() override;
    void OnYes();
    void OnNo();
    /// After a purchase: the shows that it earned play as the window leaves.
    void OnEnd();
    void showSuccess(bool wholeReceipt);

    ShopScreen& shop_;
    BillingItem item_;
    std::string localizedPrice_;
    Handle<StorePurchase> purchase_;

    Handle<GUI3DTextBase> balance_;
    Handle<GUI3DTextBase> explainBefore_;
    Handle<GUI3DTextBase> explainAfter_;
    Handle<GUI3DTextureBase> yesBtn_;
    Handle<GUI3DTextureBase> noBtn_;
    Handle<GUI3DTextureBase> endBtn_;
};

} // namespace grelo

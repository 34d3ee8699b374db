#pragma once

#include <string>

#include "engine/scene/task.h"
#include "game/data/records/shop.h"
#include "game/shop/store/unfinished_purchase.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class ConfirmPopup;
class ShopScreen;

/// Buys one gold pack through the store and has the server verify the store's receipt, which grants the gold. A
/// purchase that the server has not settled yet is verified before another one starts.
class ShopGoldBuyConfirm final : public Popup {
public:
    explicit ShopGoldBuyConfirm(ShopScreen& shop);

    /// Opens it for that billing item at the store's price.
    void setInfo(const BillingItem& item, std::string localizedPrice);
    /// The store has consumed a purchase: its "data;signature", or empty when it left it in its file.
    void setGoldBuyAndroid(std::string receipt);

private:
    void onStart() override;
    void InitView(const View& view) override;
    void onClosed() override;
    void OnYes();
    void OnNo();
    Task settleThenBuy();
    Task verifyReceipt(std::string receipt, int billingId);
    /// True once the purchase is settled; otherwise the player has been asked what to do.
    bool handleVerification(const Verification& result, const UnfinishedPurchase& purchase);
    void showSuccess();

    ShopScreen& shop_;
    BillingItem item_;
    std::string localizedPrice_;
    /// A purchase of this pop-up is under way, from Yes to the store's answer.
    bool buying_ = false;
    TaskHandle verifying_;
    Handle<ConfirmPopup> retry_;

    Handle<GUI3DTextBase> balance_;
    Handle<GUI3DTextBase> explainBefore_;
    Handle<GUI3DTextBase> explainAfter_;
    Handle<GUI3DTextureBase> yesBtn_;
    Handle<GUI3DTextureBase> noBtn_;
    Handle<GUI3DTextureBase> endBtn_;
};

} // namespace grelo

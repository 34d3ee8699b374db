#pragma once

#include <cstdint>
#include <string>

#include "game/ui/kit/popup.h"

namespace grelo {

class ShopScreen;
class StorePurchase;

/// Buys one product of the ticket page, which may bring all-gacha tickets, gold and a daily pack, through the store.
/// The amounts after the purchase are those that the pop-up computed when it opened.
class ShopTicketBuyConfirm final : public Popup {
public:
    struct Info {
        std::string productId;
        std::string name;
        std::string price;
        int addTicket = 0;
        int ticketNum = 0;
        int id = -1;
        int addGold = 0;
        /// A daily pack's gold of one delivery and its number of deliveries; 0 for other products.
        int dpGold = 0;
        int dpNum = 0;
    };

    explicit ShopTicketBuyConfirm(ShopScreen& shop);

    void setInfo(Info info);
    void setTicketBuyAndroid(std::string receipt);
    bool isDailyPack() const { return info_.dpGold >= 1 && info_.dpNum >= 1; }

    /// What the product brings, from the amounts held now.
    static std::string gainText(const Info& info, std::int64_t gold);
    /// What the player holds after it, from the same amounts, in the words of the receipt's form.
    static std::string resultText(const Info& info, std::int64_t gold, bool wholeReceipt = false);

private:
    void onStart() override;
    void InitView(const View& view) override;
    void onClosed() override;
    void OnNo();
    /// After a purchase: the shows that it earned play as the window leaves.
    void OnGacha();
    void showSuccess(bool wholeReceipt);

    ShopScreen& shop_;
    Info info_;
    std::int64_t m_GoldNum = 0;
    Handle<StorePurchase> purchase_;
    View before_;
    View after_;
    Handle<GUI3DTextBase> explainText2;
};

} // namespace grelo

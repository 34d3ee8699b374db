#pragma once

#include "game/data/records/friends.h"
#include "game/data/records/items.h"
#include "game/home/items/warehouse_link.h"
#include "game/ui/kit/popup.h"

namespace grelo {

struct GiftPopups;

/// Offers to send the sender of a received present one in return, through the home scene's present screen.
class ReturnGiftPopup final : public Popup {
public:
    ReturnGiftPopup(WarehouseLink& warehouse, GiftPopups& popups);

    void setInfo(const UserGift& userGift, const FriendUser& friendUser);

private:
    void InitView(const View& view) override;
    void onClosed() override;
    void OnYes();
    void handOver();

    WarehouseLink& warehouse_;
    GiftPopups& popups_;
    UserGift userGift_;
    FriendUser friendUser_;
    /// Set when the present screen follows the closing.
    bool present_ = false;
};

} // namespace grelo

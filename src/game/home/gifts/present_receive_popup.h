#pragma once

#include "game/data/records/friends.h"
#include "game/data/records/items.h"
#include "game/home/items/warehouse_link.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class Json;
struct GiftPopups;

/// Shows one present of the gift box and receives it; a present from a user leads on to the thank-you.
class PresentReceivePopup final : public Popup {
public:
    PresentReceivePopup(WarehouseLink& warehouse, GiftPopups& popups);

    /// Opens it for the present at that place of the gift box, sent by `ouid` (-1 for none).
    void setItem(int index, int ouid);

private:
    void InitView(const View& view) override;
    void OnYes();
    void getRequestMoveItem(const Json& reply);
    void relist();
    void refetch();

    WarehouseLink& warehouse_;
    GiftPopups& popups_;
    UserGift userGift_;
    int ouid_ = -1;
    std::optional<FriendUser> userData_;
    int page_ = 0;
};

} // namespace grelo

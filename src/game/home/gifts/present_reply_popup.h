#pragma once

#include <optional>

#include "game/data/records/friends.h"
#include "game/data/records/items.h"
#include "game/home/items/warehouse_link.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class Json;
class KeyboardInput;
struct GiftPopups;

/// Thanks the sender of a received present with a topic on the sender's board, and then offers a present back.
class PresentReplyPopup final : public Popup {
public:
    PresentReplyPopup(WarehouseLink& warehouse, GiftPopups& popups);

    /// Opens it. Without a sender record there is no present to send back.
    void setInfo(const UserGift& userGift, std::optional<FriendUser> friendUser);

private:
    void InitView(const View& view) override;
    void OnEdit();
    void apply(const std::string& text);
    void OnWrite();
    void getRequestBBWrite(const Json& reply);
    void showCommentError(const Json& reply);
    void OnNo();
    void reloadGifts();

    WarehouseLink& warehouse_;
    GiftPopups& popups_;
    UserGift userGift_;
    int ouid_ = -1;
    std::optional<FriendUser> friendUser_;
    std::string tempComment_;

    Handle<GUI3DTextBase> commentObj_;
    Handle<GUI3DTextBase> explainObj_;
    Handle<KeyboardInput> keyBoard_;
    View actions_;
};

} // namespace grelo

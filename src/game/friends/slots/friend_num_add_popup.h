#pragma once

#include <optional>

#include "engine/io/json.h"
#include "game/data/records/friend_status.h"
#include "game/ui/kit/popup.h"

namespace grelo {

/// Offers the next step of friend slots for gold and buys it with "friend.upgrade_space", or leads to the gold shop
/// when the player's gold is short.
class FriendNumAddPopup final : public Popup {
public:
    struct Host {
        /// The slots have been bought: the list fetches itself again for the new maximum and the next offer.
        Action afterPurchase = {};
    };

    explicit FriendNumAddPopup(Host host);

    /// What the slot button does: opens on the server's offer, or, with none, says that there is no further step.
    void offer(const std::optional<FriendSpace>& space);

private:
    void InitView(const View& view) override;
    void OnBuy();
    void getRequestAddFriendSpace(const Json& reply);

    Host host_;
    FriendSpace space_;
    int addNum_ = 0;
    bool goldShort_ = false;
};

} // namespace grelo

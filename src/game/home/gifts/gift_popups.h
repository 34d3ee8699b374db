#pragma once

#include "engine/base/callback.h"
#include "game/home/gifts/present_bundle_popup.h"
#include "game/home/gifts/present_interval_send.h"
#include "game/home/gifts/present_receive_popup.h"
#include "game/home/gifts/present_reply_popup.h"
#include "game/home/gifts/return_gift_popup.h"
#include "game/home/gifts/valuables_popup.h"

namespace grelo {

/// What the gift-box pop-ups ask of the home root.
struct GiftHost {
    /// Opens the home scene's present screen for that user in the warehouse's place. It comes with later work.
    Callback<int> openFriendPresent;
    /// The home scene's lead screen is the warehouse, where the present screen leads back to.
    Action markWarehouseScene;
};

/// The pop-ups of the gift box and the saved valuables. The home root makes them once, hidden, and keeps this.
struct GiftPopups {
    Handle<PresentReceivePopup> myWareMove;
    Handle<PresentBundlePopup> myWareMoveBundle;
    Handle<PresentBundlePopup> myWareMoveChoose;
    Handle<ValuablesPopup> myWareValu;
    Handle<ValuablesPopup> myWareValuBundle;
    Handle<PresentReplyPopup> myWarePresentReply;
    Handle<ReturnGiftPopup> myWareReturnGift;
    Handle<PresentIntervalSend> presentIntervalSend;

    void make(Node& root, WarehouseLink& warehouse, GiftHost host);

    GiftHost host;
};

} // namespace grelo

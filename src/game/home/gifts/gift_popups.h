#pragma once

#include "game/home/gifts/present_bundle_popup.h"
#include "game/home/gifts/present_interval_send.h"
#include "game/home/gifts/present_receive_popup.h"
#include "game/home/gifts/present_reply_popup.h"
#include "game/home/gifts/return_gift_popup.h"
#include "game/home/gifts/valuables_popup.h"

namespace grelo {

class HomeScreen;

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

    void make(Node& root, WarehouseLink& warehouse, HomeScreen& home);

    /// For the present screen that a return gift leads to.
    HomeScreen* home = nullptr;
};

} // namespace grelo

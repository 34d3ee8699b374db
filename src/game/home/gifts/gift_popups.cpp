/*
 * Spawns the gift pop-ups under one root and keeps their handles, through which receiving a
 * present leads on to the thank-you and that to the return gift.
 */
#include "game/home/gifts/gift_popups.h"

namespace grelo {

void GiftPopups::make(Node& root, WarehouseLink& warehouse, HomeScreen& homeScreen) {
    home = &homeScreen;
    // The receive and reply pop-ups store a reference to this struct, so it must outlive them and
    // stay where it is.
    myWareMove = root.spawn<PresentReceivePopup>("myHomeWarehouseMove", warehouse, *this);
    myWareMoveBundle =
        root.spawn<PresentBundlePopup>("myHomeWarehouseMoveBundle", warehouse, PresentBundlePopup::Mode::Page);
    myWareMoveChoose =
        root.spawn<PresentBundlePopup>("myHomeWarehouseMoveChoose", warehouse, PresentBundlePopup::Mode::Chosen);
    myWareValu = root.spawn<ValuablesPopup>("myHomeWarehouseValuables", warehouse, ValuablesPopup::Mode::One);
    myWareValuBundle =
        root.spawn<ValuablesPopup>("myHomeWarehouseValuablesBundle", warehouse, ValuablesPopup::Mode::Page);
    myWarePresentReply = root.spawn<PresentReplyPopup>("myHomeWarehousePresentReply", warehouse, *this);
    myWareReturnGift = root.spawn<ReturnGiftPopup>("myHomeWarehouseReturnGift", warehouse, *this);
    // A default Host reports no open card, so closing brings the menu back.
    presentIntervalSend =
        root.spawn<PresentIntervalSend>(PresentIntervalSend::OBJECT_NAME, PresentIntervalSend::Host{});
}

} // namespace grelo

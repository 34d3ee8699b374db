#pragma once

#include "game/home/items/item_info_popup.h"
#include "game/home/items/multi_sale_popup.h"
#include "game/home/items/sale_popup.h"
#include "game/home/items/support_item_popup.h"

namespace grelo {

/// The pop-ups that the warehouse opens on its held items. The home root makes them once, hidden, and keeps this.
struct ItemPopups {
    Handle<ItemInfoPopup> myWareConfirm;
    Handle<SupportItemPopup> myWareItem;
    Handle<SalePopup> myWareCrop;
    Handle<SalePopup> myWareObj;
    Handle<SalePopup> myWareAvatar;
    Handle<SalePopup> myWareInterior;
    Handle<MultiSalePopup> myWareSelectSalePopup;

    /// `root` holds them, and `warehouse` is reloaded after their sales.
    void make(Node& root, WarehouseLink& warehouse);
};

} // namespace grelo

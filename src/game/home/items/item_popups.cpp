/*
 * Creates the warehouse's pop-ups under one root and keeps a handle to each. The info pop-up holds
 * a reference to this struct, which must therefore outlive it; the four sale pop-ups are one class
 * told apart by tab.
 */
#include "game/home/items/item_popups.h"

namespace grelo {

void ItemPopups::make(Node& root, WarehouseLink& warehouse) {
    myWareConfirm = root.spawn<ItemInfoPopup>("myHomeWarehouseConfirm", *this);
    myWareItem = root.spawn<SupportItemPopup>("myHomeWarehouseItem", warehouse);
    myWareCrop = root.spawn<SalePopup>("myHomeWarehouseCrop", warehouse, WarehouseKind::Crop);
    myWareObj = root.spawn<SalePopup>("myHomeWarehouseObject", warehouse, WarehouseKind::Object);
    myWareAvatar = root.spawn<SalePopup>("myHomeWarehouseAvatar", warehouse, WarehouseKind::Avatar);
    myWareInterior = root.spawn<SalePopup>("myHomeWarehouseInterior", warehouse, WarehouseKind::Interior);
    myWareSelectSalePopup = root.spawn<MultiSalePopup>("myHomeWarehouseSelectSalePopup", warehouse);
}

} // namespace grelo

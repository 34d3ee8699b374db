/*
 * Tells the player that the goods found no room and offers two ways on. setInfo stores the product
 * and opens the popup; one button then uses the product's kind to pick the warehouse tab, and the
 * other closes the popup and reloads the goods list.
 */
#include "game/shop/goods/goods_buy_error.h"

#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/shop/goods/goods_list.h"
#include "game/shop/shop_screen.h"
#include "game/ui/destinations.h"
#include "game/ui/loading.h"

namespace grelo {

ShopGoodsBuyError::ShopGoodsBuyError(ShopScreen& shop)
    : Popup({.size = {0.47535f, 0.87291f}, .frame = "window_008", .depth = 5, .hidesMenu = true}), shop_(shop) {}

// InitView shows only fixed texts; the copied product matters later, when OnHome picks the tab.
void ShopGoodsBuyError::setInfo(int index, const ShopProduct& product) {
    shopId = index;
    product_ = product;
    open();
}

void ShopGoodsBuyError::InitView(const View& view) {
    view.text("explainText0", T::_("ShopGoodsBuyError#178"), 56).bold().at(0.5f, 0.8f);
    view.text("explainText1", T::_("ShopGoodsBuyError#190"), 56).wrapped(0.9f * view.width()).at(0.5f, 0.5f);
    view.button("moveBtn0", "button_092", bind(&ShopGoodsBuyError::OnHome)).at(0.25f, 0.15f).sound("tap");
    view.button("moveBtn1", "button_193", bind(&ShopGoodsBuyError::OnShop)).at(0.75f, 0.15f).sound("tap");
}

void ShopGoodsBuyError::OnHome() {
    CommonFunc::loadScreenIndicator(true);
    // Kinds without a warehouse tab of their own keep the tab that was last stored. The four crop
    // kinds share one tab.
    WarehouseKind tab = AppFunc::getGameData().m_warehouseKind;
    switch (product_.itemKind) {
    case ItemKind::Crop:
    case ItemKind::CropB:
    case ItemKind::CropA:
    case ItemKind::CropS: tab = WarehouseKind::Crop; break;
    case ItemKind::Object: tab = WarehouseKind::Object; break;
    case ItemKind::Avatar: tab = WarehouseKind::Avatar; break;
    case ItemKind::Item: tab = WarehouseKind::Item; break;
    case ItemKind::Interior: tab = WarehouseKind::Interior; break;
    default: break;
    }
    goToWarehouse(tab);
}

void ShopGoodsBuyError::OnShop() {
    Hide();
    // The list is fetched again rather than just shown, so its counts and allowances are current.
    // Without a list there is nothing to reload.
    if (shop_.shopGoodsList) shop_.shopGoodsList->fetch();
}

} // namespace grelo

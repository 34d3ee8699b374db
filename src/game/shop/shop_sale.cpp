#include "game/shop/shop_sale.h"

#include "game/core/text.h"
#include "game/net/command.h"
#include "game/ui/scene_switch.h"

namespace grelo {

void ShopSale::setData(const Json& reply) {
    const Json block = reply["sale_info"];
    if (!block.isObject()) return;
    saleInfo.reset();
    setShopSaleInfo(saleInfo, block);
}

void ShopSale::requestBillingGetSaleInfo() {
    command("billing.get_sale_info")
        .otherwise(T::_("ShopSale#132"), [] { CommonFunc::changeScene("Title", true, false); })
        .send(bind(&ShopSale::setData));
}

} // namespace grelo

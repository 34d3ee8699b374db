#include "game/shop/shop_sale.h"

#include <fmt/format.h>

#include "engine/base/fault.h"
#include "game/core/text.h"
#include "game/data/reading.h"
#include "game/net/command.h"
#include "game/ui/scene_switch.h"

namespace grelo {

void ShopSale::setData(const Json& reply) {
    const Json block = reply["sale_info"];
    if (!block.isObject()) return;
    saleInfo.reset();
    try {
        setShopSaleInfo(saleInfo, block);
    } catch (const Fault& fault) {
        // It is only a badge: no reason to keep the player from the farm.
        warnUnread(fmt::format("unreadable sale period: {}", fault.what()));
    }
}

void ShopSale::requestBillingGetSaleInfo() {
    command("billing.get_sale_info")
        .otherwise(T::_("ShopSale#132"), [] { CommonFunc::changeScene("Title", true, false); })
        .send(bind(&ShopSale::setData));
}

} // namespace grelo

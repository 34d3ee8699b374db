#pragma once

#include <optional>

#include "engine/io/json.h"
#include "engine/scene/node.h"
#include "game/data/records/sale_period.h"

namespace grelo {

/// Holds the period of the running diamond sale for its screen.
class ShopSale final : public Component {
public:
    /// A reply without a "sale_info" object changes nothing; one whose period is no sale ends the sale.
    void setData(const Json& reply);
    void requestBillingGetSaleInfo();

    bool isSale() const { return saleInfo && saleInfo->isSale(); }

    std::optional<SaleInfo> saleInfo;
};

} // namespace grelo

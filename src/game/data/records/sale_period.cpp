/*
 * Turns the start and end dates of a sale into translated month and day texts, and joins them into
 * one phrase. setShopSaleInfo fills a fresh SaleInfo through setDttm, which translates at once, so
 * another wording must be set before it.
 */
#include "game/data/records/sale_period.h"

#include "engine/io/json.h"
#include "game/core/dates.h"
#include "game/core/text.h"

namespace grelo {

const SaleWording shopSaleWording{"ShopSale#64", "ShopSale#65", "ShopSale#69", "ShopSale#70",
                                  "ShopSale#45", "ShopSale#48", "ShopSale#51"};
const SaleWording userSaleWording{"AppData#11746", "AppData#11747", "AppData#11751", "AppData#11752",
                                  "AppData#11727", "AppData#11730", "AppData#11733"};

void SaleInfo::setDttm(std::string_view dttmText, bool start) {
    const DateTime date = CommonFunc::setDateTime(dttmText);
    if (start) {
        startMonth = T::_(wording->startMonth, date.month());
        startDay = T::_(wording->startDay, date.day());
    } else {
        endMonth = T::_(wording->endMonth, date.month());
        endDay = T::_(wording->endDay, date.day());
    }
}

std::string SaleInfo::getPeriod() const {
    if (!hasDates()) return "";
    // Compares translated texts, so the start and end keys must give equal text for equal numbers.
    // A sale from 3 to 9 March names the month once.
    if (startMonth != endMonth) return T::_(wording->acrossMonths, startMonth, startDay, endMonth, endDay);
    if (startDay != endDay) return T::_(wording->withinMonth, startMonth, startDay, endDay);
    return T::_(wording->oneDay, startMonth, startDay);
}

bool SaleInfo::hasDates() const {
    return !startMonth.empty() && !startDay.empty() && !endMonth.empty() && !endDay.empty();
}

void setShopSaleInfo(std::optional<SaleInfo>& sale, const Json& block) {
    SaleInfo read{.groupId = block["group_id"].asInt(0)};
    // A missing date leaves its two texts empty, so isSale refuses the record below and `sale`
    // stays untouched.
    if (const std::string start = block["st_dttm"].asText(""); !start.empty()) read.setDttm(start, true);
    if (const std::string end = block["ed_dttm"].asText(""); !end.empty()) read.setDttm(end, false);
    if (read.isSale()) sale = std::move(read);
}

} // namespace grelo

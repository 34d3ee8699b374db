#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/data/reply.h"

namespace grelo {

/// The message keys in which a sale's days are written.
struct SaleWording {
    const char* startMonth;
    const char* startDay;
    const char* endMonth;
    const char* endDay;
    const char* acrossMonths;
    const char* withinMonth;
    const char* oneDay;
};

extern const SaleWording shopSaleWording;
extern const SaleWording userSaleWording;

/// A sale and its first and last day as translated texts.
struct SaleInfo {
    const SaleWording* wording = &shopSaleWording;
    int groupId = 0;
    std::string startMonth;
    std::string startDay;
    std::string endMonth;
    std::string endDay;

    /// Sets the start or the end from a date text.
    void setDttm(std::string_view dttmText, bool start);
    bool isSale() const { return groupId > 0 && hasDates(); }
    /// The days as one phrase; empty unless both are set.
    std::string getPeriod() const;

private:
    bool hasDates() const;
};

/// Stores the block only when it is a whole sale, and otherwise keeps what `sale` held.
void setShopSaleInfo(std::optional<SaleInfo>& sale, const Json& block);

} // namespace grelo

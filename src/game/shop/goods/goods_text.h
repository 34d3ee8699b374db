#pragma once

#include <cstdint>
#include <string>

namespace grelo {

/// An amount of money or gold with its unit, such as "1,200金幣".
std::string priceText(std::int64_t amount, bool gold);

} // namespace grelo

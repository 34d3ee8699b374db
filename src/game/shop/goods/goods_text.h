#pragma once

#include <cstdint>
#include <string>

#include "game/ui/kit/view.h"

namespace grelo {

struct ShopProduct;

/// An amount of money or gold with its unit, such as "1,200金幣".
std::string priceText(std::int64_t amount, bool gold);

/// The top of the purchase windows: the product's name over its picture. A product that the server sent without a
/// name keeps the placeholder of `nameKey`.
void addGoodsTop(const View& view, const ShopProduct& product, const char* nameKey, int nameSize, int imageVersion);
/// The product's text in the column beside the picture, or the placeholder of `key` where it has none.
void addGoodsExplanation(const View& view, const ShopProduct& product, const char* key, float column, int size);

} // namespace grelo

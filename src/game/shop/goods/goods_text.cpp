#include "game/shop/goods/goods_text.h"

#include "engine/io/text_format.h"
#include "game/core/define_names.h"

namespace grelo {

std::string priceText(std::int64_t amount, bool gold) {
    return formatText("{0:#,0}", amount) + (gold ? AppDefine::GOLD_UNIT() : AppDefine::MONEY_UNIT());
}

} // namespace grelo

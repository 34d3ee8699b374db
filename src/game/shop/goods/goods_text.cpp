/*
 * Builds the parts that the purchase windows share. Each view helper first lays out a placeholder
 * with its size and anchor, then swaps in the product's own words if there are any, so the layout
 * is the same either way.
 */
#include "game/shop/goods/goods_text.h"

#include "engine/io/text_format.h"
#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/data/records/shop.h"

namespace grelo {

std::string priceText(std::int64_t amount, bool gold) {
    return formatText("{0:#,0}", amount) + (gold ? AppDefine::GOLD_UNIT() : AppDefine::MONEY_UNIT());
}

void addGoodsTop(const View& view, const ShopProduct& product, const char* nameKey, int nameSize, int imageVersion) {
    auto& name = view.text("itemName", T::_(nameKey), nameSize)
                     .bold()
                     .fitted(0.9f * view.width())
                     .at(0.5f, 0.95f, Anchor::UpperCenter);
    if (!product.name.empty()) name.ChangeText(product.name);
    // The frame has to exist before the picture, which is placed on it.
    auto& frame = view.picture("frame", "parts_182").sized(170, 170).at(0.22f, 0.72f);
    view.picture("itemImg", "item_s")
        .sized(150, 150)
        .on(frame)
        .setShopTexture(product.imagePath, product.itemKind, product.itemId, TextureSizeKind::S, 0, imageVersion);
}

void addGoodsExplanation(const View& view, const ShopProduct& product, const char* key, float column, int size) {
    // Both limits are shares of the window: at 600 by 800 the text gets 270 by 112.
    auto& explanation = view.text("itemExplain", T::_(key), size)
                            .wrapped(0.45f * view.width())
                            .fitted(0.45f * view.width(), 0.14f * view.height())
                            .at(column, 0.72f, Anchor::UpperLeft);
    if (!product.text.empty()) explanation.ChangeText(product.text);
}

} // namespace grelo

/*
 * Adds small corner marks to an item's picture, sized as a share of its width. Each call makes a
 * new icon and returns it even when it stays hidden, so call once for each picture.
 */
#include "game/ui/object_effect_icon.h"

#include "game/data/app_game_data.h"
#include "game/data/object_effects.h"
#include "game/ui/kit/view.h"

namespace grelo::CommonFunc {

namespace {
constexpr float shareOfWidth = 0.4f;
} // namespace

GUI3DTextureBase& setObjectEffectImageIcon(int id, EventKind effect, ItemKind kind, Widget& anchor,
                                           std::string_view picture) {
    const View item = anchor.inside();
    auto& icon = item.picture("effectIcon", picture);
    // Keeps the icon's proportions: on an item 200 wide, a 100 by 50 icon is scaled by 0.8 to 80
    // by 40.
    return icon.sized(icon.size() * (item.width() * shareOfWidth / icon.width()))
        .at(1, 1, Anchor::UpperRight)
        .shown(kind == ItemKind::Object && checkObjectEffect(id, effect));
}

GUI3DTextureBase& setCropRankHarvestIcon(int cropId, ItemKind kind, Widget& anchor) {
    const View item = anchor.inside();
    auto& icon = item.picture("rankHarvestIcon", "icon_rank_harvest");
    return icon.sized(icon.size() * (item.width() * shareOfWidth / icon.width()))
        .at(0, 1, Anchor::UpperLeft)
        .shown(isCropKind(kind) && isRankHarvestCrop(cropId));
}

} // namespace grelo::CommonFunc

#include "game/ui/item_grid/cell_face.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/ui/object_effect_icon.h"

namespace grelo {

void drawCell(const View& card, const GridCell& info, const CellFace& face) {
    auto& picture = card.item("picture", info.pictureKind(), info.itemId)
                        .sized(0.8f * card.width(), 0.8f * card.height())
                        .at(0.5f, 0.54f);
    CommonFunc::setCropRankHarvestIcon(info.itemId, info.pictureKind(), picture);
    if (face.held) {
        card.frame("listObj", "black_alpha", card.part({0.5f, 0.5f}, {0.92f, 0.92f})).shown(!*face.held);
    } else {
        card.text("listNum", std::to_string(std::min(info.num, 999999)), 34)
            .bold()
            .at(0.89f, 0.16f, Anchor::MiddleRight);
    }
    card.picture("listEquip", "icon_025").at(0, 0, Anchor::LowerLeft).shown(info.equip);
    card.picture("listLock", "icon_037").at(0.97f, 0.97f, Anchor::UpperRight).shown(info.isLock);
    if (face.harvestUp && info.harvestUp > 0) {
        auto& plate = card.picture("listHarvestUp", "parts_thumbnail01").at(0, 1, Anchor::UpperLeft);
        card.text("listHarvestUpText", fmt::format("{:.1f}%", static_cast<float>(info.harvestUp) * 0.1f), 26)
            .outlined()
            .on(plate);
    }
    card.frame("listCursor", "parts_023_select").shown(face.cursor);
}

} // namespace grelo

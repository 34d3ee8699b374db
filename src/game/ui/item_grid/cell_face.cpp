/*
 * Draws one item cell by adding named parts to its card. Positions are fractions of the card, and
 * the CellFace decides which of the optional parts appear.
 */
#include "game/ui/item_grid/cell_face.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/core/tunables.h"
#include "game/ui/object_effect_icon.h"

namespace grelo {

void drawCell(const View& card, const GridCell& info, const CellFace& face) {
    auto& picture = card.item("picture", info.pictureKind(), info.itemId)
                        .sized(0.8f * card.width(), 0.8f * card.height())
                        .at(0.5f, 0.54f);
    CommonFunc::setCropRankHarvestIcon(info.itemId, info.pictureKind(), picture);
    if (face.held) {
        // A set `held` drops the count altogether; the shade is made either way and shown only for
        // false.
        card.frame("listObj", "black_alpha", card.part({0.5f, 0.5f}, {0.92f, 0.92f})).shown(!*face.held);
    } else {
        // Larger counts are shown as the maximum; the cell's own number stays unchanged.
        const int shown = std::min(info.num, AppDefine::tunables().WAREHOUSE_ITEM_COUNT_MAX);
        card.text("listNum", std::to_string(shown), 38).at(0.8891f, 0.1581f, Anchor::MiddleRight);
    }
    card.picture("listEquip", "icon_025").at(0, 0, Anchor::LowerLeft).shown(info.equip);
    auto& lock = card.picture("listLock", "icon_037").at(1, 1).shown(info.isLock);
    // Pulls the mark from the upper right corner inwards by parts of its own size.
    lock.moved(-0.6f * lock.width(), -0.8f * lock.height());
    if (face.harvestUp && info.harvestUp > 0) {
        card.picture("listHarvestUp", "parts_thumbnail01").at(0, 1, Anchor::UpperLeft);
        // The bonus is stored in tenths of a percent: 125 is shown as 12.5%.
        card.text("listHarvestUpText", fmt::format("{:.1f}%", static_cast<float>(info.harvestUp) * 0.1f), 28)
            .bold()
            .colored(Palette::white)
            .at(0.5f, 0.885f, Anchor::MiddleRight);
    }
    card.picture("listCursor", "parts_023").sized(card.width(), card.width()).shown(face.cursor);
}

} // namespace grelo

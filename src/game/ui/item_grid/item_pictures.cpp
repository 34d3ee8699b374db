#include "game/ui/item_grid/item_pictures.h"

#include <string>

#include "game/ui/kit/scroller.h"
#include "game/ui/object_effect_icon.h"

namespace grelo {
namespace {

// In fractions of the window.
constexpr float pictureRow = 0.72f;
constexpr float pictureStep = 0.3285f;
constexpr float firstPicture = 0.34f;

} // namespace

void addItemPictures(const View& window, ItemKind kind, int itemId, int pictures) {
    const float width = window.width();
    // The row shows about two pictures; its marks stand just outside it, near the window's sides.
    const Rect area = window.part({0.5f, pictureRow}, {0.75f, 0.26f});
    auto& row = window.add<Scroller>("imageList", ScrollerStyle{.area = area,
                                                                .axis = Axis::Horizontal,
                                                                .marks = pictures > 2,
                                                                .marksBeyond = 0.05f * window.width(),
                                                                .bar = false});
    const float cell = pictureStep * width;
    const float lead =
        pictures == 1 ? (area.width - cell) / 2 : firstPicture * width - (area.x - window.box().x) - cell / 2;
    row.append("lead", lead);
    for (int i = 0; i < pictures; ++i) {
        const View slot = row.append("picture" + std::to_string(i), cell);
        auto& frame = slot.picture("frame", "parts_182").sized(136, 136).at(0.5f, 0.5f);
        auto& picture = slot.item("imgObj", kind, itemId).sized(120, 120).on(frame);
        CommonFunc::setCropRankHarvestIcon(itemId, kind, picture);
        // Each pattern has two pictures, the figure and its icon.
        if (kind == ItemKind::Avatar) picture.setAvatarTexture(itemId, TextureSizeKind::S, 2 * i);
    }
    row.append("tail", lead);
}

} // namespace grelo

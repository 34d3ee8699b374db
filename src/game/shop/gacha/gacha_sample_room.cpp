#include "game/shop/gacha/gacha_sample_room.h"

#include <fmt/format.h>

#include "game/data/app_game_data.h"

namespace grelo {
namespace {

/// Where a category stands in the room, as fractions of it: frames, ceiling, floor items, walls, floor, wallpaper.
Vec2 placeOf(int category, int slot) {
    const float along = 0.2f + 0.3f * static_cast<float>(slot % 3);
    switch (category) {
    case 1: return {0.5f, 0.5f};
    case 3: return {along, 0.86f};
    case 5: return {along, 0.62f};
    case 4: return {along + 0.05f, 0.24f};
    default: return {0.5f, 0.5f};
    }
}

} // namespace

GachaSampleRoom::GachaSampleRoom(const View& view, Rect area, const std::vector<GachaInteriorSampleInfo>& rows) {
    const View room = view.within(area);
    auto& walls = room.picture("room", "gacha_room").sized(area.size()).at(0.5f, 0.5f);
    auto& floor = room.picture("floor", "gacha_room_floor")
                      .sized(area.width, area.height * 0.34f)
                      .at(0.5f, 0, Anchor::LowerCenter);
    std::vector<int> used(8, 0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const AppInterior& item = AppFunc::getGameData().getInteriorData(rows[i].itemId);
        if (item.category == InteriorCategory::FloorPattern) {
            floor.setInteriorTexture(rows[i].itemId, TextureSizeKind::M);
            continue;
        }
        if (item.category == InteriorCategory::WallPattern) {
            walls.setInteriorTexture(rows[i].itemId, TextureSizeKind::M);
            continue;
        }
        const int category = std::clamp(static_cast<int>(item.category), 0, 7);
        const int slot = rows[i].x > 0 ? rows[i].x : used[static_cast<std::size_t>(category)]++;
        const Vec2 at = placeOf(category, slot);
        const float side = category == 1 ? area.height * 0.9f : area.height * 0.3f;
        room.item(fmt::format("sample{}", i), ItemKind::Interior, rows[i].itemId, TextureSizeKind::M)
            .sized(side, side)
            .at(at.x, at.y)
            .depth(category == 1 ? -0.01f : -0.02f);
    }
}

} // namespace grelo

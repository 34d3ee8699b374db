#include "game/shop/gacha/gacha_sample_room.h"

#include "game/core/anim_control.h"
#include "game/core/layers.h"
#include "game/couple/interior/room_edit.h"
#include "game/data/app_game_data.h"
#include "game/ui/item_animations.h"

namespace grelo {
namespace {

/// The room's items stand at this size in the full-screen room.
constexpr float kItemScale = 0.75f;
constexpr float kRoomHeight = 640;

} // namespace

// The same places as in the player's room, shrunk to the area's height.
GachaSampleRoom::GachaSampleRoom(const View& view, Rect area, const std::vector<GachaInteriorSampleInfo>& rows) {
    using enum InteriorCategory;
    const float s = area.height / kRoomHeight;
    const Rect box = Rect::around(area.centre(), {area.height * 1136 / kRoomHeight, area.height});
    const View room = view.within(box).clipped();
    room.picture("room", "gacha_room").sized(box.size()).at(0.5f, 0.5f);
    Node& parent = room.node().addChild("topSample");
    const auto holder = [&](InteriorCategory kind, int slot, Vec2 at, const std::string& name) {
        AnimControl& made =
            CommonFunc::createInteriorObject({0, 0, 0}, {0, 0}, 0, kItemScale * s, parent, name, LayerName::GUI);
        made.node().position = {at.x, at.y, -0.01f * InteriorRoom::calcDepth(kind, slot)};
        return Handle<AnimControl>(made);
    };
    const float wallMiddle = box.yMax() - box.height * InteriorRoom::WALL_SHARE / 2;
    const float floorMiddle = box.y + box.height * InteriorRoom::FLOOR_SHARE / 2;
    for (const GachaInteriorSampleInfo& row : rows) {
        const InteriorCategory kind = AppFunc::getGameData().getInteriorData(row.itemId).category;
        const int slot = std::clamp(row.x, 0, InteriorRoom::ROW_SLOTS - 1);
        const float x = box.x + static_cast<float>(slot) * box.width / InteriorRoom::ROW_SLOTS;
        Handle<AnimControl> place;
        switch (kind) {
        case Frame: place = holder(kind, 0, box.centre(), "frameObj"); break;
        case WallPattern: place = holder(kind, 0, {box.centre().x, wallMiddle}, "wallPatternObj"); break;
        case FloorPattern: place = holder(kind, 0, {box.centre().x, floorMiddle}, "floorPatternObj"); break;
        case Ceiling: place = holder(kind, slot, {x, box.yMax()}, "ceilingObjs"); break;
        case Wall: place = holder(kind, slot, {x, box.yMax()}, "wallObjs"); break;
        case Floor: place = holder(kind, slot, {x, box.y}, "floorObjs"); break;
        default: continue;
        }
        CommonFunc::setInteriorObject(place, row.itemId, kind);
    }
}

} // namespace grelo

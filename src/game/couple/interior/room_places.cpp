/*
 * Creates the holders for a small room's furnishings in one go and finds them again by category
 * and slot. Positions are worked out from the room's rectangle, with y growing upwards, and the
 * drawing order comes from InteriorRoom::calcDepth. Emptying goes through the same lookup as
 * placing, so both reach the same holders.
 */
#include "game/couple/interior/room_places.h"

#include "game/couple/interior/room_edit.h"
#include "game/ui/animation_loader.h"
#include "game/ui/item_animations.h"

namespace grelo {

using enum InteriorCategory;

RoomPlaces RoomPlaces::build(Node& parent, Rect room, float scale, float baseZ, float depthStep) {
    const auto make = [&](Vec2 at, InteriorCategory kind, int slot, const std::string& name) {
        AnimControl& holder = CommonFunc::createInteriorObject({0, 0, 0}, {0, 0}, 0, scale, parent, name, parent.layer);
        // A greater depth gives a smaller z, which is nearer. With baseZ -0.01 and a step of
        // 0.001, the frame's depth of 2.54 puts it at -0.01254.
        holder.node().position = {at.x, at.y, baseZ - depthStep * InteriorRoom::calcDepth(kind, slot)};
        return Handle<AnimControl>(holder);
    };
    const Vec2 centre = room.centre();
    const float h = room.height;
    RoomPlaces places;
    places.frame = make(centre, Frame, 0, "frameObj");
    // 0.6125 is the middle of the wall's share measured from the bottom, 0.225 + 0.775 / 2, and
    // 0.1125 below is the middle of the floor's 0.225. Subtracting 0.5 turns them into offsets
    // from the room's centre.
    places.wallPattern = make(centre + Vec2{0, (0.6125f - 0.5f) * h}, WallPattern, 0, "wallPatternObj");
    places.floorPattern = make(centre + Vec2{0, (0.1125f - 0.5f) * h}, FloorPattern, 0, "floorPatternObj");
    // Slot 0 lies four slot widths left of the middle, slot 7 three to the right of it.
    for (int j = 0; j < InteriorRoom::ROW_SLOTS; ++j) {
        // In a room 1136 wide a slot is 142, so slot 0 stands at the left edge, 568 from the
        // centre, and slot 7 at 426 to the right.
        const float x = centre.x + static_cast<float>(j - 4) * room.width / 8;
        const std::string n = std::to_string(j);
        const auto i = static_cast<std::size_t>(j);
        places.ceiling[i] = make({x, centre.y + h / 2}, Ceiling, j, "ceilingObjs_" + n);
        places.wall[i] = make({x, centre.y + h / 2}, Wall, j, "wallObjs_" + n);
        places.floor[i] = make({x, centre.y - h / 2}, Floor, j, "floorObjs_" + n);
    }
    return places;
}

// The slot is checked before the array is read, and a bad one gives an empty handle. Single places
// ignore the slot.
Handle<AnimControl> RoomPlaces::at(InteriorCategory kind, int slot) const {
    const auto row = [slot](const std::array<Handle<AnimControl>, 8>& holders) {
        return slot >= 0 && slot < InteriorRoom::ROW_SLOTS ? holders[static_cast<std::size_t>(slot)]
                                                           : Handle<AnimControl>{};
    };
    switch (kind) {
    case Frame: return frame;
    case WallPattern: return wallPattern;
    case FloorPattern: return floorPattern;
    case Ceiling: return row(ceiling);
    case Floor: return row(floor);
    case Wall: return row(wall);
    default: return {};
    }
}

void RoomPlaces::clear(InteriorCategory kind) {
    for (int slot = 0; slot < InteriorRoom::slotCount(kind); ++slot) CommonFunc::DestroyAnimation(at(kind, slot));
}

void RoomPlaces::clear() {
    for (const InteriorCategory kind : {Frame, WallPattern, FloorPattern, Ceiling, Floor, Wall}) clear(kind);
}

} // namespace grelo

/*
 * Draws a user's room as a background with its items on a fixed grid, and passes a tap anywhere on
 * it to the owner. The constructor makes the fixed parts once, and `fill` replaces the items.
 */
#include "game/friends/card/room_picture.h"

#include "game/data/master/master_lists.h"

namespace grelo {
namespace {

/// Slots from the left and from the back wall to the front.
constexpr int kColumns = 4;
constexpr int kRows = 3;

} // namespace

RoomPicture::RoomPicture(const View& view, Rect area, Action onTap) : room_(view.within(area)) {
    room_.frame("roomBG", "card_room").blocking();
    room_.touchArea("roomTap", area, std::move(onTap));
    items_ = room_.group("items");
}

void RoomPicture::fill(const std::vector<UserPutInterior>& room) {
    items_.clear();
    // The tighter direction sets the size, so items stay square: a room of 400 by 480 gives
    // min(100, 80) = 80.
    const float cell = std::min(room_.width() / kColumns, 0.5f * room_.height() / kRows);
    for (const UserPutInterior& placed : room) {
        // Fields outside 0 to 11 have no place in the grid and are left out.
        if (placed.fieldId < 0 || placed.fieldId >= kColumns * kRows) continue;
        // Fields count along a row first: field 6 is column 2, row 1, which lands at x 0.625 and y
        // 0.36.
        const int column = placed.fieldId % kColumns;
        const int row = placed.fieldId / kColumns;
        const float x = (0.5f + static_cast<float>(column)) / kColumns;
        const float y = 0.52f - 0.16f * static_cast<float>(row);
        items_.item("interior", ItemKind::Interior, placed.interiorId).sized(0.9f * cell, 0.9f * cell).at(x, y);
    }
}

} // namespace grelo

#pragma once

#include <array>

#include "game/core/anim_control.h"
#include "game/data/kinds.h"

namespace grelo {

/// The places of a room drawn small and only looked at: the frame, the two patterns and eight slots in each of the
/// ceiling, floor and wall rows, all made at once and named as in the room ("frameObj", "ceilingObjs_3", ...), so that
/// an item goes to its place by slot and an empty place is simply empty.
struct RoomPlaces {
    Handle<AnimControl> frame, wallPattern, floorPattern;
    std::array<Handle<AnimControl>, 8> ceiling, floor, wall;

    /// The places of `room` under `parent`, items at `scale`; a nearer place stands `depthStep` times its order in the
    /// room in front of `baseZ`.
    static RoomPlaces build(Node& parent, Rect room, float scale, float baseZ, float depthStep);

    /// Empty for a category without places or a slot outside its row.
    Handle<AnimControl> at(InteriorCategory kind, int slot) const;
    /// Empties every place of the category.
    void clear(InteriorCategory kind);
    /// Empties them all: the frame, the patterns, then the rows.
    void clear();
};

} // namespace grelo

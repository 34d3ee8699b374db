#pragma once

#include <vector>

#include "game/farm/cells/farm_layout.h"

namespace grelo {

struct UserPutObject;

/// By the decoration's master record. A Fault when its base cell is not on the farm.
Footprint footprintOf(const FarmLayout& layout, const UserPutObject& object);
Footprint footprintOf(const FarmLayout::House& house);
/// The land under a decoration, without what hangs over the edge.
std::vector<int> cellsUnder(const FarmLayout& layout, const UserPutObject& object);

namespace CommonFunc {

/// Whether a decoration may stand there: wholly on the player's flat land, and clear of the others.
bool checkPutObject(const FarmLayout& layout, int objectId, bool reversed, int baseFieldId);
/// Whether it is clear of every decoration but the one based on the same cell.
bool checkObjectOtherObjectSuffer(const FarmLayout& layout, int objectId, bool reversed, int baseFieldId);

} // namespace CommonFunc
} // namespace grelo

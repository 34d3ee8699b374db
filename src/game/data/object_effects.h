#pragma once

#include "game/data/kinds.h"

/// What decorations do for a farm: a harvest bonus of their own, and whatever the running events add.
/// Bonuses are in tenths of a percent.
namespace grelo::CommonFunc {

/// `kind` is ObjectHarvest, ObjectFAH or ObjectFriendship; any other gives false.
bool checkObjectEffect(int objectId, EventKind kind);
/// With the running events.
int getObjectHarvestUp(int objectId);
/// The decoration's own.
int getObjectHarvestPercent(int objectId);

/// Whether the crop is one of those that a running harvest ranking counts.
bool isRankHarvestCrop(int cropId);

} // namespace grelo::CommonFunc

#pragma once

#include <vector>

#include "game/data/records/holdings.h"
#include "game/data/records/interior.h"

// Moving interior items between a room and the warehouse. These take their list, because the room editor works on
// copies until the room is saved. Each category has a row of slots of its own.

namespace grelo {

using HeldInteriors = std::vector<UserHaveInterior>;
using PlacedInteriors = std::vector<UserPutInterior>;

/// A miss gives a record with `interiorId` -1 and count 0.
const UserHaveInterior& getHaveInterior(int interiorId, const HeldInteriors& held);
bool checkInteriorNum(int interiorId, const HeldInteriors& held);
/// Takes the whole amount or nothing.
bool setSubInterior(int interiorId, int subNum, HeldInteriors& held);
/// Refuses an item that the master data does not know.
bool setAddInterior(int interiorId, int addNum, HeldInteriors& held);
/// The number of records, whatever their counts.
int getInteriorNum(const HeldInteriors& held);
/// Whether a placed item would fit back into a warehouse for `cap` kinds.
bool checkRemoveInterior(int interiorId, int cap, const HeldInteriors& held);

/// The first item of any category that starts on the slot; a miss has `interiorId` -1.
UserPutInterior getPutInteriorFieldId(int fieldId, const PlacedInteriors& room);
bool checkFieldInterior(int fieldId, const PlacedInteriors& room);
/// The last item of the category that starts on the slot; a miss has `interiorId` -1.
UserPutInterior getPutInteriorCategoryFieldId(int fieldId, InteriorCategory kind, const PlacedInteriors& room);
PlacedInteriors getPutInteriorCategoryList(InteriorCategory kind, const PlacedInteriors& room);
/// The slots below `filedMaxNum` on which no item starts.
std::vector<int> getPutInteriorFieldIds(int filedMaxNum, const PlacedInteriors& room);
/// Every slot that the items of the category cover.
std::vector<int> getPutInstallSizeFieldId(InteriorCategory kind, const PlacedInteriors& room);

/// Removes the first item of the category that starts on the slot.
void setPutRemoveInterior(int fieldId, InteriorCategory kind, PlacedInteriors& room);
/// Places an item as the player's, on top of whatever is there. An unknown item is ignored.
void setPutInstallInterior(int interiorId, int fieldId, PlacedInteriors& room);

} // namespace grelo

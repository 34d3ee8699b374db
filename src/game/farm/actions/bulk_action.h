#pragma once

#include "engine/scene/task.h"

namespace grelo {

class ActionBatch;
class MainFarmBase;

/// Whether the running action can be done to the whole farm at once.
bool hasBulkForm(const ActionBatch& batch);

/// Marks every cell that the running action suits, a few in each frame, until something runs out.
Task bulkAction(MainFarmBase& farm, bool animation);

} // namespace grelo

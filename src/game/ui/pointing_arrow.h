#pragma once

#include "engine/base/math.h"
#include "game/ui/kit/view.h"

namespace grelo {

class Node;

/// The arrow by which a beginner's quest points at the control to tap, adopted by the view and named "tutoCursor",
/// the name by which the quest's later steps and the journeys find it.
Node& addPointingArrow(const View& view, Vec2 at, float scale = 0.75f, float rotation = 0);

} // namespace grelo

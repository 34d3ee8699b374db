#pragma once

#include <string_view>

#include "engine/scene/node.h"
#include "game/data/master/farm_records.h"

/// What the ground and the sky have in common. Their models hang under the root and outlive the farm screen.
namespace grelo::backdrop {

/// A copy of a model under the root, named "<model>(Clone)".
Node& createModel(std::string_view path);
/// Scales a model to the design rectangle and sets it in its place.
void place(Node& model, float depth);
/// Tints a model, for the time of day.
void tint(Node& model, Color color);
/// The id of the event scenery that replaces this part of the backdrop now, or -1.
int runningEvent(FarmBgKind part);

} // namespace grelo::backdrop

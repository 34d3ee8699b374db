#pragma once

#include "localserver/farm/farm.h"

namespace grelo::server {

/// Fills an empty `farm` with crops and gardens if it belongs to neighbours, whom nobody plays. False for a player's.
bool landscapeIfNeighbours(Call& call, Farm& farm);

} // namespace grelo::server

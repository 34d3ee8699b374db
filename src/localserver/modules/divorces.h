#pragma once

#include "localserver/modules/relations.h"

namespace grelo::server {

/// When the couple's divorce request takes effect by itself; 0 without one.
Time divorceDeadline(const Couple& couple);
/// The two who were married as the ended couple `coupleId`, as its record of the divorce names them.
std::vector<UserId> exSpousesOf(Call& call, int coupleId);

} // namespace grelo::server

#pragma once

#include "localserver/modules/relations.h"

namespace grelo::server {

/// When the couple's divorce request takes effect by itself; 0 without one.
Time divorceDeadline(const Couple& couple);

} // namespace grelo::server

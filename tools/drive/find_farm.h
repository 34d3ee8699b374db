#pragma once

#include "drive/session.h"

namespace grelo::drive {

/// Does what a patient player would, from any screen of the start, until the farm takes taps. A game that offers no way
/// there, or leads round in a circle, is a `Failure`.
void findFarm(Session& session);

} // namespace grelo::drive

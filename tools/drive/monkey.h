#pragma once

#include "drive/session.h"

namespace grelo::drive {

/// Plays like a small child, the same way for the same seed, and prints how far it got. A fault or a stuck screen is a
/// `Failure` that lists the last steps.
void playAtRandom(Session& session, int seed, int steps);

} // namespace grelo::drive

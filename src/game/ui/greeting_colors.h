#pragma once

#include <optional>

#include "engine/base/math.h"

namespace grelo {

/// The colour of a greeting's colour number, or nothing for a number that has none.
std::optional<Color> greetingColor(int index);

} // namespace grelo

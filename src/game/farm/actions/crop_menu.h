#pragma once

#include <string>

namespace grelo {

/// The time until a crop is ripe, in days and hours or in hours and minutes. It is never negative.
std::string timeLeftText(int seconds);

} // namespace grelo

#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/data/screen_kinds.h"

namespace grelo {

using NaviTexts = std::map<NaviKind, std::vector<std::string>>;

/// The guide text of every kind of screen; it is empty for a screen that has none.
NaviTexts InitNaviInfo();

} // namespace grelo

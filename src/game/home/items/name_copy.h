#pragma once

#include <string>

#include "game/ui/kit/view.h"

namespace grelo {

/// Copies an item's name to the clipboard once a finger has rested on it for half a second; a shorter press copies
/// nothing and a longer one nothing more. The unseen area lies behind the drawn name.
void addNameCopy(const View& view, const GUI3DTextBase& name, std::string clipName);

} // namespace grelo

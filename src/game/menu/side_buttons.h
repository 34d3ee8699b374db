#pragma once

#include <string>

#include "game/ui/kit/view.h"

// The buttons that stand beside the settings list and the help lists. `column` is their distance from the screen's
// edge, as a fraction of its width.
namespace grelo {

/// Customer support and the user agreement, at the lower left.
void addSupportButtons(const View& screen, float column, Action onAgreement);
/// To the friend list and to the own farm, in the upper corners.
void addTravelButtons(const View& screen, float column);

/// The page of customer support for a player.
std::string supportAddress(int code, const std::string& name);

} // namespace grelo

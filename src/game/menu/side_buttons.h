#pragma once

#include <string>

#include "game/ui/kit/view.h"

// The buttons that stand beside the settings list and the help lists. `column` is their distance from the screen's
// edge, as a fraction of its width.
namespace grelo {

struct SupportButtons {
    GUI3DTextureBase& support;
    GUI3DTextureBase& agreement;
};
struct TravelButtons {
    GUI3DTextureBase& farm;
    GUI3DTextureBase& friends;
};

/// Customer support and, above it, the user agreement, at the lower left.
SupportButtons addSupportButtons(const View& screen, float column, Action onAgreement);
/// To the friend list and to the own farm, in the upper corners.
TravelButtons addTravelButtons(const View& screen, float column);

/// The page of customer support for a player.
std::string supportAddress(int code, const std::string& name);

} // namespace grelo

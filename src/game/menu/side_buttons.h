#pragma once

#include <string>

#include "game/ui/kit/view.h"

// The buttons that stand beside the settings list and the help lists, against the screen's edges.
namespace grelo {

struct SupportButtons {
    GUI3DTextureBase& support;
    GUI3DTextureBase& agreement;
};
struct TravelButtons {
    GUI3DTextureBase& farm;
    GUI3DTextureBase& friends;
};

/// Customer support and, right on top of it, the user agreement, on the left edge.
SupportButtons addSupportButtons(const View& screen, Action onAgreement);
/// To the friend list and to the own farm, in the upper corners.
TravelButtons addTravelButtons(const View& screen);

/// The page of customer support for a player.
std::string supportAddress(int code, const std::string& name);

} // namespace grelo

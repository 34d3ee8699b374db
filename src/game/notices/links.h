#pragma once

#include <optional>
#include <string_view>

#include "game/data/kinds.h"

// Where the link of a notice, a banner or a quest leads.
namespace grelo {

/// The picture of the button that follows such a link; empty for the kinds that name no scene.
std::string_view linkButtonPicture(LinkKind kind);

/// Leaves for the link's scene. The kinds that name none do nothing.
void goToLink(LinkKind kind, int param);

/// The gacha for a player of that sex among ids with commas between: -1 for a malformed list, and nothing when the
/// list offers a choice but the sex is unknown.
std::optional<int> chooseGacha(std::string_view ids, SexEnum sex);

} // namespace grelo

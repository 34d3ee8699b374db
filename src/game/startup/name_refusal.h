#pragma once

#include <array>
#include <string>

#include "game/net/command.h"

namespace grelo {

/// The result codes of every command that takes a player's name.
namespace NameCode {
inline constexpr int invalid = 2;
inline constexpr int taken = 3;
} // namespace NameCode

/// In UTF-16 units, as the server counts.
inline constexpr int longestName = 8;

/// Shows `message` in the error pop-up, and says so, when the server would refuse the name for its characters: it hides
/// a character with which it could pass for another name or a reserved word, shows nothing but such characters, or
/// holds one that the game's fonts cannot draw.
bool refuseHiddenName(const std::string& name, const std::string& message);

/// Handles `NameCode::invalid`: the error pop-up shows the text for the reply's reason (the length, the characters or a
/// reserved word), nothing for a reason it does not know, or `otherwise` when the reply gives none. Its button runs
/// `after`.
Command::Handler explainNameError(std::array<std::string, 3> reasons, std::string otherwise, Action after = {});

} // namespace grelo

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

/// Handles `NameCode::invalid`: the error pop-up shows the text for the reply's reason (the length, the characters or a
/// reserved word), or `otherwise` for any other. Its button runs `after`.
Command::Handler explainNameError(std::array<std::string, 3> reasons, std::string otherwise, Action after = {});

} // namespace grelo

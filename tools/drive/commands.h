#pragma once

#include <span>
#include <string_view>

#include "drive/failure.h"
#include "drive/session.h"
#include "drive/words.h"

namespace grelo::drive {

/// Game seconds that `wait` and the gestures allow, and that `expect` does.
inline constexpr float longWait = 60, shortWait = 5;

/// A command of the script language; docs/journeys.md describes them all.
struct Command {
    /// The words that a line starts with. Where one phrase starts another, the longer is listed first.
    std::string_view phrase;
    void (*run)(Session& session, Words& words);
};

/// What the player does.
std::span<const Command> gestureCommands();
/// Waiting for and checking what the game does.
std::span<const Command> checkCommands();
/// What happens around the game: the clock, the server, restarts.
std::span<const Command> worldCommands();

} // namespace grelo::drive

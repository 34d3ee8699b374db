#pragma once

#include <string>
#include <vector>

#include "localserver/test_control.h"

namespace grelo {

/// A command of the first week, at the first time that it is sent.
struct WeekCommand {
    std::string api;
    std::string reply;
    /// The outing of the week that sends it first: 0 is a newcomer's first day, the others start as a prepared player.
    int outing = 0;
};

/// Plays the week undisturbed, each outing from its own start. The record is kept in the build folder until the test
/// program changes. With GRELO_KEEP_REPLIES set to a folder, each reply is also written there as API.json.
std::vector<WeekCommand> recordFirstWeek();

/// Plays the outing of the week that sends `api` with one mishap, and then looks for the way back to the farm. Says
/// what went wrong for the player, or nothing. A fault is always owed a message; with `mustTell`, so is the mishap
/// itself.
std::string surviveMishap(const std::string& api, const server::Mishap& mishap, bool mustTell, int outing = 0);

} // namespace grelo

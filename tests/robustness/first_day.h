#pragma once

#include <string>
#include <vector>

#include "localserver/test_control.h"

namespace grelo {

/// A command of the first day, at the first time that it is sent.
struct FirstDayCommand {
    std::string api;
    std::string reply;
};

/// Plays the first day undisturbed.
std::vector<FirstDayCommand> recordFirstDay();

/// Plays the first day with one mishap, and then looks for the way back to the farm. Says what went wrong for the
/// player, or nothing. A fault is always owed a message; with `mustTell`, so is the mishap itself.
std::string surviveMishap(const std::string& api, const server::Mishap& mishap, bool mustTell);

} // namespace grelo

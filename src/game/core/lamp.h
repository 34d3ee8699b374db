#pragma once

#include <string_view>

/// The lamp beside a user's name, which tells how long ago they last logged in.
namespace grelo::Lamp {

enum class State { In3Minute, Less1Day, Over1Day };

/// An empty time counts as long ago.
State getState(std::string_view last_login_dttm);
const char* getTextureName(State state);
const char* getTextureName(std::string_view last_login_dttm);

} // namespace grelo::Lamp

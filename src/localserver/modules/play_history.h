#pragma once

#include "localserver/core/call.h"

namespace grelo::server {

/// A line of `user`'s play history about what `about` did, which the notice box lists newest first.
void appendHistory(Call& call, UserId user, UserId about, const std::string& text);

/// The "user_history" of the caller, and the users that it names into `users`, keyed by id.
Json historyBlock(Call& call, Json& users);

} // namespace grelo::server

#pragma once

#include "localserver/core/call.h"

namespace grelo::server {

/// The good marks a player's look has been given in all, kept as they are given, so that a popular player's count
/// costs one lookup.
std::int64_t goodsReceived(Call& call, UserId user);
/// When `giver` last gave `target`'s look a good mark; 0 for never.
Time lastGoodGiven(Call& call, UserId giver, UserId target);
/// Whether the caller has given `target` a good on the right clock's day, as far as the world can tell.
bool gaveGoodToday(Call& call, UserId target);

} // namespace grelo::server

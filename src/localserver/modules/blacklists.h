#pragma once

#include "localserver/core/call.h"

namespace grelo::server {

/// Whether `user` has put `other` on their black list.
bool hasBlocked(Call& call, UserId user, UserId other);
/// Whether either has put the other on their black list.
bool eitherBlocked(Call& call, UserId one, UserId other);

} // namespace grelo::server

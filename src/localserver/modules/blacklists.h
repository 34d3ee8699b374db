#pragma once

#include "localserver/core/call.h"

namespace grelo::server {

/// Whether `user` has put `other` on their black list.
bool hasBlocked(Call& call, UserId user, UserId other);

} // namespace grelo::server

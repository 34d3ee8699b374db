#pragma once

#include "localserver/core/call.h"

namespace grelo::server {

/// Tells the couple and the friends of either spouse; each answers once with "friend.attend_wedding".
void announceWedding(Call& call, int coupleId);

} // namespace grelo::server

#pragma once

#include "localserver/core/call.h"

namespace grelo::server {

/// "contest.buy_ticket" for the avatar and room contests.
void buyContestTicket(Call& call);

} // namespace grelo::server

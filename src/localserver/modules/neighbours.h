#pragma once

#include "localserver/core/call.h"

namespace grelo::server {

/// A user whom no device plays: the server plays them, as the seeded neighbours and the prepared spouses are.
bool isNeighbour(Call& call, UserId user);

} // namespace grelo::server

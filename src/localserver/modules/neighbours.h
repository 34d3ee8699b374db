#pragma once

#include "localserver/core/call.h"

namespace grelo::server {

/// A user whom no device plays: the server plays them, as the seeded neighbours and the prepared spouses are.
bool isNeighbour(Call& call, UserId user);
/// Whether the user has said yes in advance to any proposal, which the server then accepts at once. No screen sets
/// this, so only a neighbour has it.
bool acceptsProposalsAtOnce(UserId user);

} // namespace grelo::server

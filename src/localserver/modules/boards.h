#pragma once

#include "localserver/core/call.h"

namespace grelo::server {

/// Replies by others that the user has not read, on the topics of the user's own board.
int ownBoardNewReplies(Call& call, UserId user);
/// Topics by others on the user's own board since the user last looked at it.
int ownBoardNewTopics(Call& call, UserId user);
/// Replies by others that the user has not read, on common topics that the user wrote or watches.
int commonBoardNewReplies(Call& call, UserId user);

} // namespace grelo::server

#pragma once

#include "localserver/core/call.h"

namespace grelo::server {

/// Tells the couple and the friends of either spouse; each answers once with "friend.attend_wedding".
void announceWedding(Call& call, int coupleId);
/// Gives a new spouse the wedding's first gifts and lists them, as the replies that show the wedding do.
Json giveWeddingGifts(Call& call, UserId spouse);
/// The gifts that the wedding will bring, as `giveWeddingGifts` lists them, without giving them yet.
Json weddingGifts();
/// The spouse sees the wedding at once, so the friend list does not announce it again.
void markWeddingSeen(Call& call, int coupleId, UserId spouse);

} // namespace grelo::server

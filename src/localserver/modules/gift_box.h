#pragma once

#include "localserver/modules/inventory.h"

namespace grelo::server {

/// A present from another user, which waits in the gift box until it is received or expires. `from` is -1 for one
/// that the game sends.
void sendPresent(Call& call, UserId user, UserId from, const Item& item, const std::string& message,
                 GiftLife life = GiftLife::Lapses);
/// Starts the interval in which `from` may send `to` no further present, except a forced one.
void notePresentSent(Call& call, UserId from, UserId to);
/// When `from` last sent `to` a present that started the interval; 0 for never.
Time lastPresentSent(Call& call, UserId from, UserId to);

} // namespace grelo::server

#pragma once

#include "localserver/core/call.h"

namespace grelo::server {

/// The rooms: 0 a user's own, 1 a couple's.
enum class RoomScene { Single = 0, Couple = 1 };

/// A user's own room as every reply shows it: {"version", "items": {key: {"px", "item_id", "owner"}}}.
Json userRoom(Call& call, UserId user);
/// When the couple's room last changed, as replies write times; empty before its first change.
std::string coupleRoomUpdated(Call& call, int coupleId);
/// The same for a user's own room.
std::string roomUpdated(Call& call, UserId user);

} // namespace grelo::server

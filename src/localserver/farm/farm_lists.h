#pragma once

#include "localserver/core/call.h"

namespace grelo::server {

/// The tabs of "farm.friend_list", its field "disp".
enum class FarmListTab { Friends, FriendCouples, ContestUsers, ContestCouples, Favourites, FavouriteCouples };

/// Adds a user to the reply's "users" and "friendships".
void listUser(Call& call, UserId user);
/// Adds a couple to the reply's "couples", and both of its members as users.
void listCouple(Call& call, int coupleId);

} // namespace grelo::server

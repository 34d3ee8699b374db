#pragma once

#include <vector>

#include "game/data/records/friend_status.h"
#include "game/data/records/friends.h"

namespace grelo {

struct UserStatus;

/// Who plays which part at the player's own wedding, read from the "users" of "friend.attend_wedding".
struct WeddingCast {
    SimpleUserData spouse;
    PartEnum playerPart = PartEnum::Husband;
};

/// The first user who is not the player is the spouse; nothing when there is none.
std::optional<WeddingCast> weddingCast(const std::vector<SimpleUserData>& users, const UserStatus& player);

/// Answers the friend list's notice of the player's own wedding, and starts the friend scene again on the wedding show.
void attendOwnWedding(const FriendWedding& wedding);

} // namespace grelo

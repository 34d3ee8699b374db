#pragma once

#include <string>
#include <vector>

#include "game/data/records/friends.h"

namespace grelo {

/// A sample friend of the present and board lessons: a friend of level 20 to whom a present may go now.
FriendUser lessonFriend(SexEnum sex, std::string name);
/// The present and board lessons' friend list: the player, then a sample friend who is a man and one who is a woman.
std::vector<FriendUser> lessonFriends(bool withLastLogin, std::string man, std::string woman);

/// A sample single of the other sex than the player's, whom the proposal lesson's player may marry.
FriendUser lessonSuitor(int userId, SexEnum sex, std::string name);

/// The player's own first row of a lesson's friend list, from the player's status and with the outfit worn now.
FriendUser playerEntry(MarriageStatus kstate, bool withLastLogin);

/// The sex of the proposal lesson's users: the other one, and women for a player of neither.
SexEnum otherSex(SexEnum player);

} // namespace grelo

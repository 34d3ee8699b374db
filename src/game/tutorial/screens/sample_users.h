#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/data/records/friends.h"

namespace grelo {

/// What every sample user of a sex wears. A card also shows the decorations at the figure's back and front.
UserWearAvatar sampleOutfit(SexEnum sex, bool decorated);

/// A furnished room for a sample user's card, which would otherwise show bare wall and floor.
std::vector<UserPutInterior> sampleRoom(SexEnum sex);

/// The four users that the lesson's search finds: a single man and woman, then a married man and woman.
std::vector<SimpleUserData> InitSearchDummyData();

/// A sample user as the card shows it, with the greeting of `commentKey` and the relation `friendState`.
FriendUser sampleCardUser(const SimpleUserData& row, const char* commentKey, int friendState);

/// The built-in face of a sample user: the first one of its sex for the name of `firstManKey` or `firstWomanKey`,
/// the second one for any other name.
std::string samplePortrait(SexEnum sex, std::string_view name, const char* firstManKey, const char* firstWomanKey);

} // namespace grelo

/*
 * Reads a worn outfit, whose patterns come as a separate list that can also be applied alone to an
 * existing outfit.
 */
#include "game/data/records/outfit.h"

#include "game/data/reading.h"

namespace grelo {

void UserWearAvatar::describe(Fields& f) {
    f.required("items", itemIds)("series", seriesIds)("hash", hash, "0");
}

void UserWearAvatar::afterRead(const Json& block) {
    setWearAvatarPattern(*this, block["pattern"]);
}

void setWearAvatar(UserWearAvatar& outfit, const Json& block) {
    outfit = block ? fromJson<UserWearAvatar>(block) : UserWearAvatar{};
}

void setWearAvatarPattern(UserWearAvatar& outfit, const Json& patterns) {
    // Works on a copy, so an entry that fails to read changes no pattern.
    auto read = outfit.patternIds;
    auto slot = read.begin();
    for (const Json& pattern : patterns) {
        // Surplus patterns are ignored; a shorter list leaves the remaining slots as they were.
        if (slot == read.end()) break;
        *slot++ = pattern.asInt();
    }
    outfit.patternIds = read;
}

} // namespace grelo

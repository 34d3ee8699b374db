#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/data/kinds.h"
#include "game/data/reply.h"

namespace grelo {

/// What one user wears.
struct UserWearAvatar {
    std::vector<int> itemIds;
    std::string hash; ///< Version of the user's picture on the server.
    std::vector<int> seriesIds;
    /// The chosen pattern of the item worn in each AvatarCategoryEnum.
    std::array<int, static_cast<int>(AvatarCategoryEnum::Last)> patternIds{};

    /// The same items in their plain patterns. Copy the record to keep the patterns.
    UserWearAvatar clone() const { return {.itemIds = itemIds, .hash = hash, .seriesIds = seriesIds}; }

    void describe(Fields& f);
    void afterRead(const Json& block);
    bool operator==(const UserWearAvatar&) const = default;
};

/// An absent block is an empty outfit; a block without "items" is a Fault.
void setWearAvatar(UserWearAvatar& outfit, const Json& block);
/// Overwrites as many patterns as the list has.
void setWearAvatarPattern(UserWearAvatar& outfit, const Json& patterns);

} // namespace grelo

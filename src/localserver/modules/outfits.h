#pragma once

#include <array>
#include <optional>

#include "localserver/modules/users.h"

namespace grelo::server {

inline constexpr int kAvatarCategories = 17;

struct Outfit {
    std::vector<int> items;
    /// The chosen pattern of each category's item.
    std::array<int, kAvatarCategories> patterns{};
};

struct OutfitBonus {
    int ap = 0;
    int strength = 0;
    int intelligence = 0;
};

/// The first item of each basic category that suits the sex.
Outfit initialOutfit(Call& call, Sex sex);
/// Someone who has never dressed, as the neighbours have not, wears what "server/outfits.json" lists.
Outfit outfitOf(Call& call, UserId user);
/// What the gacha with this "outfit_id" shows.
std::optional<Outfit> gachaOutfit(Call& call, int id);
void wear(Call& call, UserId user, const Outfit& outfit);
OutfitBonus outfitBonus(Call& call, UserId user);
/// The ultra-rare avatar items that the user holds, worn or not.
int ultraRareItems(Call& call, UserId user);
/// What they add to each of the user's harvests, in tenths of a percent: "HARVRST_UP_RATE_UR" apiece.
int ultraRareHarvestBonus(Call& call, UserId user);

/// The "avatar" block. Its "hash" changes with the outfit.
Json outfitBlock(Call& call, UserId user);

} // namespace grelo::server

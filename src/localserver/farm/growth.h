#pragma once

#include "localserver/farm/farm.h"
#include "localserver/modules/relations.h"

namespace grelo::server {

/// The field level that an owner of this level has earned: a user's level, or a couple's on a couple farm.
int earnedFarmLevel(Call& call, FarmKind kind, int ownerLevel);

/// The gold that the next field level costs; -1 at the highest.
int farmLevelPrice(Call& call, const Farm& farm);

int coupleFieldMax(Call& call, const Couple& couple);
/// Returns the reply's "couple_levelup" block when the couple has gained a level, else null.
/// It changes the couple's farm, so save a loaded copy first.
Json gainCoupleExp(Call& call, const Couple& couple, std::int64_t exp);

} // namespace grelo::server

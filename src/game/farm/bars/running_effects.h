#pragma once

#include <string>
#include <vector>

#include "game/data/kinds.h"

namespace grelo {

/// The bonuses of a farm's decorations, in thousandths, and when their boosts end.
struct FarmBonuses {
    int harvestUpRate = 0;
    int eventHarvestUpRate = 0;
    std::string eventHarvestUpExpiry;
    int eventCostDownRate = 0;
    std::string eventCostDownExpiry;
    int eventFriendshipUpRate = 0;
    std::string eventFriendshipUpExpiry;
    std::string divorceBonusExpiry;

    /// Those of the player's own farm, whichever farm is on show.
    static FarmBonuses own();
};

/// One running effect, in words.
struct EvStatusEff {
    EventKind kind = EventKind::None;
    std::string message;
    /// Empty when it has no end.
    std::string dttm;
};

/// These bonuses and the server's events, as far as they run at the time of the last reply.
std::vector<EvStatusEff> runningEffects(const FarmBonuses& bonuses);

} // namespace grelo

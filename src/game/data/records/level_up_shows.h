#pragma once

#include <cstdint>
#include <vector>

// Level-ups that a reply has reported and the show queue has yet to play. A record is pending while its
// level is above 0.

namespace grelo {

struct UserFarmLevelUpShowInfo {
    int Level = 0;
    std::int64_t exp = 0;

    void setClear() { *this = {.Level = -1, .exp = -1}; }
};

struct UserCoupleLevelUpShowInfo {
    int Level = 0;
    std::int64_t exp = 0;
    int nextFarmPtLevel = 0;

    void setClear() { *this = {.Level = -1, .exp = -1, .nextFarmPtLevel = -1}; }
};
using UserResortLevelUpShowInfo = UserCoupleLevelUpShowInfo;

/// A new field level of a shared farm.
struct UserCoupleFarmLevelUpShowInfo {
    int Level = 0;
    std::int64_t exp = 0;
    bool fieldAddShowFlag = false; ///< The added fields are shown after the level.

    void setClear() { *this = {.Level = -1, .exp = -1, .fieldAddShowFlag = fieldAddShowFlag}; }
};
using UserResortFarmLevelUpShowInfo = UserCoupleFarmLevelUpShowInfo;

/// Level-ups of single land cells, one entry for each cell in every list.
struct UserTroutLevelUpShowInfo {
    std::vector<int> fiedlIds;
    std::vector<int> Levels;
    std::vector<int> exps;

    void setClear() { *this = {}; }
};

} // namespace grelo

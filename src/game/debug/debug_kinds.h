#pragma once

#include <string>
#include <utility>
#include <vector>

namespace grelo {

/// The developer commands that the page lists.
enum class DebugKind {
    MoneyAdd2000000000,
    GoldAdd1000,
    ApRecoverItemAdd10,
    AvatarItemAllAdd,
    ObjectAllAdd,
    InteriorAllAdd,
    CropAllAdd,
    WareHouseCapMax,
    UserLevelUp,
    UserMarriageLevelUp,
    CoupleLevelUp,
    CoupleInfoDelete,
    FountainCoinGenerateableState,
    FountainStateReset,
    QuestReset,
    QuestSelectReset,
    QuestSelectFinish,
    Tutorial0,
    Tutorial1,
    Tutorial2,
    Tutorial3,
    UserMarriageLimit,
    FarmLevelReset,
    CoupleFarmLevelReset,
    FarmCropClearOwn,
    FarmCropClearCouple,
    FarmResetOwn,
    FarmResetCouple,
    DataVerReset,
    ConstVerReset,
    RevisionSub_1,
    DebugFlagGrowth,
    DebugFlagNotice,
    DebugFlagInsect,
    DebugFlagPresent,
    DebugFlagQuest,
    ElapseCoupleTime,
    ShowDLAlert,
    APITEST,
    UserInfoDelete,
    AgeLimitDataDelete,
    AllDlModeDataDelete,
    End,
};

/// The developer flags that the server reports.
struct DebugFlags {
    int debugState = 0;       ///< "debug"
    int debugRestriction = 0; ///< "flag"
};

/// Every command with its title, in the order of the developer table.
std::vector<std::pair<DebugKind, std::string>> setDebugTitles();

/// Whether the server's flags turn the command on; commands without a flag are off.
bool checkBitDebugFlag(const DebugFlags& flags, DebugKind kind);

} // namespace grelo

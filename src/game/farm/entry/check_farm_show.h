#pragma once

#include "engine/scene/node.h"
#include "game/data/records/level_up_shows.h"

namespace grelo {

class EntryHost;

using UserOwnFarmLevelUpShowInfo = UserCoupleFarmLevelUpShowInfo;

/// The level-up shows that replies have made pending. Arm one, then call the farm's `playShows`. Marriage-hunting
/// gains need no arming: they are pending while the game data or the farm holds any.
class CheckFarmShow final : public Component {
public:
    explicit CheckFarmShow(EntryHost& farm) : parentFarm(farm) {}

    void armLevelUp();
    void armCoupleLevelUp();
    /// For the farm on show, once its new field level is in the store.
    void armFieldLevel();
    /// Drops every pending show.
    void setClear();

    /// The player's or the couple's level has risen.
    bool hasLevelUp() const { return farmLevelUpShowInfo.Level > 0 || coupleLevelUpShowInfo.Level > 0; }

    /// Plays the pending shows one at a time, also those that are armed meanwhile.
    Task checkFarmShow();

private:
    bool hasMarriageGains() const;
    void clearMarriageGains();
    void clearStage();

    Task setFarmLevelUpShow();
    Task setCoupleLevelUpShow();
    Task setFieldLevelShow(UserOwnFarmLevelUpShowInfo* pending);
    Task setMarriageLevelUpShow();

    EntryHost& parentFarm;
    UserFarmLevelUpShowInfo farmLevelUpShowInfo;
    UserCoupleLevelUpShowInfo coupleLevelUpShowInfo;
    UserOwnFarmLevelUpShowInfo ownFarmLevelUpShowInfo;
    UserCoupleFarmLevelUpShowInfo coupleFarmLevelUpShowInfo;
};

} // namespace grelo

#pragma once

#include <cstdint>

#include "engine/scene/node.h"
#include "game/data/kinds.h"
#include "game/data/records/level_up_shows.h"

namespace grelo {

class CoupleLevelUpShow;
class LevelUpShow;
class MarriageLevelUpPop;

using UserOwnFarmLevelUpShowInfo = UserCoupleFarmLevelUpShowInfo;

/// The shows that a level-up queue plays, made by the screen that hosts it.
struct LevelShows {
    Handle<LevelUpShow> levelUpShow;
    Handle<CoupleLevelUpShow> coupleLevelUpShow;
    Handle<MarriageLevelUpPop> marriageLevelUpPop;
};

/// The marriage-hunting experience and friendship that a screen reports besides a new marriage-hunting level.
struct MarriageGains {
    std::int64_t experience = 0;
    std::int64_t friendship = 0;
};

/// The level-up shows that replies have made pending, played one at a time over the screen that hosts the queue: the
/// farm, or a scene such as the quest list, which has no field levels to show. Arm one, then play them.
/// Marriage-hunting gains need no arming: they are pending while the game data or the host holds any.
class CheckFarmShow final : public Component {
public:
    /// What the queue asks of the screen under the shows.
    class Stage {
    public:
        virtual const LevelShows& levelShows() const = 0;
        /// Clears the screen for a show, whose window brings its own curtain.
        virtual void clearStage() {}
        virtual MarriageGains marriageGains() const { return {}; }
        virtual void clearMarriageGains() {}
        /// Plays the couple's new level, which reads the levels from the store unless told them.
        virtual Task playCoupleLevelUp(CoupleLevelUpShow& show);
        /// `level` counts from 0. Only the farm arms field levels.
        virtual Task playFieldLevel(int level);

    protected:
        ~Stage() = default;
    };

    explicit CheckFarmShow(Stage& stage) : stage_(stage) {}

    void armLevelUp();
    void armCoupleLevelUp();
    /// For the farm of that kind on show, once its new field level is in the store.
    void armFieldLevel(FarmType kind);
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

    Stage& stage_;
    UserFarmLevelUpShowInfo farmLevelUpShowInfo;
    UserCoupleLevelUpShowInfo coupleLevelUpShowInfo;
    UserOwnFarmLevelUpShowInfo ownFarmLevelUpShowInfo;
    UserCoupleFarmLevelUpShowInfo coupleFarmLevelUpShowInfo;
};

} // namespace grelo

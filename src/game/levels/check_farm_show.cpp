/*
 * Plays pending level-up shows one after another over the host screen. A record whose level is
 * above 0 is pending; arming copies a level from the user data into it. The loop in checkFarmShow
 * takes the first pending show in a fixed order, and the method that plays it clears its own mark.
 * Marriage gains have no record here and are read afresh from the game data and the stage.
 */
#include "game/levels/check_farm_show.h"

#include "game/core/define_names.h"
#include "game/couple/couple_level_up_show.h"
#include "game/couple/marriage_level_up_pop.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/levels/level_up_show.h"
#include "game/ui/app_manager.h"
#include "game/ui/kit/until_closed.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

std::string describeGains(MarriageGains gains) {
    std::string text;
    // The joining text #654 needs both gains: experience 30 with friendship 0 gives #652 and then
    // #658.
    if (gains.experience > 0) text += T::_("CheckFarmShow#652", AppDefine::EXP_MARRIAGE_NAME(), gains.experience);
    if (gains.experience > 0 && gains.friendship > 0) text += T::_("CheckFarmShow#654");
    if (gains.friendship > 0) text += T::_("CheckFarmShow#656", AppDefine::FRIENDSHIP_NAME(), gains.friendship);
    return text + T::_("CheckFarmShow#658");
}

} // namespace

Task CheckFarmShow::Stage::playCoupleLevelUp(CoupleLevelUpShow& show) {
    co_await show.StartShow();
}

// By default a field level ends at once. Its mark is already cleared by then, so the queue moves
// on.
Task CheckFarmShow::Stage::playFieldLevel(int) {
    co_return;
}

void CheckFarmShow::armLevelUp() {
    farmLevelUpShowInfo.Level = AppFunc::getUserData().m_user.level;
}

void CheckFarmShow::armCoupleLevelUp() {
    // The couple's own level is known only on its farm; any level marks the show as pending.
    coupleLevelUpShowInfo.Level = AppFunc::getUserData().m_user.level;
}

// Field levels count from 0, and a stored 0 reads as nothing pending; a level that has risen is at
// least 1.
void CheckFarmShow::armFieldLevel(FarmType kind) {
    auto& pending = kind == FarmType::Couple ? coupleFarmLevelUpShowInfo : ownFarmLevelUpShowInfo;
    pending.Level = AppFunc::getUserData().m_farmFieldLevel;
}

void CheckFarmShow::setClear() {
    farmLevelUpShowInfo.setClear();
    coupleLevelUpShowInfo.setClear();
    ownFarmLevelUpShowInfo.setClear();
    coupleFarmLevelUpShowInfo.setClear();
    clearMarriageGains();
}

// Each pass starts again from the top, so a farm level armed during another show goes ahead of a
// field level already waiting. Every branch must clear what made it pending, or the loop would
// repeat that show without end.
Task CheckFarmShow::checkFarmShow() {
    for (;;) {
        if (farmLevelUpShowInfo.Level > 0) {
            co_await setFarmLevelUpShow();
        } else if (coupleLevelUpShowInfo.Level > 0) {
            co_await setCoupleLevelUpShow();
        } else if (ownFarmLevelUpShowInfo.Level > 0) {
            co_await setFieldLevelShow(&ownFarmLevelUpShowInfo);
        } else if (coupleFarmLevelUpShowInfo.Level > 0) {
            co_await setFieldLevelShow(&coupleFarmLevelUpShowInfo);
        } else if (hasMarriageGains()) {
            co_await setMarriageLevelUpShow();
        } else {
            co_return;
        }
    }
}

bool CheckFarmShow::hasMarriageGains() const {
    const MarriageGains gains = stage_.marriageGains();
    return AppFunc::getGameData().m_klevelInfo.klevel > 0 || gains.experience > 0 || gains.friendship > 0;
}

// Both sources that hasMarriageGains reads are emptied. A stage that reports gains must therefore
// also override its clearMarriageGains.
void CheckFarmShow::clearMarriageGains() {
    AppFunc::getGameData().m_klevelInfo.clear();
    stage_.clearMarriageGains();
}

/// The animations play over the bare screen, and each window brings its own curtain.
void CheckFarmShow::clearStage() {
    appManager().isActiveFarmMask(false);
    appManager().loadAndServerObjActive(false);
    stage_.clearStage();
}

Task CheckFarmShow::setFarmLevelUpShow() {
    // Cleared before the wait, so that a level armed while the show runs stays pending.
    farmLevelUpShowInfo.setClear();
    clearStage();
    co_await stage_.levelShows().levelUpShow->StartShow();
}

Task CheckFarmShow::setCoupleLevelUpShow() {
    coupleLevelUpShowInfo.setClear();
    clearStage();
    co_await stage_.playCoupleLevelUp(*stage_.levelShows().coupleLevelUpShow);
}

Task CheckFarmShow::setFieldLevelShow(UserOwnFarmLevelUpShowInfo* pending) {
    // Copied first, because clearing the record loses the level.
    const int level = pending->Level;
    pending->setClear();
    clearStage();
    co_await stage_.playFieldLevel(level);
}

Task CheckFarmShow::setMarriageLevelUpShow() {
    // Gains without a new level get only a message, and the queue goes on without waiting for a
    // window.
    if (AppFunc::getGameData().m_klevelInfo.klevel < 1) {
        showMessage(describeGains(stage_.marriageGains()));
        clearMarriageGains();
        co_return;
    }
    clearStage();
    MarriageLevelUpPop& pop = *stage_.levelShows().marriageLevelUpPop;
    pop.show();
    // Cleared before the wait, so gains reported while the window is open get a turn of their own.
    clearMarriageGains();
    co_await untilClosed(pop);
    playSE("back");
}

} // namespace grelo

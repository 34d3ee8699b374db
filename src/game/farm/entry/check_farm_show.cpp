/*
 * Holds the pending level-up shows and plays them in a fixed order of rank. A show is pending
 * while its record has a level above zero, whereas marriage gains live in the game data and the
 * farm's report. Arming only fills a record; `checkFarmShow` later picks the first pending one,
 * whose player clears it before waiting, and then looks again from the top.
 */
#include "game/farm/entry/check_farm_show.h"

#include "game/core/define_names.h"
#include "game/couple/couple_level_up_show.h"
#include "game/couple/marriage_level_up_pop.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/farm/entry/entry_host.h"
#include "game/farm/entry/field_level_show.h"
#include "game/levels/level_up_show.h"
#include "game/ui/app_manager.h"
#include "game/ui/kit/until_closed.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

// A gain of zero or less is left out, and the joining text appears only between two gains. With 30
// and 0 the result is the experience text followed by the ending.
std::string describeGains(std::int64_t experience, std::int64_t friendship) {
    std::string text;
    if (experience > 0) text += T::_("CheckFarmShow#652", AppDefine::EXP_MARRIAGE_NAME(), experience);
    if (experience > 0 && friendship > 0) text += T::_("CheckFarmShow#654");
    if (friendship > 0) text += T::_("CheckFarmShow#656", AppDefine::FRIENDSHIP_NAME(), friendship);
    return text + T::_("CheckFarmShow#658");
}

} // namespace

// The new level must already be in the user data, as it is copied from there; a level of 0 would
// leave nothing pending.
void CheckFarmShow::armLevelUp() {
    farmLevelUpShowInfo.Level = AppFunc::getUserData().m_user.level;
}

void CheckFarmShow::armCoupleLevelUp() {
    // The couple's own level is known only on its farm; any level marks the show as pending.
    coupleLevelUpShowInfo.Level = AppFunc::getUserData().m_user.level;
}

void CheckFarmShow::armFieldLevel() {
    // Every kind but Couple uses the player's own record.
    auto& pending = parentFarm.kind() == FarmType::Couple ? coupleFarmLevelUpShowInfo : ownFarmLevelUpShowInfo;
    pending.Level = AppFunc::getUserData().m_farmFieldLevel;
}

// Also wipes the gains in the shared game data and the report, so call it before arming and not
// after.
void CheckFarmShow::setClear() {
    farmLevelUpShowInfo.setClear();
    coupleLevelUpShowInfo.setClear();
    ownFarmLevelUpShowInfo.setClear();
    coupleFarmLevelUpShowInfo.setClear();
    clearMarriageGains();
}

// If a player level and marriage gains are both pending, the level plays first and the gains in
// the next round. A higher-ranked show armed during a wait goes ahead of the remaining ones. The
// loop ends only because each branch clears what made it pending.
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
    return AppFunc::getGameData().m_klevelInfo.klevel > 0 || parentFarm.report().m_kExp > 0 ||
           parentFarm.report().m_friendshipUpNum > 0;
}

void CheckFarmShow::clearMarriageGains() {
    AppFunc::getGameData().m_klevelInfo.clear();
    parentFarm.report().m_kExp = parentFarm.report().m_friendshipUpNum = 0;
}

/// The animations play over the bare farm, and each window brings its own curtain.
void CheckFarmShow::clearStage() {
    appManager().isActiveFarmMask(false);
    appManager().loadAndServerObjActive(false);
    parentFarm.SetTouchEnable(false);
    parentFarm.showBars(false);
    parentFarm.showCurtain(false);
}

Task CheckFarmShow::setFarmLevelUpShow() {
    // Cleared before the wait, so that a level armed during the show survives for the next round.
    farmLevelUpShowInfo.setClear();
    clearStage();
    co_await parentFarm.windows().levelUpShow->StartShow();
}

Task CheckFarmShow::setCoupleLevelUpShow() {
    coupleLevelUpShowInfo.setClear();
    clearStage();
    // The real couple level is read here, not from the record, whose level only marks the show as
    // pending.
    const FarmCouple& couple = AppFunc::getUserData().m_farmCouple;
    parentFarm.windows().coupleLevelUpShow->setInfo(couple.level, couple.nextFarmPtLevel);
    co_await parentFarm.windows().coupleLevelUpShow->StartShow();
    playSE("back");
}

Task CheckFarmShow::setFieldLevelShow(UserOwnFarmLevelUpShowInfo* pending) {
    // Copied first, because the record is cleared before the show needs the level.
    const int level = pending->Level;
    pending->setClear();
    clearStage();
    co_await parentFarm.windows().fieldLevelShow->StartShow(level);
    playSE("back");
    parentFarm.showMenuView(true);
    // Brings back the bars that `clearStage` hid; touch stays off and the curtain down.
    parentFarm.showBars(true);
}

Task CheckFarmShow::setMarriageLevelUpShow() {
    // Gains without a new level, such as 30 experience with `klevel` 0, get only a message, which
    // is not waited for and leaves the stage as it is.
    if (AppFunc::getGameData().m_klevelInfo.klevel < 1) {
        showMessage(describeGains(parentFarm.report().m_kExp, parentFarm.report().m_friendshipUpNum));
        clearMarriageGains();
        co_return;
    }
    clearStage();
    parentFarm.windows().marriageLevelUpPop->show();
    // Comes after `show`, so the window opens while the gains still exist, and before the wait, so
    // gains that arrive while it is open are not lost.
    clearMarriageGains();
    co_await untilClosed(*parentFarm.windows().marriageLevelUpPop);
    playSE("back");
}

} // namespace grelo

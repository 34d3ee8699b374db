/*
 * Supplies the level-up shows with what they need from the farm: a bare stage, the marriage gains
 * waiting in the report, and the two shows that depend on farm data or windows.
 */
#include "game/farm/entry/entry_host.h"

#include "game/couple/couple_level_up_show.h"
#include "game/data/app_user_data.h"
#include "game/levels/field_level_show.h"
#include "game/ui/sound_player.h"

namespace grelo {

void EntryHost::clearStage() {
    SetTouchEnable(false);
    showBars(false);
    showCurtain(false);
}

MarriageGains EntryHost::marriageGains() const {
    return {.experience = report().m_kExp, .friendship = report().m_friendshipUpNum};
}

void EntryHost::clearMarriageGains() {
    report().m_kExp = report().m_friendshipUpNum = 0;
}

Task EntryHost::playCoupleLevelUp(CoupleLevelUpShow& show) {
    const FarmCouple& couple = AppFunc::getUserData().m_farmCouple;
    show.setInfo(couple.level, couple.nextFarmPtLevel);
    co_await show.StartShow();
    playSE("back");
}

Task EntryHost::playFieldLevel(int level) {
    co_await windows().fieldLevelShow->StartShow(level);
    playSE("back");
    // The menu view and the bars return only when the show has ended, so they do not cover it.
    showMenuView(true);
    showBars(true);
}

} // namespace grelo

/*
 * Plays a fanfare and then shows a window with two lines, the new level and the land's next
 * growth. setInfo words the lines ahead of the show; InitView uses them up, or takes plainer ones
 * from the stored farm when there are none. The farm's kind picks the names, the highest level and
 * the stored farm, so both shows share one flow.
 */
#include "game/couple/couple_level_up_show.h"

#include "game/core/define_names.h"
#include "game/data/app_user_data.h"
#include "game/data/farm_limits.h"
#include "game/menu/short_menu_func.h"
#include "game/ui/kit/until_closed.h"

namespace grelo {

CoupleLevelUpShow::CoupleLevelUpShow(FarmType kind) : LevelShow(0.52535f), kind_(kind) {}

std::string CoupleLevelUpShow::levelName() const {
    return kind_ == FarmType::Resort ? AppDefine::LEVEL_FARM_RESORT_LEVEL_NAME()
                                     : AppDefine::LEVEL_FARM_COUPLR_LEVEL_NAME();
}

// The growth line has two forms: -1 gives the one that names only the highest level, another value
// the one that also names the next level.
void CoupleLevelUpShow::setInfo(int level, int nextAddFarmLevel) {
    const std::string name = levelName();
    const int highest = fieldLevelMax(kind_);
    lines_ = {T::_("CoupleLevelUpShow#361", name, level),
              nextAddFarmLevel == -1 ? T::_("CoupleLevelUpShow#375", highest)
                                     : T::_("CoupleLevelUpShow#369", name, nextAddFarmLevel, highest)};
}

Task CoupleLevelUpShow::StartShow() {
    ShortMenuFunc::setShortMenuActive(false, ShortMenuFunc::Target::WholeView);
    // Unseen while the fanfare plays, the curtain still keeps the farm's taps away.
    co_await playFanfare(Curtain::Clear);
    finishAnimations();
    co_await untilClosed(*this);
}

CoupleLevelUpShow::Lines CoupleLevelUpShow::storedLines() const {
    const std::string name = levelName();
    const AppUserData& user = AppFunc::getUserData();
    const FarmCouple& farm = kind_ == FarmType::Resort ? user.m_farmResort : user.m_farmCouple;
    return {T::_("CoupleLevelUpShow#255", name, farm.level), T::_("CoupleLevelUpShow#267", name, farm.nextFarmPtLevel)};
}

void CoupleLevelUpShow::InitView(const View& view) {
    // Taking the lines out of lines_ makes them serve one view. storedLines runs in either case,
    // because the argument of value_or is worked out first.
    const Lines lines = std::exchange(lines_, {}).value_or(storedLines());
    // Each line hangs from its height. The farm's own lines are wrapped too: ours are longer than the window.
    const float width = 0.95f * view.width();
    addLine(view, "levelText", lines.level, 56, 0.8f).at(0.5f, 0.8f, Anchor::UpperCenter).wrapped(width);
    addLine(view, "fieldText", lines.field, 56, 0.5f).at(0.5f, 0.5f, Anchor::UpperCenter).wrapped(width);
    addEndButton(view, bind(&Popup::Hide), 0.15f);
}

} // namespace grelo

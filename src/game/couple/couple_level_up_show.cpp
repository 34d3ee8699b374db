#include "game/couple/couple_level_up_show.h"

#include "game/core/define_names.h"
#include "game/core/tunables.h"
#include "game/data/app_user_data.h"
#include "game/menu/short_menu_func.h"
#include "game/ui/kit/until_closed.h"

namespace grelo {

CoupleLevelUpShow::CoupleLevelUpShow() : LevelShow(0.52535f) {}

void CoupleLevelUpShow::setInfo(int level, int nextAddFarmLevel) {
    const std::string name = AppDefine::LEVEL_FARM_COUPLR_LEVEL_NAME();
    const int fieldLevelMax = AppDefine::tunables().FARM_COUPLE_FIELD_LEVEL_MAX;
    lines_ = {T::_("CoupleLevelUpShow#361", name, level),
              nextAddFarmLevel == -1 ? T::_("CoupleLevelUpShow#375", fieldLevelMax)
                                     : T::_("CoupleLevelUpShow#369", name, nextAddFarmLevel, fieldLevelMax)};
}

Task CoupleLevelUpShow::StartShow() {
    ShortMenuFunc::setShortMenuActive(false, ShortMenuFunc::Target::WholeView);
    // Unseen while the fanfare plays, the curtain still keeps the farm's taps away.
    co_await playFanfare(Curtain::Clear);
    finishAnimations();
    co_await untilClosed(*this);
}

CoupleLevelUpShow::Lines CoupleLevelUpShow::storedLines() {
    const std::string name = AppDefine::LEVEL_FARM_COUPLR_LEVEL_NAME();
    const FarmCouple& couple = AppFunc::getUserData().m_farmCouple;
    return {T::_("CoupleLevelUpShow#255", name, couple.level),
            T::_("CoupleLevelUpShow#267", name, couple.nextFarmPtLevel)};
}

void CoupleLevelUpShow::InitView(const View& view) {
    const Lines lines = std::exchange(lines_, {}).value_or(storedLines());
    // Each line hangs from its height. The farm's own lines are wrapped too: ours are longer than the window.
    const float width = 0.95f * view.width();
    addLine(view, "levelText", lines.level, 56, 0.8f).at(0.5f, 0.8f, Anchor::UpperCenter).wrapped(width);
    addLine(view, "fieldText", lines.field, 56, 0.5f).at(0.5f, 0.5f, Anchor::UpperCenter).wrapped(width);
    addEndButton(view, bind(&Popup::Hide), 0.15f);
}

} // namespace grelo

#include "game/levels/level_up_show.h"

#include "game/core/define_names.h"
#include "game/data/app_user_data.h"
#include "game/levels/status_divide.h"
#include "game/menu/short_menu_func.h"
#include "game/ui/kit/until_closed.h"

namespace grelo {

LevelUpShow::LevelUpShow(StatusDivide& statusDivide) : LevelShow(0.47535f), statusDivide_(statusDivide) {}

Task LevelUpShow::StartShow() {
    ShortMenuFunc::setShortMenuActive(false, ShortMenuFunc::Target::WholeView);
    co_await playFanfare();
    finishAnimations();
    co_await dividePoints();
}

Task LevelUpShow::RisePopup() {
    ShortMenuFunc::setShortMenuActive(false, ShortMenuFunc::Target::WholeView);
    open();
    co_await dividePoints();
}

void LevelUpShow::InitView(const View& view) {
    const int level = AppFunc::getUserData().m_user.level;
    addEmblem(view, "entry_level");
    addLine(view, "levelText", T::_("LevelUpShow#268", AppDefine::LEVEL_FARM_NAME(), level), 62, 0.56f).bold();
    addLine(view, "comment0", T::_("LevelUpShow#244", AppDefine::AP_NAME()), 52, 0.445f);
    addLine(view, "comment1", T::_("LevelUpShow#257"), 48, 0.305f).colored(Palette::red).spaced(1.25f);
    addEndButton(view, bind(&Popup::setActive, false));
}

Task LevelUpShow::dividePoints() {
    co_await untilClosed(*this);
    statusDivide_->open();
    co_await untilClosed(*statusDivide_);
}

} // namespace grelo

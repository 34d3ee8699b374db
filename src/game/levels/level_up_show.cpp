/*
 * Shows the player's new level and then opens the status-point pop-up. StartShow comes in through
 * the fanfare and RisePopup opens the window directly; both end in dividePoints. The window reads
 * the level from the user data as it is built, so the new level must be stored before either is
 * called.
 */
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
    const float wrap = 0.95f * view.width();
    view.text("levelText", T::_("LevelUpShow#268", AppDefine::LEVEL_FARM_NAME(), level), 56)
        .at(0.5f, 0.85f, Anchor::UpperCenter)
        .aligned(TextAlignment::Center)
        .wrapped(wrap);
    view.text("comment0", T::_("LevelUpShow#244", AppDefine::AP_NAME()), 56)
        .at(0.5f, 0.7f, Anchor::UpperCenter)
        .aligned(TextAlignment::Center)
        .wrapped(wrap);
    view.text("comment1", T::_("LevelUpShow#257"), 50)
        .at(0.5f, 0.4f, Anchor::UpperCenter)
        .aligned(TextAlignment::Left)
        .colored(Palette::red)
        .wrapped(wrap);
    // Closing the window is all the button does; dividePoints is waiting for that and carries on.
    addEndButton(view, bind(&Popup::setActive, false), 0.15f);
}

// The pop-up opens only after the first window has closed, and it opens whether or not there are
// points to spend.
Task LevelUpShow::dividePoints() {
    co_await untilClosed(*this);
    statusDivide_->open();
    co_await untilClosed(*statusDivide_);
}

} // namespace grelo

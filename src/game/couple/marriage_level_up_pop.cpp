#include "game/couple/marriage_level_up_pop.h"

#include "game/core/define_names.h"
#include "game/core/tunables.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/menu/short_menu_func.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

std::string proposingHint(const UserStatus& player) {
    if (player.coupleIdx >= 0) return "";
    const int needed = AppDefine::tunables().PROPOSE_MARRIAGE_LEVEL_NEED;
    const std::string levelName = AppDefine::LEVEL_MARRIAGE_NAME();
    return player.marriyLevel < needed ? T::_("MarriageLevelUpPop#291", levelName, needed)
                                       : T::_("MarriageLevelUpPop#296", levelName, needed);
}

} // namespace

MarriageLevelUpPop::MarriageLevelUpPop() : Popup({.size = {0.5535f, 0.60291f}, .depth = -6}) {}

void MarriageLevelUpPop::show(Action then) {
    playSE("present");
    // The short message lies above every pop-up: one still told of the last gains, such as a yell's a moment ago,
    // would stand over the level-up that they have led to.
    hideMessage();
    open();
    afterClose = std::move(then);
    AppFunc::getGameData().m_klevelInfo.klevel = 0;
}

void MarriageLevelUpPop::InitView(const View& view) {
    ShortMenuFunc::setShortMenuActive(false, ShortMenuFunc::Target::WholeView);
    const UserStatus& player = AppFunc::getUserData().m_user;
    const int friendPower = AppFunc::getGameData().m_klevelInfo.addFriendPow;
    const float width = 0.88f * view.width();

    // The lines stand with their general wording until the player's new status fills them.
    view.text("explain0", T::_("MarriageLevelUpPop#208"), 54)
        .at(0.5f, 0.83f, Anchor::UpperCenter)
        .aligned(TextAlignment::Left)
        .fitted(width)
        .ChangeText(T::_("MarriageLevelUpPop#272", AppDefine::LEVEL_MARRIAGE_NAME(), player.marriyLevel));
    view.text("explain1", T::_("MarriageLevelUpPop#223"), 54)
        .at(0.5f, 0.69f, Anchor::UpperCenter)
        .fitted(width)
        .ChangeText(friendPower >= 1 ? T::_("MarriageLevelUpPop#280", friendPower) : "");
    view.text("explain2", T::_("MarriageLevelUpPop#237"), 54)
        .at(0.5f, 0.53f, Anchor::UpperCenter)
        .fitted(width)
        .ChangeText(proposingHint(player));
    view.button("endBtn", "button_193", bind(&Popup::Hide)).at(0.5f, 0.18f);
}

void MarriageLevelUpPop::onClosed() {
    ShortMenuFunc::setShortMenuActive(true, ShortMenuFunc::Target::WholeView);
}

} // namespace grelo

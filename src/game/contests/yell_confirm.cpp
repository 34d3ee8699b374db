/*
 * Turns one confirm pop-up into either a yes-or-no question or a one-button notice, depending on
 * the player's level.
 */
#include "game/contests/yell_confirm.h"

#include "game/core/define_names.h"
#include "game/core/tunables.h"
#include "game/data/app_func.h"
#include "game/data/app_user_data.h"

namespace grelo {

bool isYellBeginner() {
    // A player exactly at PLAYER_BEGINNER_LEVEL is no longer a beginner.
    return AppFunc::getUserData().m_user.level < AppDefine::tunables().PLAYER_BEGINNER_LEVEL;
}

YellConfirm::YellConfirm(PopupStyle style, int fontSize, float textY, float buttonY)
    : ConfirmPopup(std::move(style),
                   {{.name = "explain", .text = "", .fontSize = fontSize, .y = textY, .anchor = Anchor::UpperCenter}},
                   buttonY) {}

void YellConfirm::explain(const std::string& question, const char* noticeKey) {
    // The buttons are left untouched on this path; only the notice below rearranges them.
    if (!isYellBeginner()) return setText({question});
    setText({T::_(noticeKey, AppDefine::LEVEL_FARM_NAME(), AppDefine::tunables().PLAYER_BEGINNER_LEVEL)});
    buttons.yesBtn->hide();
    buttons.noBtn->changeFaces("button_118");
    // With the yes button hidden, the remaining one moves to the middle of the window.
    buttons.noBtn->node().position.x = view().box().centre().x;
}

} // namespace grelo

/*
 * Fixes the window, text size and notice key of the beginner notice for room yells; YellConfirm
 * does the rest.
 */
#include "game/contests/yells/interior_yell_confirm.h"

namespace grelo {

InteriorYellConfirm::InteriorYellConfirm(bool hidesMenu)
    : YellConfirm({.size = {0.52535f, 0.47291f}, .layer = LayerName::PopUp, .depth = -10, .hidesMenu = hidesMenu}, 52,
                  0.85f, 0.25f) {}

void InteriorYellConfirm::setInfo(int /*ticket*/, int /*targetUserId*/) {
    explain("", "InteriorYellConfirm#278");
    buttons.noBtn->sound("ok");
}

} // namespace grelo

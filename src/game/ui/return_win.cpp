/*
 * Starts the root's return-win animation once if the reply's `is_win_ReturnSP` is above zero, and
 * otherwise does nothing.
 */
#include "game/ui/return_win.h"

#include "engine/io/json.h"
#include "game/core/anim_obj_manager.h"
#include "game/ui/app_manager.h"

namespace grelo {

void playReturnWin(const Json& reply) {
    if (reply["is_win_ReturnSP"].asInt(0) > 0) appManager().returnTimeWinAnim->get<AnimObjManager>()->PlayOnce();
}

} // namespace grelo

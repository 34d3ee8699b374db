#pragma once

#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"

namespace grelo::vote_stores {

// The voting screen's files read the selection and the player's own status often enough to want short names.
inline SelectionState& selection() {
    return AppFunc::getGameData();
}

inline UserStatus& me() {
    return AppFunc::getUserData().m_user;
}

} // namespace grelo::vote_stores

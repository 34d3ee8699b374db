/*
 * Hands out the one shared instance of each store through Singleton, with player() as a shortcut
 * into the user store.
 */
#include "game/data/app_func.h"

#include "game/core/singleton.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"

namespace grelo::AppFunc {

AppGameData& getGameData() {
    return Singleton<AppGameData>::Instance();
}

AppUserData& getUserData() {
    return Singleton<AppUserData>::Instance();
}

UserStatus& player() {
    return getUserData().m_user;
}

} // namespace grelo::AppFunc

#include "game/ui/destinations.h"

#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/ui/scene_switch.h"

namespace grelo {

void goToShop(ShopKind kind, ShopTabKind tab) {
    AppGameData& game = AppFunc::getGameData();
    game.m_shopKind = kind;
    game.m_shopTabKind = tab;
    CommonFunc::changeScene("Shop");
}

void goToGoldShop() {
    goToShop(ShopKind::Gold);
}

} // namespace grelo

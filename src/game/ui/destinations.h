#pragma once

#include "game/data/screen_kinds.h"

// Scene changes that first leave a choice for the next scene to read.
namespace grelo {

void goToShop(ShopKind kind = ShopKind::None, ShopTabKind tab = ShopTabKind::New);
void goToGoldShop();

} // namespace grelo

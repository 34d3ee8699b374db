/*
 * Connects the outward farm interface to the running farm and its shared art.
 */
#include "game/farm/farm_screen.h"

#include "game/farm/cells/farm_art.h"
#include "game/farm/controller/main_farm_base.h"

namespace grelo {

FarmScreen* FarmScreen::current() {
    return MainFarmBase::current();
}

void forgetFarmArt() {
    farmArt().clear();
}

} // namespace grelo

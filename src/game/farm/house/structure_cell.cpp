/*
 * Gives the structure cells their common way into and out of a menu. A tap handler asks
 * takeGesture first and calls openMenu only if it returned true; close then undoes the cover,
 * cursor and menu views through the shared parentFarm.
 */
#include "game/farm/house/structure_cell.h"

#include "game/farm/actions/action_menu_obj.h"
#include "game/farm/actions/farm_action_view.h"
#include "game/farm/cells/farm_cells.h"
#include "game/farm/controller/action_batch.h"
#include "game/farm/controller/farm_touch.h"
#include "game/farm/controller/farm_wiring.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {

bool StructureCell::takeGesture() const {
    // Set during a batch too, so the gesture is taken whether or not a menu follows.
    parentFarm.touch.onceProcessFlag = true;
    return !parentFarm.batch.running();
}

void StructureCell::openMenu(bool dimmed) const {
    playSE("tap");
    parentFarm.cover();
    parentFarm.CurtainDefault3D.setActive(dimmed);
    parentFarm.cursor.setActive(false);
    FarmWiring::showMenuView(parentFarm, true);
    parentFarm.cells.troutLevelUpAnimationClear();
}

void StructureCell::close() const {
    parentFarm.cursor.setActive(false);
    parentFarm.actMenuObj->Hide();
    parentFarm.farmActionView->close();
    parentFarm.cells.clearObjectGrid();
    parentFarm.uncover();
    hideMessage();
}

void StructureCell::OnBackBtn() const {
    playSE("back");
    close();
}

} // namespace grelo

/*
 * Carries out the running batch action on the whole farm, slot by slot. eligibleCell passes over
 * empty, already marked and unsuitable cells, and each remaining cell does the action itself and
 * reports whether the run must stop. The work is spread over frames, with the loading mask up from
 * start to end.
 */
#include "game/farm/actions/bulk_action.h"

#include "game/core/define_names.h"
#include "game/data/app_user_data.h"
#include "game/farm/actions/farm_action_view.h"
#include "game/farm/cells/farm_cells.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/farm/work/crop.h"
#include "game/farm/work/field.h"
#include "game/ui/app_manager.h"
#include "game/ui/messages.h"

namespace grelo {
namespace {

/// Cells offered in one frame.
constexpr int YIELD_RETURN_NUM = 10;

// Worms decide between the actions: they rule out watering and harvesting, and ridding needs them.
// Harvesting and the actions not named here need the player's own farm.
bool suits(const MainFarmBase& farm, const Crop& crop) {
    if (!AppFunc::getUserData().checkFieldCrop(crop.fieldId)) {
        showWarning(T::_("InfomationBar#660", AppDefine::ITEM_KIND_CROP_NAME()));
        return false;
    }
    const bool hasWorms = crop.status().warmFlag;
    switch (farm.batch.actionNo) {
    case Crop::WATERING: return !hasWorms;
    case Crop::RID: return hasWorms;
    case Crop::HARVST: return farm.isOwnFarm() && !hasWorms && crop.isRipe();
    default: return farm.isOwnFarm();
    }
}

/// Null for a cell that the run passes over.
WorkCell* eligibleCell(MainFarmBase& farm, int fieldId) {
    FarmCollider* cell = farm.cells[fieldId].collider.get();
    if (!cell || farm.batch.isAction(fieldId)) return nullptr;
    // The cast gives null for a crop, so sowing passes over cells that are not fields.
    if (farm.batch.inActionClass == FarmObjClass::FIELD) return dynamic_cast<Field*>(cell);
    auto* crop = dynamic_cast<Crop*>(cell);
    return crop && suits(farm, *crop) ? crop : nullptr;
}

} // namespace

bool hasBulkForm(const ActionBatch& batch) {
    // Outside crops, sowing is the one action with a bulk form.
    if (batch.inActionClass != FarmObjClass::CROP) return batch.is(FarmObjClass::FIELD, Field::PLANT);
    switch (batch.actionNo) {
    case Crop::WATERING:
    case Crop::RID:
    case Crop::HARVST:
    case Crop::FERTILIZER:
    case Crop::GUARD:
    case Crop::FIXRANK:
    case Crop::GROWWORM: return true;
    default: return false;
    }
}

Task bulkAction(MainFarmBase& farm, bool animation) {
    appManager().loadMaskActive(true, true);
    const bool sows = farm.batch.inActionClass == FarmObjClass::FIELD;
    int index = 0;
    bool stop = false;
    for (int fieldId = 0; fieldId < farm.cells.layout().slotCount() && !stop; ++fieldId) {
        WorkCell* cell = eligibleCell(farm, fieldId);
        if (!cell) continue;
        stop = cell->bulkAction({.index = index, .animation = animation, .playSE = index % YIELD_RETURN_NUM == 0});
        // index counts the cells acted on, not the slots. With 23 such cells the run pauses after
        // the 10th and the 20th, and a sound is allowed at the 1st, 11th and 21st.
        if (++index % YIELD_RETURN_NUM != 0) continue;
        if (sows) farm.cells.calcFarmObjectSort();
        co_await nextFrame();
    }
    // Sorts the cells sown since the last pause, such as the final 3 of 23.
    if (sows) farm.cells.calcFarmObjectSort();
    // If nothing was marked, the panel stays open.
    if (farm.batch.actionCount > 0) farm.farmActionView->close();
    appManager().loadMaskActive(false, false);
}

} // namespace grelo

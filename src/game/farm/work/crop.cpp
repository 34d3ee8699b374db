/*
 * Turns touches and panel buttons on a planted crop into batches of crop actions. A first tap
 * opens a batch and starts the action the panel offers; further taps and swipes go to
 * WorkCell::addAction(), which applies the rules. The item button pauses marking until OnItemYes()
 * has checked the choice and started an item batch, or OnBackBtn() closes everything. The chosen
 * item travels through the batch's selectObjectId.
 */
#include "game/farm/work/crop.h"

#include "engine/base/fault.h"
#include "game/core/define_farm.h"
#include "game/core/define_names.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/farm/actions/action_menu_item.h"
#include "game/farm/actions/farm_action_view.h"
#include "game/farm/actions/infomation_bar.h"
#include "game/farm/cells/farm_cells.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/farm/work/cell_rules.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

struct Explanation {
    Crop::ActionNo action;
    const char* full;
    const char* brief;
};

// The item actions are absent because their texts are built by explainItem() from the item's name
// and stock.
constexpr Explanation explanations[] = {
    {Crop::WATERING, "Crop#37", "Crop#43"}, {Crop::RID, "Crop#38", "Crop#44"},    {Crop::BIRD, "Crop#39", "Crop#45"},
    {Crop::HARVST, "Crop#40", "Crop#46"},   {Crop::REMOVE, "Crop#41", "Crop#47"},
};

// The member pointer picks the long or the short key, so both public functions share one search.
// An action without an entry gives an empty string.
std::string explanationOf(int action, const char* Explanation::*form) {
    for (const Explanation& explanation : explanations) {
        if (explanation.action == action) return T::_(explanation.*form, AppDefine::ITEM_KIND_CROP_NAME());
    }
    return {};
}

// Categories not named here count as fertilizer, so a new kind of item with its own rule needs its
// own case.
Crop::ActionNo actionOf(ItemCategoryEnum category) {
    switch (category) {
    case ItemCategoryEnum::CropGuard: return Crop::GUARD;
    case ItemCategoryEnum::FixRank: return Crop::FIXRANK;
    case ItemCategoryEnum::GrowWorm: return Crop::GROWWORM;
    default: return Crop::FERTILIZER;
    }
}

} // namespace

std::string Crop::ACTION_EXPLAIN(int action) {
    return explanationOf(action, &Explanation::full);
}

std::string Crop::ACTION_EXPLAIN_EX(int action) {
    return explanationOf(action, &Explanation::brief);
}

UserPutCrop& Crop::status() const {
    UserPutCrop* crop = AppFunc::getUserData().findPutCrop(fieldId);
    require(crop != nullptr, "the cell has no crop");
    return *crop;
}

const AppCrop& Crop::mDataCrop() const {
    return AppFunc::getGameData().getCropData(objectId);
}

int Crop::elapsedTime() const {
    return parentFarm.cells[fieldId].projection.elapsedTime;
}

// The same test as the one behind the rules' ripe and unripe, so the item window and the marking
// agree.
bool Crop::isRipe() const {
    return AppFunc::getUserData().checkCropGrowth(fieldId, AppDefine::CROP_GROWTH_THIRD, elapsedTime());
}

// Stays silent outside a crop batch, even when the crop is gone; the callers then carry on.
bool Crop::lost(const char* key) const {
    if (parentFarm.batch.inActionClass != FarmObjClass::CROP || AppFunc::getUserData().checkFieldCrop(fieldId)) {
        return false;
    }
    showWarning(T::_(key, AppDefine::ITEM_KIND_CROP_NAME()));
    return true;
}

void Crop::OnTapped() {
    takeGesture();
    if (lost("Crop#88")) return;
    if (parentFarm.batch.running()) return addAction();
    // When the panel does not come up, no batch is opened, so there is nothing to undo.
    if (!parentFarm.farmActionView->cropMenuUp(*this)) return;
    openBatch();
    initCropAction(parentFarm.farmActionView->cropActionNo0);
}

void Crop::OnSwiped() {
    takeGesture();
    if (lost("Crop#163")) return;
    addAction();
}

void Crop::OnActionBtn(int action) {
    playSE("tap");
    initCropAction(action);
}

void Crop::OnItemBtn() {
    playSE("tap");
    pauseMarking();
    parentFarm.actMenuItem->openFor(*this);
}

// Every check comes before begin(), so a refusal leaves the running batch as it was.
void Crop::OnItemYes() {
    ActionBatch& batch = parentFarm.batch;
    if (!AppFunc::getUserData().checkFieldCrop(fieldId)) {
        return refuse(T::_("Crop#1487", AppDefine::ITEM_KIND_CROP_NAME()));
    }
    if (!AppFunc::getUserData().checkItemNum(batch.selectObjectId)) return refuse(T::_("Crop#1495"));
    if (isRipe()) return refuse(T::_("Crop#1503"));

    playSE("tap");
    batch.begin(FarmObjClass::CROP, actionOf(AppFunc::getGameData().getItemData(batch.selectObjectId).category));
    // explainItem() reads selectObjectId again, so begin() has to leave the choice in place.
    startMarking(explainItem(parentFarm, "Crop#1564"));
    // Must follow startMarking(), which sets the bar to white.
    parentFarm.infoBar->changeColor(InfomationBar::Tone::Yellow);
}

void Crop::OnBackBtn() {
    playSE("back");
    close();
}

// startMarking() closes the action panel, so the panel can be put up for the new action only
// afterwards.
void Crop::initCropAction(int action) {
    parentFarm.batch.begin(FarmObjClass::CROP, action);
    startMarking(parentFarm.farmActionView->actExplTxt);
    parentFarm.farmActionView->initCropMenuUp(*this, action);
}

} // namespace grelo

/*
 * Builds the menus for the house and for placed decorations, and runs the modes in which
 * decorations are edited. A mode button starts its mode in the batch, after which the buttons are
 * rebuilt with that mode locked, the information bar is updated and the old selection is dropped.
 * Removing everything happens at once inside that sequence, through removalRefusal and
 * removeDecoration for each decoration. The batch is the shared state: it holds the mode, the
 * selected ids, the count of actions and any placement error.
 */
#include <algorithm>
#include <array>

#include "game/core/define_names.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/farm_limits.h"
#include "game/data/master/item_texts.h"
#include "game/data/object_effects.h"
#include "game/farm/actions/farm_action_view.h"
#include "game/farm/actions/infomation_bar.h"
#include "game/farm/actions/panel_style.h"
#include "game/farm/cells/farm_cells.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/ui/messages.h"

namespace grelo {
namespace {

using Mode = FarmObjectActionKind;
using TypeLR = FarmActionView::TypeLR;

// One row for each editing mode. Mode::None has no row and therefore no button.
struct ModeButton {
    Mode mode;
    const char* name;
    const char* picture;
    TypeLR side;
    int slot;
};

constexpr std::array<ModeButton, 5> modeButtons{{
    {Mode::Setup, "setupBtn", "button_007", TypeLR::Right, 1},
    {Mode::Move, "moveBtn", "button_083", TypeLR::Right, 2},
    {Mode::Reverse, "reverseBtn", "button_009", TypeLR::Right, 3},
    {Mode::Remove, "removeBtn", "button_006", TypeLR::Left, 0},
    {Mode::RemoveAll, "removeAllBtn", "button_370", TypeLR::Left, 1},
}};

std::string kindAndEffectOf(int objectId) {
    std::string kind = CommonFunc::getItemKindName(ItemKind::Object, objectId);
    const int tenths = CommonFunc::getObjectHarvestUp(objectId);
    // The bonus is in tenths of a percent, so 25 gives 2.5%UP. Below 1, or without a harvest
    // effect, the kind stands alone.
    if (tenths < 1 || !CommonFunc::checkObjectEffect(objectId, EventKind::ObjectHarvest)) return kind;
    return fmt::format("{} {}%UP", kind, static_cast<float>(tenths) / 10);
}

/// Why a decoration has to stay; empty if it may go.
std::string removalRefusal(const ActionBatch& batch, const UserPutObject& object) {
    // The first reason found is the one given, so the order of the tests decides which warning the
    // player reads.
    const AppUserData& user = AppFunc::getUserData();
    const std::string kind = AppDefine::ITEM_KIND_OBJECT_NAME();
    const FarmObjectAction& edits = batch.farmObjectAction;
    if (!user.checkFieldObject(object.fieldId)) return T::_("FarmActionView#2279", kind);
    if (!user.checkRemoveObject(object.objectId, user.m_user.objectCap)) return T::_("FarmActionView#2287", kind);
    if (batch.full()) return T::_("FarmActionView#2294");
    // While one decoration is wrongly placed the others have to stay, but that one itself may
    // still go, which clears the way to settle the error.
    if (edits.hasError() && edits.errorFieldId != object.fieldId) return T::_("FarmActionView#2301", kind);
    return {};
}

} // namespace

void FarmActionView::houseMenuUp(const HouseActions& actions) {
    close();
    createBackBtn(actions.OnBackBtn);
    // A couple's farm offers no field buttons, only the warehouse.
    if (parentFarm.kind() != FarmType::Couple) {
        createBtn("fieldBtn", "button_156", TypeLR::Right, 2, actions.OnFieldBtn);
        createBtn("fieldLevelBtn", "button_302", TypeLR::Right, 3, actions.OnFieldLevelBtn);
    }
    createBtn("warehouseBtn", "button_157", TypeLR::Left, 0, actions.OnWarehouseBtn);

    // The level is stored from 0 and shown from 1, so a stored 2 reads as level 3.
    const std::string level = T::_("FarmActionView#1307", AppDefine::LEVEL_FARM_FIELD_LEVEL_NAME(),
                                   AppFunc::getUserData().m_farmFieldLevel + 1, fieldLevelMax(parentFarm.kind()));
    createExplainBG(false).inside().text("explainSubObj0", level, PanelStyle::fontSize).at(0.5f, PanelStyle::lineY);
}

void FarmActionView::objectMenuUp(const FarmCollider& cell, bool other, Action onBack, Callback<Mode> onMode) {
    using namespace PanelStyle;
    close();
    createBackBtn(std::move(onBack));
    // None matches no row, so every mode button can be pressed.
    if (!other) createModeBtns(onMode, Mode::None);

    // The record is looked up by the base cell. A decoration with no record there is described by
    // the id selected in the batch.
    const UserPutObject* placed = AppFunc::getUserData().findPutObject(cell.baseFieldId);
    const int objectId = placed ? placed->objectId : parentFarm.batch.selectObjectId;
    auto& explainBG = createExplainBG(false);
    const View plate = explainBG.inside();
    plate.text("explainObj0", AppFunc::getGameData().getObjectData(objectId).name, fontSize)
        .at(0.05f, lineY, Anchor::MiddleLeft)
        .fitted(0.42f * plate.width());
    plate.text("explainObj1", kindAndEffectOf(objectId), fontSize)
        .at(0.9f, lineY, Anchor::MiddleRight)
        .fitted(0.42f * plate.width());
    createTroutGauge(explainBG, cell.fieldId);
}

void FarmActionView::objectActionMenuUp() {
    close();
    createModeBtns(bind(&FarmActionView::OnModeBtn), parentFarm.batch.objectActionKind);
}

void FarmActionView::createModeBtns(const Callback<Mode>& onMode, Mode inForce) {
    for (const ModeButton& each : modeButtons) {
        // onMode is copied into the closure, which outlives this call. The row is held by
        // reference, which works because modeButtons lasts as long as the program.
        auto& button = createBtn(each.name, each.picture, each.side, each.slot, [onMode, &each] { onMode(each.mode); });
        if (each.mode != inForce) continue;
        // Pressed for good, and an unseen lock over it takes the taps, so the mode in force is not chosen again.
        button.ChangeTexture(1);
        view().touchArea("modeLock", button.bounds());
    }
}

void FarmActionView::OnModeBtn(Mode mode) {
    // The batch must change mode first, since objectActionMenuUp reads the mode to know which
    // button to lock.
    parentFarm.batch.begin(mode);
    objectActionMenuUp();
    InfomationBar& bar = *parentFarm.infoBar;
    switch (mode) {
    case Mode::Setup: bar.ChangeExplain(infoExplainObjectSetupBase()); break;
    case Mode::Move: bar.ChangeExplain(infoExplainObjectMoveSelect()); break;
    case Mode::Reverse: bar.ChangeExplain(infoExplainObjectReverseBase()); break;
    case Mode::Remove: bar.ChangeExplain(infoExplainObjectRemoveBase()); break;
    case Mode::RemoveAll: RemoveAll(); break;
    case Mode::None: break;
    }
    // Comes last, so that a selection left from the former mode cannot be carried into the new
    // one.
    selectBtnObjectInfoInit();
}

void FarmActionView::selectBtnObjectInfoInit() {
    ActionBatch& batch = parentFarm.batch;
    // -1 stands for no cell and no decoration.
    batch.baseObjFieldId = batch.tempObjFieldId = batch.selectActionObjectId = -1;
    parentFarm.cursor.setActive(false);
    parentFarm.cells.clearObjectGrid();
    // Clearing the grid also takes away the mark of a wrongly placed decoration, so it is drawn
    // again while the error lasts.
    if (batch.farmObjectAction.hasError()) parentFarm.cells.showGridMark(batch.farmObjectAction.errorFieldId, false);
    parentFarm.SetTouchEnable(true);
}

void FarmActionView::RemoveAll() {
    const AppUserData& user = AppFunc::getUserData();
    // Works on a copy, because removing decorations can change the list while the loop is still
    // going through it.
    std::vector<UserPutObject> own = user.m_putObject;
    // Decorations of another owner, such as the partner's on a shared farm, are left out.
    std::erase_if(own, [&](const UserPutObject& object) { return object.ownerId != user.m_user.id; });

    parentFarm.infoBar->ChangeExplain(T::_("FarmActionView#2229"));
    for (const UserPutObject& object : own) {
        if (const std::string refusal = removalRefusal(parentFarm.batch, object); !refusal.empty()) {
            // A refused decoration is passed over and the run goes on, whereas a failure to take
            // one back into the holdings ends it.
            showWarning(refusal);
        } else if (!removeDecoration(object)) {
            return showWarning(T::_("FarmActionView#2312"));
        }
    }
    const auto isOwn = [&](const UserPutObject& object) { return object.ownerId == user.m_user.id; };
    // This reads the current list and not the copy, so the closing text appears only when none of
    // the player's own decorations remain.
    if (std::ranges::none_of(user.m_putObject, isOwn)) parentFarm.infoBar->ChangeExplain(T::_("FarmActionView#2332"));
}

bool FarmActionView::removeDecoration(const UserPutObject& object) {
    // Returning it to the holdings comes first: if that fails, the decoration stays in place and
    // no action is counted.
    if (!AppFunc::getUserData().setAddObject(object.objectId, 1)) return false;
    parentFarm.batch.farmObjectAction.calcObjectRemove(object.fieldId);
    ++parentFarm.batch.actionCount;
    parentFarm.infoBar->ChangeExplain(T::_("FarmActionView#2327"));
    return true;
}

// The arguments fill the text's placeholders in order. Setting up and the start of a move take
// FLAT_NAME before the decoration's name, while the other three texts take only the latter.
std::string FarmActionView::infoExplainObjectSetupBase() {
    return T::_("FarmActionView#105", AppDefine::FLAT_NAME(), AppDefine::ITEM_KIND_OBJECT_NAME());
}

std::string FarmActionView::infoExplainObjectReverseBase() {
    return T::_("FarmActionView#106", AppDefine::ITEM_KIND_OBJECT_NAME());
}

std::string FarmActionView::infoExplainObjectMoveSelect() {
    return T::_("FarmActionView#107", AppDefine::ITEM_KIND_OBJECT_NAME());
}

std::string FarmActionView::infoExplainObjectMoveStart() {
    return T::_("FarmActionView#108", AppDefine::FLAT_NAME(), AppDefine::ITEM_KIND_OBJECT_NAME());
}

std::string FarmActionView::infoExplainObjectRemoveBase() {
    return T::_("FarmActionView#109", AppDefine::ITEM_KIND_OBJECT_NAME());
}

} // namespace grelo

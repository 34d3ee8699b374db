/*
 * Handles flat land, which can be ploughed or decorated. Ploughing runs through the shared rules
 * by way of addAction(), while setting up and moving decorations have their own checks here and
 * report to the batch's farmObjectAction. Which path a touch takes depends on the batch's mode and
 * on whose farm it is. Both decoration paths end in afterDecorating(), which updates the batch's
 * count and position.
 */
#include "game/farm/work/soil.h"

#include "game/core/define_names.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/farm/actions/action_menu_obj.h"
#include "game/farm/actions/farm_action_view.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/farm/work/cell_rules.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

using AppDefine::ITEM_KIND_OBJECT_NAME;

bool isFlat(int fieldId) {
    return AppFunc::getUserData().checkFieldState(fieldId, FieldEnum::Flat);
}

bool edits(const MainFarmBase& farm, FarmObjectActionKind kind) {
    return farm.isOwnFarm() && farm.batch.is(FarmObjClass::OBJECT, actionNumber(kind));
}

/// The mode's instruction, over a line with the decoration's name and stock.
std::string explainDecoration(const std::string& instruction, const char* stockKey, int objectId) {
    return instruction + "\n" +
           T::_(stockKey, AppFunc::getGameData().getObjectData(objectId).name,
                AppFunc::getUserData().getHaveObject(objectId).num);
}

} // namespace

// A tap means one of three things: the target of a move, one more cell for the running batch, or
// the start of ploughing.
void Soil::OnTapped() {
    if (edits(parentFarm, FarmObjectActionKind::Move)) {
        takeGesture();
        addActionObjectMoveEnd();
    } else if (parentFarm.batch.running()) {
        // OnSwiped() takes the gesture itself, so it is not taken here.
        OnSwiped();
    } else {
        takeGesture();
        if (!parentFarm.isOwnFarm()) return;
        openBatch();
        initPlow();
    }
}

// In move mode a swipe does nothing: addAction() finds no rule, since the batch then belongs to
// OBJECT and not to SOIL. Only a tap sets a decoration down.
void Soil::OnSwiped() {
    takeGesture();
    if (edits(parentFarm, FarmObjectActionKind::Setup)) return addActionObjectSetup();
    addAction();
}

void Soil::OnObjectBtn() {
    playSE("tap");
    pauseMarking();
    parentFarm.actMenuObj->openFor(*this);
}

// The choice is tested in full before begin(), so a refusal does not switch the batch to setup
// mode.
void Soil::OnObjectYes() {
    const AppUserData& user = AppFunc::getUserData();
    const int object = parentFarm.batch.selectObjectId;
    if (!user.checkObjectNum(object)) return refuse(T::_("Soil#676", ITEM_KIND_OBJECT_NAME()));
    if (!isFlat(fieldId)) return refuse(T::_("Soil#684", ITEM_KIND_OBJECT_NAME()));
    if (!user.checkObjectActionNeedInte(object)) return refuse(T::_("Soil#692", AppDefine::INTE_NAME()));
    if (user.checkFieldObject(fieldId)) return refuse(T::_("Soil#700", ITEM_KIND_OBJECT_NAME()));

    playSE("tap");
    parentFarm.batch.begin(FarmObjectActionKind::Setup);
    startMarking(explainDecoration(FarmActionView::infoExplainObjectSetupBase(), "Soil#748", object));
    parentFarm.farmActionView->objectActionMenuUp();
}

void Soil::OnPlowBtn() {
    initPlow();
}

void Soil::OnBackBtn() {
    playSE("back");
    close();
}

// Serves both the first tap, after openBatch(), and the list's plough button, where the batch is
// already open. The panel comes last because startMarking() closes it.
void Soil::initPlow() {
    playSE("tap");
    parentFarm.batch.begin(FarmObjClass::SOIL, PLOW);
    startMarking(explainPlowing(parentFarm));
    parentFarm.farmActionView->initSoilMenuUp(*this);
}

// Stands in for a row of rules. calcObjectSetup() is the last exit, and the decoration is taken
// from the stock only once it has succeeded.
void Soil::addActionObjectSetup() {
    AppUserData& user = AppFunc::getUserData();
    ActionBatch& batch = parentFarm.batch;
    const int object = batch.selectObjectId;
    if (!isFlat(fieldId)) return showWarning(T::_("Soil#273", ITEM_KIND_OBJECT_NAME()));
    if (!user.checkObjectNum(object)) return showWarning(T::_("Soil#287"));
    if (batch.farmObjectAction.hasError()) return showWarning(T::_("Soil#294", ITEM_KIND_OBJECT_NAME()));
    if (batch.full()) return showWarning(T::_("Soil#301"));
    if (!batch.farmObjectAction.calcObjectSetup(fieldId, object)) return showWarning(T::_("Soil#310"));

    user.setSubObject(object, 1);
    afterDecorating();
    // Comes after the subtraction, so with 3 in stock the line reads 2.
    explain(explainDecoration(FarmActionView::infoExplainObjectSetupBase(), "Soil#323", object));
}

void Soil::addActionObjectMoveEnd() {
    ActionBatch& batch = parentFarm.batch;
    // A negative id means that no decoration has been picked up; 0 passes as a cell.
    if (batch.baseObjFieldId < 0) return;
    if (!isFlat(fieldId)) return showWarning(T::_("Soil#341", ITEM_KIND_OBJECT_NAME()));
    if (batch.full()) return showWarning(T::_("Soil#364"));
    if (!batch.farmObjectAction.calcObjectMove(batch.baseObjFieldId, fieldId)) return;

    batch.tempObjFieldId = fieldId;
    // Makes the target the new starting cell, so a decoration can be moved on: from 4 to 9, and a
    // tap on 12 then moves it from 9 to 12.
    afterDecorating();
    explain(explainDecoration(FarmActionView::infoExplainObjectMoveStart(), "Soil#378", batch.selectActionObjectId));
}

// Decorating bypasses WorkCell::mark(), so the count has to be raised here.
void Soil::afterDecorating() {
    playSE("object");
    parentFarm.batch.baseObjFieldId = fieldId;
    ++parentFarm.batch.actionCount;
    parentFarm.showCursor(fieldId);
}

} // namespace grelo

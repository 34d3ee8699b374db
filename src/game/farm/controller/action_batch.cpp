/*
 * Runs one batch of farm work from snapshot to commit or undo. open() copies the user data,
 * begin() sets the action, and mark() and finish() follow each cell through its effect. OK sends
 * the batch and closes it while the snapshot waits for the server's answer; Cancel or a refusal
 * puts the snapshot back. The marks are indexed by field id, and one that is still Playing blocks
 * both OK and Cancel.
 */
#include "game/farm/controller/action_batch.h"

#include <algorithm>

#include "engine/base/fault.h"
#include "game/core/define_names.h"
#include "game/core/tunables.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/farm/actions/farm_action_view.h"
#include "game/farm/actions/infomation_bar.h"
#include "game/farm/cells/farm_cells.h"
#include "game/farm/controller/farm_server.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {

int actionNumber(FarmObjectActionKind kind) {
    switch (kind) {
    case FarmObjectActionKind::Move: return 10;
    case FarmObjectActionKind::Remove: return 15;
    case FarmObjectActionKind::Setup: return 20;
    case FarmObjectActionKind::Reverse: return 25;
    case FarmObjectActionKind::RemoveAll: return 30;
    default: return 0;
    }
}

ActionBatch::ActionBatch(MainFarmBase& farm)
    : farmObjectAction(farm.cells), farm_(farm), marks_(farm.cells.layout().slotCount(), Mark::None) {}

bool ActionBatch::full() const {
    return actionCount >= AppDefine::tunables().FARM_ACTION_MAX;
}

void ActionBatch::open() {
    const AppUserData& user = AppFunc::getUserData();
    // Whole copies, so an undo needs no record of the single steps. Opening again replaces them.
    snapshot_ = {.fields = user.m_field,
                 .putCrops = user.m_putCrop,
                 .putObjects = user.m_putObject,
                 .haveCrops = user.m_haveCrop,
                 .haveObjects = user.m_haveObject,
                 .items = user.m_item,
                 .ap = user.m_user.ap};
    actionCount = 0;
    farmObjectAction.clearError();
}

void ActionBatch::begin(FarmObjClass actionClass, int action) {
    inActionClass = actionClass;
    actionNo = action;
    objectActionKind = FarmObjectActionKind::None;
    farm_.cells.isActiveUpdateFlag = false;
}

void ActionBatch::begin(FarmObjectActionKind kind) {
    // This overload resets objectActionKind to None, so the mode must be set after it.
    begin(FarmObjClass::OBJECT, actionNumber(kind));
    objectActionKind = kind;
}

void ActionBatch::abandon() {
    close();
    farm_.cells.isActiveUpdateFlag = true;
}

bool ActionBatch::isAction(int fieldId) const {
    return at(marks_, fieldId) != Mark::None;
}

void ActionBatch::mark(int fieldId) {
    at(marks_, fieldId) = Mark::Playing;
    // Counts at every call, so a cell marked twice would count twice towards full(). isAction()
    // tells beforehand.
    ++actionCount;
}

void ActionBatch::finish(int fieldId) {
    at(marks_, fieldId) = Mark::Finished;
}

void ActionBatch::OnActionEnd() {
    // close() ends running(), so a second OK after the first has been sent does nothing.
    if (!running() || effectsPlaying()) return;
    if (objectActionKind == FarmObjectActionKind::None) {
        commitCells();
    } else {
        commitDecorations();
    }
}

void ActionBatch::OnActionCancel() {
    if (!running() || effectsPlaying()) return;
    playSE("back");
    undo();
    farm_.resume();
}

void ActionBatch::setServerErrorFarmCancel() {
    // Does not ask running(), which is already false after awaitReply(). The undo works from the
    // snapshot that was kept.
    undo();
    farm_.SetGUIActive(true);
    farm_.SetTouchEnable(false);
}

int ActionBatch::calcFarmHpParcent() {
    constexpr int fullCost = 100;
    return AppFunc::getGameData().getEventInfoParam0(EventKind::FarmActHp, fullCost);
}

int ActionBatch::apCost(int baseCost) const {
    return AppFunc::getUserData().getApCost(baseCost, farm_.getWeatherEnum(), calcFarmHpParcent());
}

bool ActionBatch::effectsPlaying() const {
    return std::ranges::count(marks_, Mark::Playing) > 0;
}

std::vector<int> ActionBatch::getActionFieldId() const {
    std::vector<int> fieldIds;
    for (int id = 0; id < std::ssize(marks_); ++id) {
        // Playing and Finished cells both belong to the batch, and their ids come out in ascending
        // order.
        if (isAction(id)) fieldIds.push_back(id);
    }
    return fieldIds;
}

void ActionBatch::commitCells() {
    playSE("ok");
    // Collected before close() clears the marks. If no cell is marked, no command is sent and the
    // batch just ends.
    const std::vector<int> fieldIds = getActionFieldId();
    if (!fieldIds.empty() && farm_.farmServer.sendAction(inActionClass, actionNo, fieldIds)) return awaitReply();
    abandon();
    farm_.uncover();
}

void ActionBatch::commitDecorations() {
    // Returns without closing, so the batch keeps running and its snapshot stays.
    if (farmObjectAction.hasError()) return refuse(T::_("MainFarmBase#3843", AppDefine::ITEM_KIND_OBJECT_NAME()));
    if (farm_.farmServer.sendDecorations()) {
        playSE("ok");
        awaitReply();
    } else {
        // OnActionEnd() has already made the tests that guard the cancel, so the undo takes place
        // before the reload.
        OnActionCancel();
        farm_.reload();
    }
}

/// The snapshot is kept, in case the server refuses.
void ActionBatch::awaitReply() {
    // Unlike abandon(), this leaves isActiveUpdateFlag off, so growth stays stopped while the
    // reply is awaited.
    close();
    farm_.SetGUIActive(false);
    farm_.SetTouchEnable(false);
}

void ActionBatch::undo() {
    // The user data goes back first, so that whatever restore() reads from it is the old state.
    returnFarmDataClones();
    farm_.cells.restore();
    abandon();
}

void ActionBatch::returnFarmDataClones() {
    if (!snapshot_) return;
    AppUserData& user = AppFunc::getUserData();
    user.m_field = std::move(snapshot_->fields);
    user.m_putCrop = std::move(snapshot_->putCrops);
    user.m_putObject = std::move(snapshot_->putObjects);
    user.m_haveCrop = std::move(snapshot_->haveCrops);
    user.m_haveObject = std::move(snapshot_->haveObjects);
    user.m_item = std::move(snapshot_->items);
    user.m_user.ap = snapshot_->ap;
    // The vectors have been moved out, so the snapshot is dropped and a second undo leaves the
    // user data alone.
    snapshot_.reset();
}

// Leaves snapshot_ and actionCount as they are: the first may still be needed for an undo, and
// open() renews both.
void ActionBatch::close() {
    std::ranges::fill(marks_, Mark::None);
    inActionClass = FarmObjClass::NONE;
    objectActionKind = FarmObjectActionKind::None;
    baseObjFieldId = tempObjFieldId = -1;
    farmObjectAction.clearError();

    farm_.farmActionView->close();
    farm_.infoBar->Hide();
    hideMessage();
    farm_.cursor.setActive(false);
    farm_.cells.clearObjectGrid();
}

} // namespace grelo

/*
 * Handles a tap on a decoration's cell: outside a batch it opens the edit menu, and in a
 * decoration batch it applies the batch's current mode. The menu's choice goes through OnMode,
 * which refuses it, offers more room or starts the batch; later taps then reach the mode's handler
 * through OnTapped. The handlers check first, then edit through farmObjectAction and count the
 * edit last. The selection, the cell a move starts from and the count live in the farm's batch,
 * because one move can involve several cell objects.
 */
#include "game/farm/house/install_object.h"

#include "game/core/define_names.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/farm/actions/farm_action_view.h"
#include "game/farm/actions/infomation_bar.h"
#include "game/farm/cells/farm_cells.h"
#include "game/farm/cells/placement.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/house/upgrade_window.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

using AppDefine::ITEM_KIND_OBJECT_NAME;
using Mode = FarmObjectActionKind;

constexpr WarehouseOffer::Keys warehouseKeys{
    .price = "InstallObject#974",
    .question = "InstallObject#975",
    .levelShort = "InstallObject#985",
    .maxed = "InstallObject#992",
    .goldShort = "InstallObject#1001",
    .refusals = {"InstallObject#1543", "InstallObject#1546", "InstallObject#1549", "InstallObject#1552"},
};

// Asked when Remove mode is chosen and again at each removal, since every removal adds to the
// stock and can use up the room.
bool hasRoomFor(int objectId) {
    const AppUserData& user = AppFunc::getUserData();
    return user.checkRemoveObject(objectId, user.m_user.objectCap);
}

} // namespace

void InstallObject::OnTapped() {
    // True means that no batch runs, so the tap opens the menu; during a batch it goes on to the
    // edits below.
    if (takeGesture()) return actionNormal();
    const ActionBatch& batch = parentFarm.batch;
    // A batch of another class, such as one for crops, ignores taps on decorations without a
    // message.
    if (batch.inActionClass != FarmObjClass::OBJECT) return;
    if (!checkUserFarmActionObject("InstallObject#170", "InstallObject#162")) return;

    switch (batch.objectActionKind) {
    // fieldId is the tapped cell, baseFieldId the one its decoration is recorded under. For a
    // decoration based at 40 that also covers 41, a tap on 40 picks it up, while a tap on 41 tries
    // to set the picked-up one down there.
    case Mode::Move: return fieldId == baseFieldId ? addActionObjectMoveStart() : addActionObjectMoveEnd();
    case Mode::Reverse: return addActionObjectReverse();
    case Mode::Remove: return addActionObjectRemove();
    default: return;
    }
}

// A swipe edits in Remove mode alone, so one stroke can clear several decorations; a move or a
// flip needs a tap.
void InstallObject::OnSwiped() {
    takeGesture();
    if (parentFarm.batch.is(FarmObjClass::OBJECT, actionNumber(Mode::Remove))) OnTapped();
}

// Looked up anew at each call, so the answer follows the edits made so far; don't keep the pointer
// across an edit.
const UserPutObject* InstallObject::placed() const {
    return AppFunc::getUserData().findPutObject(baseFieldId);
}

// A decoration that is gone counts as not the player's, so callers that need to tell the two apart
// test placed() first.
bool InstallObject::isPlayers() const {
    return placed() && placed()->ownerId == AppFunc::getUserData().m_user.id;
}

// While one decoration stands wrongly, only that one may be edited further. With the error at 12,
// a tap on the decoration at 30 is refused and one at 12 goes on.
bool InstallObject::isAnotherMisplaced() const {
    const FarmObjectAction& edits = parentFarm.batch.farmObjectAction;
    return edits.hasError() && edits.errorFieldId != baseFieldId;
}

bool InstallObject::checkUserFarmActionObject(const char* ownerKey, const char* spouseKey) const {
    // Refused silently on someone else's farm; only the resort case below names an owner.
    if (!parentFarm.isOwnFarm()) return false;
    if (parentFarm.kind() != FarmType::Resort || isPlayers()) return true;

    // The fallback text stands unless the owner list has a user other than the farm's userData;
    // the last such entry gives the name.
    std::string owner = T::_(spouseKey);
    for (const FarmOwnerUser& each : parentFarm.farmOwnerList) {
        if (each.userId != parentFarm.userData.id) owner = each.name;
    }
    showMessage(T::_(ownerKey, owner, ITEM_KIND_OBJECT_NAME()));
    return false;
}

// The menu

void InstallObject::actionNormal() {
    // The menu opens even for someone who may not edit; the result is passed on to the menu and to
    // OnBack.
    const bool mayEdit = checkUserFarmActionObject("InstallObject#265", "InstallObject#257");
    ActionBatch& batch = parentFarm.batch;
    openMenu(true);
    batch.open();
    batch.selectObjectId = batch.selectActionObjectId = objectId;
    // Has to follow openMenu, which switches the cursor off.
    parentFarm.showCursor(baseFieldId);
    batch.farmObjectAction.setObjectGridView(baseFieldId);
    parentFarm.farmActionView->objectMenuUp(*this, !mayEdit, bind(&InstallObject::OnBack, mayEdit),
                                            bind(&InstallObject::OnMode));
}

// A decoration that is gone counts as fitting, so it can't hold the player in the menu.
bool InstallObject::fitsWhereItStands() const {
    const UserPutObject* object = placed();
    return !object ||
           CommonFunc::checkPutObject(parentFarm.cells.layout(), object->objectId, object->ReversalFlag, baseFieldId);
}

// Someone who could put a misplaced decoration right is asked to; anyone else may always leave.
void InstallObject::OnBack(bool mayEdit) {
    if (mayEdit && !fitsWhereItStands()) return showWarning(T::_("InstallObject#1425"));
    OnBackBtn();
}

// Declining more room goes back as the menu's Back does, so a misplaced decoration keeps the menu open.
void InstallObject::backFromWindow() {
    if (!fitsWhereItStands()) return showWarning(T::_("InstallObject#1408"));
    close();
}

void InstallObject::OnMode(Mode mode) {
    // Both checks come before btnCommonAction, which begins the batch and takes the curtain away;
    // a refused mode therefore starts nothing.
    if (const std::string refusal = refusalOf(mode); !refusal.empty()) return refuse(refusal);
    if (mode == Mode::Remove && !hasRoomFor(objectId)) return offerWarehouse();

    btnCommonAction(mode);
    // Move is left out because objectMoveStart plays a sound of its own.
    if (mode != Mode::Move) playSE("tap");
    switch (mode) {
    case Mode::Setup: return explain(FarmActionView::infoExplainObjectSetupBase(), "InstallObject#766");
    case Mode::Move:
        // Picks up the decoration at once, so the next tap can already set it down. It also writes
        // an explanation, which the call below must come after to replace.
        objectMoveStart();
        return explain(FarmActionView::infoExplainObjectMoveSelect(), "InstallObject#1339");
    case Mode::Reverse: return explain(FarmActionView::infoExplainObjectReverseBase(), "InstallObject#870");
    case Mode::Remove: return explain(FarmActionView::infoExplainObjectRemoveBase(), "InstallObject#1077");
    case Mode::RemoveAll: return parentFarm.farmActionView->RemoveAll();
    case Mode::None: return;
    }
}

// For Remove, the test for a missing decoration comes before the one for its owner, as isPlayers()
// is false in both cases.
std::string InstallObject::refusalOf(Mode mode) const {
    const std::string kindName = ITEM_KIND_OBJECT_NAME();
    if (mode == Mode::Setup && !AppFunc::getUserData().checkObjectNum(objectId)) return T::_("InstallObject#734");
    if (mode == Mode::Move && !placed()) return T::_("InstallObject#1299", kindName);
    if (mode == Mode::Reverse && !placed()) return T::_("InstallObject#829", kindName);
    if (mode == Mode::Remove && !placed()) return T::_("InstallObject#942", kindName);
    if (mode == Mode::Remove && !isPlayers()) return T::_("InstallObject#950");
    return {};
}

void InstallObject::btnCommonAction(Mode mode) {
    parentFarm.batch.begin(mode);
    parentFarm.CurtainDefault3D.setActive(false);
    parentFarm.SetTouchEnable(true);
    parentFarm.farmActionView->objectActionMenuUp();
    parentFarm.infoBar->Rise();
    parentFarm.infoBar->changeColor(InfomationBar::Tone::White);
}

void InstallObject::offerWarehouse() {
    refuse(T::_("InstallObject#958", ITEM_KIND_OBJECT_NAME()));
    parentFarm.farmActionView->close();
    // Runs once room has been bought. The menu is closed before the farm is built anew; declining
    // goes to backFromWindow instead.
    const Action reload = bind([this] {
        close();
        parentFarm.reload();
    });
    parentFarm.addWarehouseWnd->offer({warehouseKeys, bind(&InstallObject::backFromWindow), reload});
}

// The edits of a batch

void InstallObject::addActionObjectMoveStart() {
    if (!placed()) return showWarning(T::_("InstallObject#360", ITEM_KIND_OBJECT_NAME()));
    if (isAnotherMisplaced()) return showWarning(T::_("InstallObject#375", ITEM_KIND_OBJECT_NAME()));
    objectMoveStart();
}

void InstallObject::objectMoveStart() {
    ActionBatch& batch = parentFarm.batch;
    playSE("object");
    batch.selectActionObjectId = objectId;
    batch.baseObjFieldId = batch.tempObjFieldId = baseFieldId;
    batch.farmObjectAction.setObjectGridView(baseFieldId);
    parentFarm.showCursor(baseFieldId);
    explain(FarmActionView::infoExplainObjectMoveStart(), "InstallObject#389");
}

void InstallObject::addActionObjectMoveEnd() {
    ActionBatch& batch = parentFarm.batch;
    // Negative means that nothing has been picked up yet, so there is nothing to set down.
    if (batch.baseObjFieldId < 0) return;
    if (!AppFunc::getUserData().checkFieldState(fieldId, FieldEnum::Flat)) {
        return showWarning(T::_("InstallObject#406", ITEM_KIND_OBJECT_NAME()));
    }
    // Another decoration's cell is refused, but the moved one's own cells are allowed, so it can
    // shift by less than its size.
    if (placed() && baseFieldId != batch.baseObjFieldId) {
        return showWarning(T::_("InstallObject#414", ITEM_KIND_OBJECT_NAME()));
    }
    if (batch.full()) return showWarning(T::_("InstallObject#429"));
    if (!batch.farmObjectAction.calcObjectMove(batch.baseObjFieldId, fieldId)) return;

    // The target becomes the next start, so the same decoration can be moved on without a new
    // pick-up: taps on 52 and then 60 move it from 40 to 52 and from 52 to 60, as two edits.
    batch.baseObjFieldId = batch.tempObjFieldId = fieldId;
    parentFarm.showCursor(fieldId);
    countEdit();
    explain(FarmActionView::infoExplainObjectMoveStart(), "InstallObject#443");
}

void InstallObject::addActionObjectReverse() {
    ActionBatch& batch = parentFarm.batch;
    if (!placed()) return showWarning(T::_("InstallObject#475", ITEM_KIND_OBJECT_NAME()));
    if (batch.full()) return showWarning(T::_("InstallObject#490"));
    if (isAnotherMisplaced()) return showWarning(T::_("InstallObject#497", ITEM_KIND_OBJECT_NAME()));

    batch.selectActionObjectId = objectId;
    // The placement test takes the flip into account, so a flip can leave a decoration misplaced;
    // isAnotherMisplaced() then holds back edits to the others.
    batch.farmObjectAction.calcObjectReverce(baseFieldId);
    parentFarm.showCursor(baseFieldId);
    countEdit();
    explain(FarmActionView::infoExplainObjectReverseBase(), "InstallObject#511");
}

void InstallObject::addActionObjectRemove() {
    ActionBatch& batch = parentFarm.batch;
    if (!placed()) return showWarning(T::_("InstallObject#545", ITEM_KIND_OBJECT_NAME()));
    if (!isPlayers()) return showWarning(T::_("InstallObject#553"));
    if (!hasRoomFor(objectId)) return showWarning(T::_("InstallObject#561", ITEM_KIND_OBJECT_NAME()));
    if (batch.full()) return showWarning(T::_("InstallObject#568"));
    if (isAnotherMisplaced()) return showWarning(T::_("InstallObject#575", ITEM_KIND_OBJECT_NAME()));
    // Comes last among the checks because it changes the stock: a refusal after it would leave the
    // player one decoration too many.
    if (!AppFunc::getUserData().setAddObject(objectId, 1)) return showWarning(T::_("InstallObject#586"));

    batch.selectActionObjectId = objectId;
    batch.farmObjectAction.calcObjectRemove(baseFieldId);
    parentFarm.cursor.setActive(false);
    countEdit();
    explain(FarmActionView::infoExplainObjectRemoveBase(), "InstallObject#599");
}

// Called once for each finished move, flip or removal; picking a decoration up does not count.
void InstallObject::countEdit() {
    playSE("object");
    ++parentFarm.batch.actionCount;
}

// Reads the selection from the batch and the stock as it is now, so call it after both have been
// updated.
void InstallObject::explain(const std::string& instruction, const char* stockKey) const {
    const int object = parentFarm.batch.selectActionObjectId;
    const std::string& name = AppFunc::getGameData().getObjectData(object).name;
    parentFarm.infoBar->ChangeExplain(instruction + "\n" +
                                      T::_(stockKey, name, AppFunc::getUserData().getHaveObject(object).num));
}

} // namespace grelo

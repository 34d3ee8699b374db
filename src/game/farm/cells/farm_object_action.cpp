/*
 * Applies decoration edits to the user's stored records and then brings the farm's cells into
 * line. An edit changes its record, frees the cells that the decoration held before, and ends in
 * finish, which claims cells for the decorations on land, redraws the edited one and picks the
 * placement error to report. Which decoration holds a cell is read from the cell's collider, not
 * from the record.
 */
#include "game/farm/cells/farm_object_action.h"

#include <algorithm>
#include <ranges>

#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/farm/cells/farm_cells.h"
#include "game/farm/cells/placement.h"

namespace grelo {
namespace {

bool isHeldBy(const FarmCell& cell, int baseFieldId) {
    return cell.collider && cell.collider->kind == FarmCollider::Kind::InstallObject &&
           cell.collider->baseFieldId == baseFieldId;
}

} // namespace

bool FarmObjectAction::calcObjectSetup(int fieldId, int objectId) {
    AppUserData& user = AppFunc::getUserData();
    if (!cells_.layout().getField(fieldId) || user.findPutObject(fieldId)) return false;
    const AppObject& master = AppFunc::getGameData().getObjectData(objectId);
    user.m_putObject.push_back({fieldId, objectId, false, master.sizeX, master.sizeY, user.m_user.id});
    // The pointer is taken after push_back, which may move the records and so invalidate older
    // pointers.
    finish(&user.m_putObject.back());
    return true;
}

bool FarmObjectAction::calcObjectMove(int befFieldId, int aftFieldId) {
    AppUserData& user = AppFunc::getUserData();
    UserPutObject* object = user.findPutObject(befFieldId);
    const UserPutObject* there = user.findPutObject(aftFieldId);
    if (!object || !cells_.layout().getField(aftFieldId) || (there && there != object)) return false;
    destroy(cells_[befFieldId].objImage);
    // Cells are found by the base id stored in their colliders, so they must be freed under
    // befFieldId; finish claims cells only under the new id.
    freeCells(befFieldId);
    object->fieldId = aftFieldId;
    finish(object);
    return true;
}

void FarmObjectAction::calcObjectReverce(int baseFieldId) {
    UserPutObject* object = AppFunc::getUserData().findPutObject(baseFieldId);
    if (!object) return;
    // takeCells only adds cells, so a 2 by 1 decoration turned to 1 by 2 would otherwise keep its
    // old second cell.
    freeCells(baseFieldId);
    object->ReversalFlag = !object->ReversalFlag;
    finish(object);
}

void FarmObjectAction::calcObjectRemove(int baseFieldId) {
    // No more than one record stands on a cell: the server keeps decorations by their base cell, and a setup or a move
    // onto a taken base cell does nothing here. So the last record is the only one.
    std::vector<UserPutObject>& objects = AppFunc::getUserData().m_putObject;
    const auto last = std::ranges::find(objects | std::views::reverse, baseFieldId, &UserPutObject::fieldId);
    if (last == objects.rend()) return;
    // base() of a reverse iterator points one past its element: for the last of three records
    // last.base() is index 3, and after std::next it is 2, the record itself.
    objects.erase(std::next(last).base());
    destroy(cells_[baseFieldId].objImage);
    freeCells(baseFieldId);
    finish(nullptr);
}

void FarmObjectAction::setObjectGridView(int baseFieldId) {
    cells_.clearObjectGrid();
    const UserPutObject* object = AppFunc::getUserData().findPutObject(baseFieldId);
    if (!object) return;
    const bool allowed = isValid(*object);
    for (const int id : cellsUnder(cells_.layout(), *object)) {
        if (cells_[id].collider) cells_.showGridMark(id, allowed);
    }
}

bool FarmObjectAction::isValid(const UserPutObject& object) const {
    return CommonFunc::checkPutObject(cells_.layout(), object.objectId, object.ReversalFlag, object.fieldId);
}

void FarmObjectAction::freeCells(int baseFieldId) {
    for (int id = 0; id < cells_.layout().slotCount(); ++id) {
        if (isHeldBy(cells_[id], baseFieldId)) cells_.setCollider({.kind = FarmCollider::Kind::Soil, .fieldId = id});
    }
}

void FarmObjectAction::takeCells(const UserPutObject& object) {
    // A decoration in an invalid place claims just its base cell, so it takes no further cells
    // from its neighbours.
    const std::vector<int> ids = isValid(object) ? cellsUnder(cells_.layout(), object) : std::vector{object.fieldId};
    for (const int id : ids) {
        if (isHeldBy(cells_[id], object.fieldId)) continue;
        cells_.setCollider({FarmCollider::Kind::InstallObject, id, object.fieldId, object.objectId});
    }
}

void FarmObjectAction::finish(const UserPutObject* edited) {
    // An edit can also make room for another decoration, or take it away.
    const UserPutObject* invalid = nullptr;
    for (const UserPutObject& object : AppFunc::getUserData().m_putObject) {
        if (!cells_.layout().getField(object.fieldId)) continue;
        takeCells(object);
        // The first invalid decoration is reported, unless the edited one is invalid too: if A and
        // C are invalid and C was edited, C is reported.
        if ((!invalid || &object == edited) && !isValid(object)) invalid = &object;
    }

    if (edited) cells_.showObject(*edited);
    setObjectGridView(edited ? edited->fieldId : -1);
    cells_.calcFarmObjectSort();
    cells_.updateAllTroutsEmptyFlag();

    if (!invalid) return clearError();
    errorObjectId = invalid->objectId;
    errorFieldId = invalid->fieldId;
    errorFieldNo = cells_.layout().fieldNo(errorFieldId);
    // Comes after setObjectGridView, which clears the marks.
    cells_.showGridMark(errorFieldId, false);
}

} // namespace grelo

/*
 * Answers which cells a decoration covers and whether it may stand there. Both questions go
 * through a Footprint on the layout. checkPutObject() tests the cells under it against the
 * player's field states, then leaves the overlap with placed decorations to
 * checkObjectOtherObjectSuffer().
 */
#include "game/farm/cells/placement.h"

#include <algorithm>

#include "game/core/define_farm.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"

namespace grelo {

Footprint footprintOf(const FarmLayout& layout, const UserPutObject& object) {
    const AppObject& master = AppFunc::getGameData().getObjectData(object.objectId);
    return Footprint::of(layout.place(object.fieldId), master.sizeX, master.sizeY, object.ReversalFlag);
}

Footprint footprintOf(const FarmLayout::House& house) {
    return {house.record.x, house.record.y, AppDefine::HOUSE_COLLIDER_XY, AppDefine::HOUSE_COLLIDER_XY};
}

std::vector<int> cellsUnder(const FarmLayout& layout, const UserPutObject& object) {
    // footprintOf() would fault on a base cell that is off the farm, so such a decoration covers
    // nothing.
    if (!layout.getField(object.fieldId)) return {};
    std::vector<int> ids = layout.cellsUnder(footprintOf(layout, object), object.fieldId);
    std::erase(ids, -1);
    return ids;
}

bool CommonFunc::checkPutObject(const FarmLayout& layout, int objectId, bool reversed, int baseFieldId) {
    if (!layout.getField(baseFieldId)) return false;
    const Footprint footprint = footprintOf(layout, {baseFieldId, objectId, reversed});
    const AppUserData& user = AppFunc::getUserData();
    // A negative id is a part that hangs over the edge, and it must be ruled out before the state
    // lookup.
    const auto isFlat = [&](int id) { return id >= 0 && user.checkFieldState(id, FieldEnum::Flat); };
    // all_of() is true for an empty range, hence the separate test for an empty footprint.
    return !footprint.empty() && std::ranges::all_of(layout.cellsUnder(footprint, baseFieldId), isFlat) &&
           checkObjectOtherObjectSuffer(layout, objectId, reversed, baseFieldId);
}

bool CommonFunc::checkObjectOtherObjectSuffer(const FarmLayout& layout, int objectId, bool reversed, int baseFieldId) {
    // The base cell must be on the farm here, which checkPutObject() has tested before its call.
    const Footprint footprint = footprintOf(layout, {baseFieldId, objectId, reversed});
    return std::ranges::none_of(AppFunc::getUserData().m_putObject, [&](const UserPutObject& other) {
        // Skipping the same base cell keeps a placed decoration from colliding with itself. The
        // layout test comes before footprintOf(), which needs a valid base.
        return other.fieldId != baseFieldId && layout.getField(other.fieldId) &&
               footprintOf(layout, other).overlaps(footprint);
    });
}

} // namespace grelo

#include "game/data/records/interior.h"

#include "game/data/reading.h"

namespace grelo {

namespace {

std::vector<UserPutInterior> readRows(const Json& rows) {
    std::vector<UserPutInterior> room;
    for (const Json& row : rows) {
        UserPutInterior& placed = room.emplace_back();
        readFields(row, [&](Fields& f) {
            f("field_id", placed.fieldId)("interior_id", placed.interiorId, 0)("owner", placed.ownerId, 0);
            f("key", placed.key);
        });
    }
    return room;
}

std::vector<UserPutInterior> readKeyed(const Json& items) {
    require(items.isObject() || items.empty(), "the items of a room are not an object");
    std::vector<UserPutInterior> room;
    for (const Json& entry : items) {
        UserPutInterior& placed = room.emplace_back();
        placed.key = entry.key();
        readFields(entry, [&](Fields& f) {
            f("px", placed.fieldId)("item_id", placed.interiorId, 0)("owner", placed.ownerId, 0);
        });
    }
    return room;
}

} // namespace

void setPutInterior(std::vector<UserPutInterior>& room, const Json& block) {
    room = block.isArray() ? readRows(block) : readKeyed(block["items"]);
}

} // namespace grelo

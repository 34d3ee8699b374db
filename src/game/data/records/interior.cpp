/*
 * Reads the furniture placed in a room, either from a list of rows or from an object keyed by
 * placement. The two setters share appendKeyed and differ in what a bad entry does: one builds the
 * room aside and swaps it in when complete, the other fills it in place and keeps what it got.
 */
#include "game/data/records/interior.h"

#include <fmt/format.h>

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

/// Appends the items of an "interior" block one by one, so that those before a bad one are kept.
void appendKeyed(std::vector<UserPutInterior>& room, const Json& items) {
    require(items.isObject() || items.empty(), "the items of a room are not an object");
    for (const Json& entry : items) {
        // The placement's key is the entry's name in the object, not a field inside it.
        UserPutInterior placed{.key = entry.key()};
        readFields(entry, [&](Fields& f) {
            f("px", placed.fieldId)("item_id", placed.interiorId, 0)("owner", placed.ownerId, 0);
        });
        // Added only once fully read, so the room never holds a half-read item.
        room.push_back(std::move(placed));
    }
}

} // namespace

void setPutInterior(std::vector<UserPutInterior>& room, const Json& block) {
    if (block.isArray()) {
        room = readRows(block);
        return;
    }
    // A fault leaves through here before the assignment, so the caller's room stays as it was.
    std::vector<UserPutInterior> read;
    appendKeyed(read, block["items"]);
    room = std::move(read);
}

void setShownInterior(std::vector<UserPutInterior>& room, const Json& block) {
    room.clear();
    try {
        appendKeyed(room, block["items"]);
    } catch (const Fault& fault) {
        // With two items read, size() + 1 names item 3 as the bad one.
        warnUnread(fmt::format("item {} of a room does not read, and it and those after it are left out: {}",
                               room.size() + 1, fault.what()));
    }
}

} // namespace grelo

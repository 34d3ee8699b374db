/*
 * Answers questions about interior items in the warehouse and in a room, and changes either list.
 * The warehouse functions hand their work to Stock, while the room functions search the placed
 * records by starting slot and look up category and width in the master data. No function here
 * touches both lists, so moving an item takes two calls, one for each list.
 */
#include "game/data/furnishing.h"

#include <iterator>

#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/stock.h"

namespace grelo {
namespace {

using Interiors = Stock<UserHaveInterior, &UserHaveInterior::interiorId>;

// An id that the master data does not know gives a record whose id is -1, which the callers here
// test for.
const AppInterior& masterOf(int interiorId) {
    return AppFunc::getGameData().getInteriorData(interiorId);
}

// Captures by value, so the predicate outlives this call. The category is needed besides the slot
// because each category numbers its own row.
auto startsOn(int fieldId, InteriorCategory kind) {
    return [=](const UserPutInterior& placed) {
        return placed.fieldId == fieldId && masterOf(placed.interiorId).category == kind;
    };
}

} // namespace

const UserHaveInterior& getHaveInterior(int interiorId, const HeldInteriors& held) {
    return Interiors::get(held, interiorId);
}

bool checkInteriorNum(int interiorId, const HeldInteriors& held) {
    return Interiors::has(held, interiorId);
}

bool setSubInterior(int interiorId, int subNum, HeldInteriors& held) {
    return Interiors::take(held, interiorId, subNum);
}

bool setAddInterior(int interiorId, int addNum, HeldInteriors& held) {
    return Interiors::add(held, interiorId, addNum, masterOf(interiorId).id != -1);
}

int getInteriorNum(const HeldInteriors& held) {
    return static_cast<int>(held.size());
}

bool checkRemoveInterior(int interiorId, int cap, const HeldInteriors& held) {
    return Interiors::hasRoomFor(held, interiorId, cap);
}

// Returns a copy, so the result stays valid when the room changes.
UserPutInterior getPutInteriorFieldId(int fieldId, const PlacedInteriors& room) {
    const UserPutInterior* placed = findBy(room, &UserPutInterior::fieldId, fieldId);
    return placed ? *placed : UserPutInterior{};
}

bool checkFieldInterior(int fieldId, const PlacedInteriors& room) {
    return findBy(room, &UserPutInterior::fieldId, fieldId) != nullptr;
}

UserPutInterior getPutInteriorCategoryFieldId(int fieldId, InteriorCategory kind, const PlacedInteriors& room) {
    // New items are appended, so searching from the back finds the one placed latest.
    const auto last = std::find_if(room.rbegin(), room.rend(), startsOn(fieldId, kind));
    return last == room.rend() ? UserPutInterior{} : *last;
}

PlacedInteriors getPutInteriorCategoryList(InteriorCategory kind, const PlacedInteriors& room) {
    PlacedInteriors row;
    std::ranges::copy_if(room, std::back_inserter(row),
                         [&](const UserPutInterior& placed) { return masterOf(placed.interiorId).category == kind; });
    return row;
}

// Looks at starting slots only: with one item at slot 2 and a maximum of 4, the result is 0, 1 and
// 3, however wide the item is.
std::vector<int> getPutInteriorFieldIds(int filedMaxNum, const PlacedInteriors& room) {
    std::vector<int> slots;
    for (int slot = 0; slot < filedMaxNum; ++slot) {
        if (!checkFieldInterior(slot, room)) slots.push_back(slot);
    }
    return slots;
}

std::vector<int> getPutInstallSizeFieldId(InteriorCategory kind, const PlacedInteriors& room) {
    std::vector<int> slots;
    for (const UserPutInterior& placed : getPutInteriorCategoryList(kind, room)) {
        const int width = masterOf(placed.interiorId).sizeX;
        // An item on slot 4 with a width of 3 yields 4, 5 and 6. Overlapping items yield a slot
        // more than once, and nothing cuts the result off at the end of the row.
        for (int offset = 0; offset < width; ++offset) slots.push_back(placed.fieldId + offset);
    }
    return slots;
}

void setPutRemoveInterior(int fieldId, InteriorCategory kind, PlacedInteriors& room) {
    const auto first = std::ranges::find_if(room, startsOn(fieldId, kind));
    // Without a match the room stays as it is.
    if (first != room.end()) room.erase(first);
}

void setPutInstallInterior(int interiorId, int fieldId, PlacedInteriors& room) {
    if (masterOf(interiorId).id == -1) return;
    room.push_back({.fieldId = fieldId, .interiorId = interiorId, .ownerId = AppFunc::getUserData().m_user.id});
}

} // namespace grelo

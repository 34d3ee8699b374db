/*
 * Keeps the lists of what a user holds: replies replace whole lists, and local spending or gains
 * then adjust single records. Look-ups and changes go through the Stock rules, one instance for
 * each kind of item, while crops have their own look-up because they carry four stocks. Records
 * that run out stay in their list, so the slot counts test the stock instead of the list's size.
 */
#include "game/data/warehouse.h"

#include "game/data/app_game_data.h"
#include "game/data/reading.h"
#include "game/data/stock.h"

namespace grelo {
namespace {

using Objects = Stock<UserHaveObject, &UserHaveObject::objectId>;
using Avatars = Stock<UserHaveAvatar, &UserHaveAvatar::avatarId>;
using Items = Stock<UserItem, &UserItem::itemId>;
using Interiors = Stock<UserHaveInterior, &UserHaveInterior::interiorId>;
using Seeds = Stock<UserHaveCrop, &UserHaveCrop::cropId, &UserHaveCrop::seedNum>;

constexpr int placeholderItemCount = 20;

template <class Record>
void replaceHoldings(std::vector<Record>& list, const Json& rows, bool newestFirst) {
    replaceJson(rows, list);
    // The sort is stable, so records of equal time keep the reply's order. It also decides which
    // of several records of one item a look-up finds, since that is the first in the list.
    if (newestFirst) std::ranges::stable_sort(list, std::greater{}, &BaseUserHaveItem::sortUnixTimeCnt);
}

template <class Record>
int countHeld(const std::vector<Record>& list, int Record::*stock = &Record::num) {
    return static_cast<int>(std::ranges::count_if(list, [&](const Record& held) { return held.*stock > 0; }));
}

} // namespace

Warehouse::Warehouse() {
    // Gives ids 0 to 19 the counts 1 to 20. The count is `id + 1` because `add` refuses anything
    // below 1, and `true` skips the question whether the item exists.
    for (int id = 0; id < placeholderItemCount; ++id) Items::add(m_item, id, id + 1, true);
}

void Warehouse::setHaveCrop(const Json& rows, bool sort) {
    replaceHoldings(m_haveCrop, rows, sort);
}

void Warehouse::setHaveObject(const Json& rows, bool sort) {
    replaceHoldings(m_haveObject, rows, sort);
}

void Warehouse::setHaveAvatar(const Json& rows, bool sort) {
    replaceHoldings(m_haveAvatar, rows, sort);
}

void Warehouse::setItem(const Json& rows, bool sort) {
    replaceHoldings(m_item, rows, sort);
}

void Warehouse::setGachaTicket(const Json& rows) {
    replaceJson(rows, m_gachaticket);
}

void Warehouse::setHaveInterior(const Json& rows, bool sort) {
    replaceHoldings(m_haveInterior, rows, sort);
}

// A crop with 5 seeds, no B, 2 A and no S counts twice, once for the seeds and once for rank A.
int Warehouse::getHaveCropNum() const {
    return countHeld(m_haveCrop, &UserHaveCrop::seedNum) + countHeld(m_haveCrop, &UserHaveCrop::rankBNum) +
           countHeld(m_haveCrop, &UserHaveCrop::rankANum) + countHeld(m_haveCrop, &UserHaveCrop::rankSNum);
}

int Warehouse::getHaveObjectNum() const {
    return countHeld(m_haveObject);
}

int Warehouse::getHaveAvatarNum() const {
    return countHeld(m_haveAvatar);
}

int Warehouse::getHaveItemNum() const {
    const MasterLists& masters = AppFunc::getGameData();
    return static_cast<int>(std::ranges::count_if(m_item, [&](const UserItem& item) {
        // The master data is asked only for items still in stock.
        return item.num > 0 && masters.getItemData(item.itemId).category != ItemCategoryEnum::PresentTicket;
    }));
}

int Warehouse::getHaveTicketNum() const {
    return countHeld(m_gachaticket);
}

int Warehouse::getHaveInteriorNum() const {
    return countHeld(m_haveInterior);
}

// Not Seeds::get, whose blank record has the id -1; callers get a default record here.
const UserHaveCrop& Warehouse::getHaveCrop(int cropId) const {
    static const UserHaveCrop blank;
    const UserHaveCrop* held = findBy(m_haveCrop, &UserHaveCrop::cropId, cropId);
    return held ? *held : blank;
}

std::array<int, 4> Warehouse::getCropNum(int cropId) const {
    const UserHaveCrop& held = getHaveCrop(cropId);
    return {held.seedNum, held.rankBNum, held.rankANum, held.rankSNum};
}

// Touches only the seeds, never the ranks. With one record of 5 seeds, taking 3 leaves 2, while
// taking 6 changes nothing and returns false.
bool Warehouse::setSubCropSeed(int cropId, int subNum) {
    return Seeds::take(m_haveCrop, cropId, subNum);
}

const UserHaveObject& Warehouse::getHaveObject(int objectId) const {
    return Objects::get(m_haveObject, objectId);
}

bool Warehouse::setSubObject(int objectId, int subNum) {
    return Objects::take(m_haveObject, objectId, subNum);
}

bool Warehouse::setAddObject(int objectId, int addNum) {
    // The master list answers an unknown id with a record of id -1. That matters only when no
    // record of the object is held, since an existing one, even at 0, is raised without the check.
    return Objects::add(m_haveObject, objectId, addNum, AppFunc::getGameData().getObjectData(objectId).id != -1);
}

bool Warehouse::checkRemoveObject(int objectId, int cap) const {
    return Objects::hasRoomFor(m_haveObject, objectId, cap);
}

const UserHaveAvatar& Warehouse::getHaveAvatar(int avatarId) const {
    return Avatars::get(m_haveAvatar, avatarId);
}

const UserItem& Warehouse::getHaveItem(int itemId) const {
    return Items::get(m_item, itemId);
}

bool Warehouse::setSubItem(int itemId, int subNum) {
    return Items::take(m_item, itemId, subNum);
}

const UserHaveInterior& Warehouse::getHaveInterior(int interiorId) const {
    return Interiors::get(m_haveInterior, interiorId);
}

} // namespace grelo

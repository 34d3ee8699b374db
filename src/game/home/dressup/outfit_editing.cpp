/*
 * Edits the lists inside a UserWearAvatar: the worn item ids, in the order they were put on, and
 * the pattern slots, one per item category. Each rule looks ids up through master() and reads or
 * writes a pattern through slotOf(). Clothing comes and goes by wearOrTakeOff and takeOffAll. Body
 * parts are only swapped, and keepOneOfType brings them back to one of a kind.
 */
#include "game/home/dressup/outfit_editing.h"

#include <algorithm>

#include "game/avatar/avatar_edit.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"

namespace grelo::OutfitEditing {
namespace {

const AppAvatar& master(int id) {
    return AppFunc::getGameData().getAvatarData(id);
}

// Items of one category share a slot. at() throws on a category outside the list, so isUnchanged
// and takeOffAll test the item's id before they call this.
int& slotOf(UserWearAvatar& outfit, const AppAvatar& item) {
    return outfit.patternIds.at(static_cast<std::size_t>(item.category));
}

int slotOf(const UserWearAvatar& outfit, const AppAvatar& item) {
    return outfit.patternIds.at(static_cast<std::size_t>(item.category));
}

bool isBodyPart(const AppAvatar& item) {
    return item.type != AvatarTypeEnum::None;
}

bool isWorn(const UserWearAvatar& outfit, int id) {
    return std::ranges::find(outfit.itemIds, id) != outfit.itemIds.end();
}

} // namespace

// Each sex is refused only the items marked for the other, so an item marked for neither passes.
// Any further value of `sex` lets everything through.
bool suits(const AppAvatar& item, SexEnum sex) {
    if (sex == SexEnum::Man) return item.sex != AvatarSexEnum::Woman;
    if (sex == SexEnum::Woman) return item.sex != AvatarSexEnum::Man;
    return true;
}

bool isUnchanged(const UserWearAvatar& now, const UserWearAvatar& entry, bool patterns) {
    if (now.itemIds.size() != entry.itemIds.size()) return false;
    return std::ranges::all_of(now.itemIds, [&](int id) {
        if (!isWorn(entry, id)) return false;
        const AppAvatar& item = master(id);
        // An item that the master data lacks has no slot: only its presence counts.
        return !patterns || item.id < 0 || slotOf(now, item) == slotOf(entry, item);
    });
}

void keepOneOfType(UserWearAvatar& outfit, AvatarTypeEnum type, std::span<const UserHaveAvatar> held, SexEnum sex) {
    auto& ids = outfit.itemIds;
    const auto ofType = [&](int id) { return master(id).type == type; };
    // From the last down to the second, so that the one worn earliest stays.
    for (std::size_t i = ids.size(); i-- > 1;) {
        // The count is taken anew each time, so erasing stops when one is left. With ids {face A,
        // hat, face B}, face B goes at index 2 and face A stays.
        if (ofType(ids[i]) && std::ranges::count_if(ids, ofType) > 1) ids.erase(ids.begin() + static_cast<long>(i));
    }
    // What follows only fills a gap. If nothing held fits, the outfit stays without an item of
    // this type.
    if (std::ranges::any_of(ids, ofType)) return;
    for (const UserHaveAvatar& have : held) {
        const AppAvatar& item = master(have.avatarId);
        if (item.id >= 0 && item.type == type && suits(item, sex) && !isWorn(outfit, item.id)) {
            ids.push_back(item.id);
            return;
        }
    }
}

void keepOneOfEachBodyPart(UserWearAvatar& outfit, std::span<const UserHaveAvatar> held, SexEnum sex) {
    for (const AvatarTypeEnum type : {AvatarTypeEnum::Face, AvatarTypeEnum::Eye, AvatarTypeEnum::Nose,
                                      AvatarTypeEnum::Mouth, AvatarTypeEnum::Hair}) {
        keepOneOfType(outfit, type, held, sex);
    }
}

Change wearOrTakeOff(UserWearAvatar& outfit, const AppAvatar& item, int pattern) {
    Change change;
    auto& ids = outfit.itemIds;
    if (!isBodyPart(item) && slotOf(outfit, item) == pattern) {
        // An emptied slot holds 0, which also equals pattern 0, so a matching slot alone does not
        // prove that the item is worn.
        const auto worn = std::ranges::find(ids.rbegin(), ids.rend(), item.id);
        if (worn != ids.rend()) {
            // A reverse iterator's base() lies one place after its element, hence the step: for
            // the last of three ids, next(worn).base() is index 2, while worn.base() would be the
            // end.
            ids.erase(std::next(worn).base());
            slotOf(outfit, item) = 0;
            change.tookOff = true;
            return change;
        }
    }
    change.displaced = AvatarEdit::setOccupy(outfit, item.id);
    // setOccupy is given only the id, so the pattern is stored here.
    slotOf(outfit, item) = pattern;
    return change;
}

std::vector<int> takeOffAll(UserWearAvatar& outfit) {
    std::vector<int> removed;
    auto& ids = outfit.itemIds;
    // Going backwards keeps the indexes still to be visited valid after an erase, and gives the
    // order that the caller is promised.
    for (std::size_t i = ids.size(); i-- > 0;) {
        const AppAvatar& item = master(ids[i]);
        // An id that the master data lacks stays on, since it has no category whose slot could be
        // cleared.
        if (item.id < 0 || isBodyPart(item)) continue;
        removed.push_back(ids[i]);
        slotOf(outfit, item) = 0;
        ids.erase(ids.begin() + static_cast<long>(i));
    }
    return removed;
}

int senseOf(const UserWearAvatar& outfit) {
    int sense = 0;
    for (const int id : outfit.itemIds) sense += master(id).atr;
    for (const int id : outfit.seriesIds) sense += AppFunc::getGameData().getAvatarSeriesData(id).atr;
    return sense;
}

void copyItemsAndPatterns(UserWearAvatar& to, const UserWearAvatar& from) {
    to.itemIds = from.itemIds;
    to.patternIds = from.patternIds;
}

} // namespace grelo::OutfitEditing

#pragma once

#include <span>
#include <vector>

#include "game/data/master/avatar_records.h"
#include "game/data/records/holdings.h"
#include "game/data/records/outfit.h"

namespace grelo {

/// The rules by which the dress-up screen changes an outfit. They look items up in the master data and draw nothing.
namespace OutfitEditing {

/// Whether a player of that sex may wear or be offered the item.
bool suits(const AppAvatar& item, SexEnum sex);

/// Whether `now` holds what `entry` holds: the same number of items, each also in `entry`, and, with `patterns`, each
/// in the pattern of `entry`'s slot for its category. Order and the slots of unworn categories do not count.
bool isUnchanged(const UserWearAvatar& now, const UserWearAvatar& entry, bool patterns = true);

/// Leaves exactly one worn item of a body type: the one worn earliest, or else the first held one that suits the
/// player and is not worn.
void keepOneOfType(UserWearAvatar& outfit, AvatarTypeEnum type, std::span<const UserHaveAvatar> held, SexEnum sex);
/// The same for the face, eyes, nose, mouth and hair, in that order.
void keepOneOfEachBodyPart(UserWearAvatar& outfit, std::span<const UserHaveAvatar> held, SexEnum sex);

struct Change {
    bool tookOff = false;
    /// The items that the new one displaced, the last worn first.
    std::vector<int> displaced;
};

/// A tap on an item in `pattern`: takes it off when it is clothing worn in that pattern, else puts it on in that
/// pattern in place of what it displaces. Body parts are never taken off.
Change wearOrTakeOff(UserWearAvatar& outfit, const AppAvatar& item, int pattern);

/// Takes off all but the body parts, emptying their slots, and returns what came off, the last worn first.
std::vector<int> takeOffAll(UserWearAvatar& outfit);

/// The worn items' sense plus the bonuses of the completed series.
int senseOf(const UserWearAvatar& outfit);

/// The items and the patterns of `from`; the picture's hash and the series stay.
void copyItemsAndPatterns(UserWearAvatar& to, const UserWearAvatar& from);

} // namespace OutfitEditing
} // namespace grelo

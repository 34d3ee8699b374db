#pragma once

#include <string>
#include <vector>

#include "game/data/reply.h"

namespace grelo {

/// An item placed in a room.
struct UserPutInterior {
    int fieldId = 0; ///< The slot at which the item starts.
    int interiorId = -1;
    int ownerId = -1;
    std::string key; ///< The server's name for the placement, empty until it is saved.

    bool operator==(const UserPutInterior&) const = default;
};

/// Replaces the room with an "interior" block or a plain list of rows. A bad entry is a Fault and changes nothing,
/// since the player's own room is saved from what it reads.
void setPutInterior(std::vector<UserPutInterior>& room, const Json& block);
/// Replaces another user's room, which is only looked at, with an "interior" block. The items before a bad entry
/// stay and the fault is logged, so that one bad entry spoils no more than the rest of the room.
void setShownInterior(std::vector<UserPutInterior>& room, const Json& block);

} // namespace grelo

#pragma once

#include <cstdint>
#include <string>

#include "game/data/kinds.h"
#include "game/data/reply.h"

namespace grelo {

struct BaseUserHaveItem {
    std::int64_t sortUnixTimeCnt = 0; ///< Larger is newer, and 0 for a record made without a time.
};

/// Newest first: negative when `x` is the newer.
int CompareUpdateDttm(const BaseUserHaveItem& x, const BaseUserHaveItem& y);

struct UserHaveCrop : BaseUserHaveItem {
    int cropId = 0;
    int num = 0; ///< The count of the one stock that a screen is listing.
    int seedNum = 0;
    int rankBNum = 0;
    int rankANum = 0;
    int rankSNum = 0;
    std::string updateDttm;

    void describe(Fields& f);
    void afterRead(const Json& row);
};

struct UserHaveObject : BaseUserHaveItem {
    int objectId = 0;
    int num = 0;
    int lock_flg = 0; ///< 1 when the player has locked it.
    std::string updateDttm;

    void describe(Fields& f);
    void afterRead(const Json& row);
};

struct UserHaveAvatar : BaseUserHaveItem {
    int avatarId = 0;
    int num = 0;
    int lock_flg = 0;
    std::string useDttm;
    std::string updateDttm;
    std::string sortDttm; ///< The later of the last use and the last change.

    void describe(Fields& f);
    void afterRead(const Json& row);
};

/// A held support item.
struct UserItem : BaseUserHaveItem {
    int itemId = 0;
    int num = 0;
    std::string updateDttm;

    void describe(Fields& f);
    void afterRead(const Json& row);
};

struct UserGachaTicket : BaseUserHaveItem {
    int itemId = 0;
    int num = 0;
    std::string updateDttm;

    void describe(Fields& f);
    void afterRead(const Json& row);
};

struct UserHaveInterior : BaseUserHaveItem {
    int interiorId = 0;
    int num = 0;
    int lock_flg = 0;
    std::string updateDttm;

    void describe(Fields& f);
    void afterRead(const Json& row);
};

// Held items together with the master values by which pick lists sort them.

struct UserHaveObjectEx : UserHaveObject {
    Raritykind rarity = Raritykind::Normal;
    int harvestUp = 0;
};

struct UserHaveAvatarEx : UserHaveAvatar {
    Raritykind rarity = Raritykind::Normal;
};

struct UserHaveInteriorEx : UserHaveInterior {
    Raritykind rarity = Raritykind::Normal;
    int fieldId = 0; ///< The slot of an item that is placed in the room, or -1 for a held one.
};

} // namespace grelo

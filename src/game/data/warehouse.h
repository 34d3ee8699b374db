#pragma once

#include <array>
#include <vector>

#include "game/data/records/holdings.h"

namespace grelo {

/// What a user holds, as the last replies reported it, less what has been spent locally since.
///
/// A look-up never fails: a miss gives a record with count 0 and id -1 (0 for crops). The `setSub` functions take the
/// whole amount or nothing; they and the `setAdd` functions say whether they changed anything.
class Warehouse {
public:
    std::vector<UserHaveCrop> m_haveCrop;
    std::vector<UserHaveObject> m_haveObject;
    std::vector<UserHaveAvatar> m_haveAvatar;
    /// Holds placeholders until the first reply with support items.
    std::vector<UserItem> m_item;
    std::vector<UserGachaTicket> m_gachaticket;
    std::vector<UserHaveInterior> m_haveInterior;

    Warehouse();

    // Each replaces its list, in the reply's order or, with `sort`, newest first.
    void setHaveCrop(const Json& rows, bool sort = false);
    void setHaveObject(const Json& rows, bool sort = false);
    void setHaveAvatar(const Json& rows, bool sort = false);
    void setItem(const Json& rows, bool sort = false);
    void setGachaTicket(const Json& rows);
    void setHaveInterior(const Json& rows, bool sort = false);

    // The warehouse slots in use. Each rank of a crop takes one, and present tickets take none.
    int getHaveCropNum() const;
    int getHaveObjectNum() const;
    int getHaveAvatarNum() const;
    int getHaveItemNum() const;
    int getHaveTicketNum() const;
    int getHaveInteriorNum() const;

    const UserHaveCrop& getHaveCrop(int cropId) const;
    /// The stocks by CropRankEnum: seeds, B, A, S.
    std::array<int, 4> getCropNum(int cropId) const;
    bool checkCropSeedNum(int cropId) const { return getHaveCrop(cropId).seedNum > 0; }
    bool setSubCropSeed(int cropId, int subNum);

    const UserHaveObject& getHaveObject(int objectId) const;
    bool checkObjectNum(int objectId) const { return getHaveObject(objectId).num > 0; }
    bool setSubObject(int objectId, int subNum);
    bool setAddObject(int objectId, int addNum);
    /// The number of records, whatever their counts.
    int getObjectNum() const { return static_cast<int>(m_haveObject.size()); }
    /// Whether a placed decoration would fit back into a warehouse for `cap` kinds.
    bool checkRemoveObject(int objectId, int cap) const;

    const UserHaveAvatar& getHaveAvatar(int avatarId) const;

    const UserItem& getHaveItem(int itemId) const;
    bool checkItemNum(int itemId) const { return getHaveItem(itemId).num > 0; }
    bool setSubItem(int itemId, int subNum);

    const UserHaveInterior& getHaveInterior(int interiorId) const;
};

} // namespace grelo

#pragma once

#include <vector>

#include "game/core/settings_records.h"
#include "game/data/app_func.h"
#include "game/data/item_idx_list.h"
#include "game/data/records/farm.h"
#include "game/data/records/friend_status.h"
#include "game/data/records/items.h"
#include "game/data/records/marriage.h"
#include "game/data/records/outfit.h"
#include "game/data/shown_farm.h"
#include "game/data/user_status.h"
#include "game/data/warehouse.h"

namespace grelo {

struct AppAvatar;

/// A user's status and possessions as the server last reported them. The player's is `AppFunc::getUserData()`;
/// a screen that shows a friend's warehouse makes one of its own.
///
/// The readers of status blocks are in user_status.h, and the room operations in furnishing.h.
class AppUserData : public Warehouse, public ShownFarm {
public:
    UserStatus m_user;
    UserWearAvatar m_wearAvatar;
    UserHouse m_house;
    std::vector<UserPutInterior> m_putInterior;
    int m_interiorVersion = 0;
    std::vector<UserGift> m_gift;
    std::vector<UserSavedItem> m_savedItem;
    int m_algt = 0; ///< All-gacha tickets.
    FriendStatus m_friendStatus;
    FarmCouple m_farmCouple;
    FarmResort m_farmResort;
    DivorceInfo m_divorce;
    LoginData m_loginData;
    IdxList::ItemIdxList m_itemIdx;

    /// Merges the "user_param" block of a whole reply, if it has one.
    void setUserParam(const Json& reply);
    /// Reads the player's friend status, and the marriage and divorce that it tells of into the player's status.
    void setFriendStatus(const Json& block);
    /// Reads the "user" block of a farm reply into `user`, and its divorce bonus into the store.
    void setFarmUser(UserStatus& user, const Json& block);
    /// Takes the room and its version from an "interior" block. A bad entry is a Fault and changes nothing.
    void setPutInterior(const Json& block);
    void setGift(const Json& rows);
    void setSavedItem(const Json& rows);

    /// What an action with the base cost `subAp` costs now, at least 1. `percent` is the running event's rate.
    int getApCost(int subAp, WeatherEnum weather, int percent) const;
    bool checkApAction(int subAp, WeatherEnum weather, int percent) const;
    /// Charges the action, if the player can afford it, until the next reply sets the AP again.
    bool setSubAP(int subAp, WeatherEnum weather, int percent);
    /// A cost after the shown farm's cost-down event.
    int checkEventCostDown(int cost) const;
    static int getActExp(int amount, int percent);

    /// True while one more cell may be plowed.
    bool checkFarmFieldOver() const { return getFarmFieldNum() < m_user.farmMax; }
    bool checkSeedActionNeedStr(int cropId) const;
    bool checkObjectActionNeedInte(int objectId) const;
};

/// The master record of the first worn item of a category, or null.
const AppAvatar* getCategoryWearAvaterData(const UserWearAvatar& wear, AvatarCategoryEnum category);

} // namespace grelo

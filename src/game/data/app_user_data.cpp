/*
 * Copies blocks of server replies into the user store and works out what actions cost in AP. A
 * cost passes through snow, the event percentage and the cost-down in that order, and the
 * affordability check and the charge share that one calculation. Reading a farm reply depends on
 * the selected farm type, which must be set first.
 */
#include "game/data/app_user_data.h"

#include <algorithm>

#include "game/core/dates.h"
#include "game/core/tunables.h"
#include "game/data/app_game_data.h"
#include "game/data/reading.h"

namespace grelo {
namespace {

constexpr int fullPercent = 100;
constexpr int fullCostDownRate = 1000;

/// The factor comes from the server, so the product is kept within what an int holds.
int snowCost(int cost) {
    constexpr float limit = 1e9F;
    return static_cast<int>(
        std::clamp(static_cast<float>(cost) * AppDefine::tunables().FARM_SNOW_ADD_AP, -limit, limit));
}

} // namespace

void AppUserData::setUserParam(const Json& reply) {
    if (const Json block = reply["user_param"]) setPrivateUserParam(m_user, block);
}

void AppUserData::setFriendStatus(const Json& block) {
    // The qualifier picks the free function, which this member of the same name would otherwise
    // hide.
    grelo::setFriendStatus(m_friendStatus, block);
    m_user.coupleIdx = m_friendStatus.couple_idx;
    m_user.divorceDttm = m_friendStatus.divorce_dttm;
    m_user.divorceUserId = m_friendStatus.divorce_user_id;
    m_user.divorceNum = m_friendStatus.divorce_num;
}

void AppUserData::setFarmUser(UserStatus& user, const Json& block) {
    setFarmUserStatus(user, block);
    m_divorceBonusExpiry = block["divorce_bonus"].asText("");
    const bool ownFarm = AppFunc::getGameData().m_selectFarmType == FarmType::Single;
    // On a farm of another type the player's own expiry is emptied, not kept from an earlier
    // reply.
    m_MYdivorceBonusExpiry = ownFarm ? m_divorceBonusExpiry : "";
}

void AppUserData::setPutInterior(const Json& block) {
    // A bare array carries no version, so the known one stays. The version is stored only after
    // the room has been read, so a Fault there leaves the old one in place.
    const int version = block.isArray() ? m_interiorVersion : block["version"].asInt(0);
    grelo::setPutInterior(m_putInterior, block);
    m_interiorVersion = version;
}

void AppUserData::setGift(const Json& rows) {
    replaceJson(rows, m_gift);
}

void AppUserData::setSavedItem(const Json& rows) {
    replaceJson(rows, m_savedItem);
}

int AppUserData::getApCost(int subAp, WeatherEnum weather, int percent) const {
    const int base = weather == WeatherEnum::Snow ? snowCost(subAp) : subAp;
    // With a base of 10, a snow factor of 1.5, 50 percent and a cost-down rate of 200, the steps
    // give 15, 7 and 6. The floor of 1 applies last, so no reduction makes an action free.
    return std::max(checkEventCostDown(getActExp(base, percent)), 1);
}

bool AppUserData::checkApAction(int subAp, WeatherEnum weather, int percent) const {
    return m_user.ap >= getApCost(subAp, weather, percent);
}

bool AppUserData::setSubAP(int subAp, WeatherEnum weather, int percent) {
    if (!checkApAction(subAp, weather, percent)) return false;
    m_user.ap -= getApCost(subAp, weather, percent);
    return true;
}

int AppUserData::checkEventCostDown(int cost) const {
    const bool running = !m_eventCostDownExpiry.empty() &&
                         CommonFunc::getServerRequestTime() < CommonFunc::setDateTime(m_eventCostDownExpiry);
    // The division truncates the discount, so small costs may not drop: 3 at a rate of 300 loses
    // 900 / 1000 = 0.
    return running ? cost - cost * m_eventCostDownRate / fullCostDownRate : cost;
}

int AppUserData::getActExp(int amount, int percent) {
    return percent == fullPercent ? amount : amount * percent / fullPercent;
}

bool AppUserData::checkSeedActionNeedStr(int cropId) const {
    return m_user.str >= AppFunc::getGameData().getCropData(cropId).needStr;
}

bool AppUserData::checkObjectActionNeedInte(int objectId) const {
    return m_user.inte >= AppFunc::getGameData().getObjectData(objectId).needInte;
}

const AppAvatar* getCategoryWearAvaterData(const UserWearAvatar& wear, AvatarCategoryEnum category) {
    for (const int id : wear.itemIds) {
        const AppAvatar& item = AppFunc::getGameData().getAvatarData(id);
        if (item.category == category) return &item;
    }
    return nullptr;
}

} // namespace grelo

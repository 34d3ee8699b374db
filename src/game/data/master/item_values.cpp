/*
 * Works out what items mean to the player: how many are held, what one sells for, whether the shop
 * offers it and how much AP it restores. Prices start from the value in the item's summary; only
 * ranked crops go on through a rank rate and a running sale event. The functions keep no state of
 * their own and read the user and master data afresh on each call.
 */
#include "game/data/master/item_values.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/base/fault.h"
#include "game/core/define_player.h"
#include "game/core/tunables.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/master/item_summary.h"

namespace grelo::CommonFunc {
namespace {

constexpr int wholePercent = 100;

/// Rates come from the server, so the product may be anything.
int truncated(float value) {
    // The limit is a double because a float cannot hold the largest int: it would round up to
    // 2^31, which the cast could not take.
    constexpr double limit = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp<double>(value, -limit, limit));
}

// Value 5 at a rate of 1.5 is cut from 7.5 to 7 before the event applies, so 150 percent gives 10,
// not 11. The rates must stand in the order of CropRankEnum, whose value is the index.
std::int64_t cropSaleValue(int cropId, int value, CropRankEnum rank) {
    const AppDefine::Tunables& tunables = AppDefine::tunables();
    const std::array rates{tunables.CROP_RANK_SEED, tunables.CROP_RANK_B, tunables.CROP_RANK_A, tunables.CROP_RANK_S};
    const std::int64_t base = truncated(at(rates, static_cast<int>(rank)) * static_cast<float>(value));

    const RunningEvents& events = AppFunc::getGameData();
    const int saleId = events.getEventInfo(EventKind::CropSale).id;
    const int percent = saleId >= 0 ? events.getEventCropInfoParam0(saleId, cropId, wholePercent) : wholePercent;
    // `base` has 64 bits, so the product does not overflow before the division.
    return base * percent / wholePercent;
}

} // namespace

int getHaveItemNum(ItemKind kind, int id) {
    const Warehouse& warehouse = AppFunc::getUserData();
    // Ranked crops must be handled before the switch, which has no case for them.
    if (const auto rank = cropRankOf(kind)) return warehouse.getCropNum(id)[static_cast<std::size_t>(*rank)];
    switch (kind) {
    case ItemKind::Object: return warehouse.getHaveObject(id).num;
    case ItemKind::Avatar: return warehouse.getHaveAvatar(id).num;
    case ItemKind::Item: return warehouse.getHaveItem(id).num;
    case ItemKind::Interior: return warehouse.getHaveInterior(id).num;
    default: return 0;
    }
}

std::int64_t getItemSaleVale(ItemKind kind, int id) {
    const auto item = summarizeItem(kind, id);
    if (!item) return -1;
    const auto rank = cropRankOf(kind);
    // A price that comes to 0 is raised to 1, so a negative result can only mean that there is no
    // summary.
    return std::max<std::int64_t>(rank ? cropSaleValue(id, item->value, *rank) : item->value, 1);
}

bool checkSaleItem(ItemKind kind, int id) {
    const auto item = summarizeItem(kind, id);
    return item && item->unsalable != 1;
}

bool checkShopUserNeedSkill(int id, ItemKind kind) {
    const UserStatus& user = AppFunc::getUserData().m_user;
    const MasterLists& master = AppFunc::getGameData();
    switch (kind) {
    case ItemKind::Object:
        // The constant widens the view: with 5, a need of 20 is met from 15 on.
        return user.inte + AppDefine::SHOP_ITEM_VIEW_OBJECT_SKILL_ACTIVE >= master.getObjectData(id).needInte;
    case ItemKind::Crop:
        return user.str + AppDefine::SHOP_ITEM_VIEW_CROP_SKILL_ACTIVE >= master.getCropData(id).needStr;
    default: return true;
    }
}

int getItemRecoverNum(const AppItem& item, int itemNum, int apMax) {
    if (item.category != ItemCategoryEnum::ApRecover) return 0;
    // Multiplying first keeps the rounding to one step: 3 items of 25 percent with 50 AP give 37,
    // not 3 times 12. The float version gives 37.5.
    return item.parcentage != 0 ? itemNum * apMax * item.effect / wholePercent : itemNum * item.effect;
}

float getItemRecoverFloatNum(const AppItem& item, int itemNum, int apMax) {
    if (item.category != ItemCategoryEnum::ApRecover) return 0;
    const int amount = itemNum * item.effect;
    return item.parcentage != 0 ? static_cast<float>(amount * apMax) / wholePercent : static_cast<float>(amount);
}

int getItemRecoverUseMaxNum(int apMax, int apNow, float recoverHp) {
    const int missing = apMax - apNow;
    // Written as a negation, the test also turns away NaN, besides the zero that would divide.
    if (missing < 1 || !(recoverHp > 0)) return 0;
    const int count = truncated(static_cast<float>(missing) / recoverHp);
    // Missing 50 with 20 each: 2 items give 40, so a third is added. With 12.5 each, 4 fit
    // exactly.
    return truncated(static_cast<float>(count) * recoverHp) < missing ? count + 1 : count;
}

} // namespace grelo::CommonFunc

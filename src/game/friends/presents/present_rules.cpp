#include "game/friends/presents/present_rules.h"

#include <algorithm>

#include "game/core/dates.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"

namespace grelo {

bool presentIntervalRuns(std::string_view lastPresentDttm, int intervalSeconds, DateTime now) {
    return CommonFunc::setDateTime(lastPresentDttm).addSeconds(intervalSeconds) > now;
}

int presentMinutesLeft(std::string_view lastPresentDttm, int intervalSeconds, DateTime now) {
    if (!presentIntervalRuns(lastPresentDttm, intervalSeconds, now)) return -1;
    const std::int64_t seconds =
        (CommonFunc::setDateTime(lastPresentDttm).addSeconds(intervalSeconds) - now).totalSeconds;
    return static_cast<int>(std::min<std::int64_t>(60, (seconds + 59) / 60));
}

bool setKindCropSpecial(const AppUserData& user) {
    const AppGameData& game = AppFunc::getGameData();
    for (const UserHaveCrop& held : user.m_haveCrop) {
        const AppCrop& crop = game.getCropData(held.cropId);
        if (crop.category != CropCategoryEnum::Special || crop.ungivable == 1) continue;
        if (held.rankBNum > 0 || held.rankANum > 0 || held.rankSNum > 0) return true;
    }
    return false;
}

IdxList::Sort nextPresentSort(IdxList::Sort sort, ItemKind kind) {
    using IdxList::Sort;
    switch (sort) {
    case Sort::UpdateTimeDesc: return kind == ItemKind::Object ? Sort::HarvestUpDesc : Sort::RareDesc;
    case Sort::RareDesc: return Sort::RareAsc;
    case Sort::RareAsc:
    case Sort::HarvestUpDesc: return Sort::ItemNum;
    case Sort::ItemNum: return Sort::UpdateTimeDesc;
    default: return sort;
    }
}

std::int64_t presentFriendshipGain(std::int64_t raw, std::int64_t eventPercent) {
    const std::int64_t scaled = raw * eventPercent;
    return scaled <= 199 ? 1 : scaled / 100;
}

} // namespace grelo

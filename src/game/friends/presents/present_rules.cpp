/*
 * Answers the small questions behind the present screens: does the interval still run, which sort
 * comes next, what friendship to show. The functions keep no state of their own. The caller passes
 * in the clock, while crop data and rank weights come from the game data and the tunables.
 */
#include "game/friends/presents/present_rules.h"

#include <algorithm>

#include "game/core/dates.h"
#include "game/core/define_names.h"
#include "game/core/tunables.h"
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
    // Adding 59 before the division rounds up: 61 seconds left give 120 / 60 = 2 minutes. A longer
    // interval still shows 60.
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
    // Decorations go round in three presses (time, harvest, count), other kinds in four, as rarity
    // runs down and then up. A sort outside the round stays as it is.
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
    // Whole points, fraction dropped: raw 3 at 150 percent is 450 and gives 4. The first branch
    // also lifts zero and negative products to 1.
    return scaled <= 199 ? 1 : scaled / 100;
}

float rankRate(CropRankEnum rank) {
    const auto& c = AppDefine::tunables();
    switch (rank) {
    case CropRankEnum::Seed: return c.CROP_RANK_SEED;
    case CropRankEnum::B: return c.CROP_RANK_B;
    case CropRankEnum::A: return c.CROP_RANK_A;
    default: return c.CROP_RANK_S;
    }
}

std::string rankSuffix(CropRankEnum rank) {
    switch (rank) {
    case CropRankEnum::Seed: return AppDefine::CROP_RANK_SEED_UNIT();
    case CropRankEnum::B: return "B";
    case CropRankEnum::A: return "A";
    default: return "S";
    }
}

} // namespace grelo

/*
 * Works out how a crop looks some seconds after it was fetched: its stage, its moisture and one
 * status mark. Elapsed time counts from the fetch, not from the previous call, so growth and
 * falling water are worked out afresh from the record's stored values. The record itself changes
 * for events such as worms, birds, full growth and rain. fetchedLook reads the record without
 * changing it.
 */
#include "game/farm/cells/farm_crop_action.h"

#include <algorithm>
#include <cmath>

#include "game/core/define_farm.h"
#include "game/core/tunables.h"
#include "game/data/records/farm_cells.h"

namespace grelo {
namespace {

float ratioAfter(const UserPutCrop& crop, int seconds) {
    return crop.maxGrowth > 0 ? (crop.growth + static_cast<float>(seconds)) / crop.maxGrowth : 1;
}

/// Bounded, because a wild number from the server would not fit an int.
int wholeSeconds(float seconds) {
    constexpr float limit = 1e9f;
    // std::clamp would pass NaN on, and converting NaN to int is undefined, so it becomes 0.
    // Fractions are cut off: 12.9 gives 12.
    return std::isnan(seconds) ? 0 : static_cast<int>(std::clamp(seconds, -limit, limit));
}

float moistureOf(float water) {
    return std::max(water, 0.0f) / static_cast<float>(std::max(AppDefine::tunables().FIELD_WATER_MAX, 1));
}

/// Gives the seconds of water left.
float calcCropWaterDry(UserPutCrop& crop, const FarmTime& time) {
    if (time.weather != WeatherEnum::Rain && time.weather != WeatherEnum::Typhoon) {
        // The record keeps its old water, because elapsedUnixTime starts at the fetch: storing 70
        // after 30 of 100 seconds would take those 30 off again on the next call.
        return crop.water - static_cast<float>(time.elapsedUnixTime);
    }
    return crop.water = static_cast<float>(AppDefine::tunables().FILED_WATER_RECOVERY);
}

/// The marks of a crop that is still growing undisturbed.
std::string_view careIcon(const UserPutCrop& crop, const FarmViewer& viewer, bool guarded, bool dry) {
    if (crop.careTime > 0) return guarded && viewer.isOwner ? "guard_icon" : "";
    if (crop.fixRank != CropRankEnum::Seed) return viewer.isOwner ? "manure1_icon" : "";
    return dry && viewer.cares() ? "dry_icon" : "";
}

std::string_view fetchedIcon(const UserPutCrop& crop, const FarmViewer& viewer) {
    const bool home = viewer.kind == FarmType::Single || viewer.kind == FarmType::Couple;
    const bool owns = home && viewer.isOwner;
    const bool cares = home ? viewer.kind == FarmType::Single || viewer.isOwner : viewer.isFriendOrSpouse;
    const auto shown = [](bool allowed, std::string_view icon) { return allowed ? icon : ""; };

    // The first state that holds decides, even if its mark is hidden: a visitor who may not see
    // the bird mark gets no insect mark either.
    if (crop.birdStatus == BirdStateEnum::Existing) return shown(viewer.isOwner, "bird_icon");
    if (crop.warmFlag) return shown(cares, "insect_icon");
    if (ratioAfter(crop, 0) >= 1) return shown(owns, "harvest_icon");
    if (crop.careTime > 0) return shown(owns, "guard_icon");
    if (crop.fixRank != CropRankEnum::Seed) return shown(owns, "manure1_icon");
    return shown(cares && crop.water <= 0, "dry_icon");
}

} // namespace

int growthStage(float ratio) {
    if (ratio < AppDefine::CROP_GROWTH_FIRST) return 0;
    if (ratio < AppDefine::CROP_GROWTH_SECOND) return 1;
    return ratio < AppDefine::CROP_GROWTH_THIRD ? 2 : 3;
}

FarmCropAction::Look FarmCropAction::fetchedLook(const UserPutCrop& crop, const FarmViewer& viewer) {
    return {growthStage(ratioAfter(crop, 0)), moistureOf(crop.water), fetchedIcon(crop, viewer)};
}

FarmCropAction::Look FarmCropAction::calcCropUpdate(UserPutCrop& crop, const FarmTime& time, const FarmViewer& viewer) {
    // Uses the farm's whole time, before calcCropGrow can cut it short at the worms, so birds may
    // come to a crop whose shown growth has stopped.
    const bool dueRipe = ratioAfter(crop, time.elapsedUnixTime) >= 1;
    if (dueRipe && crop.birdStatus != BirdStateEnum::None) {
        const bool unguarded = time.elapsedUnixTime >= wholeSeconds(time.scarecrowTime);
        crop.birdStatus = unguarded ? BirdStateEnum::Existing : BirdStateEnum::Yet;
    }
    const float ratio = calcCropGrow(crop, time);
    calcCropGuard(crop, time);
    const float water = calcCropWaterDry(crop, time);

    const bool birds = crop.birdStatus == BirdStateEnum::Existing;
    Look look{growthStage(ratio), moistureOf(water), ""};
    if (birds && dueRipe && viewer.isOwner) {
        look.icon = "bird_icon";
    } else if (crop.warmFlag) {
        if (viewer.cares()) look.icon = "insect_icon";
    } else if (!birds && ratio >= 1) {
        if (viewer.isOwner) look.icon = "harvest_icon";
    } else if (!birds) {
        look.icon = careIcon(crop, viewer, guardFlag, water <= 0);
    }
    return look;
}

float FarmCropAction::calcCropGrow(UserPutCrop& crop, const FarmTime& time) {
    elapsedTime = time.elapsedUnixTime;
    if (!crop.warmBreed.empty()) {
        const float breeding = crop.warmBreed.front();
        if (guardFlag) {
            crop.warmFlag = false;
        } else if (breeding <= crop.growth + static_cast<float>(elapsedTime)) {
            // Growth stops where the worms came: with growth 100, breeding at 130 and 50 seconds
            // gone, elapsedTime becomes 30, and at 80 seconds it is 30 again.
            elapsedTime = wholeSeconds(breeding - crop.growth);
            crop.warmFlag = true;
        }
    }
    const float ratio = ratioAfter(crop, elapsedTime);
    if (ratio > 1) crop.growth = crop.maxGrowth;
    return ratio;
}

void FarmCropAction::calcCropGuard(UserPutCrop& crop, const FarmTime& time) {
    const auto elapsed = static_cast<float>(time.elapsedUnixTime);
    // careTime also counts from the fetch: a guard of 60 seconds works at 59 and has ended at 60.
    // A worm time reached under guard is dropped, at most one for each call.
    guardFlag = crop.careTime > elapsed;
    if (guardFlag && !crop.warmBreed.empty() && crop.warmBreed.front() <= crop.growth + elapsed) {
        crop.warmBreed.erase(crop.warmBreed.begin());
    }
}

} // namespace grelo

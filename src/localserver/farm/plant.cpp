/*
 * Carries one plant through time and turns it into the row the client reads. Both sow and regrow
 * roll its pests; advance then moves growth, water, worms and birds forward together, while hasten
 * only jumps growth ahead. In advance, growth halts at ripeAt, or at wormsAt if worms are due.
 */
#include "localserver/farm/plant.h"

namespace grelo::server {
namespace {

enum BirdStatus { kNoBirds, kBirdsComing, kBirdsSitting };

/// Pests leave the quick crops of a newcomer's first sitting alone.
constexpr int kShortestWormyCrop = 5 * kMinute;
constexpr int kShortestBirdCrop = kHour;
constexpr int kWormChance = 25;
constexpr int kBirdChance = 10;
constexpr int kBirdStay = 10 * kMinute;
constexpr int kBirdDamage = 1;
constexpr int kRegrowthPercent = 60;

// A failed roll writes nothing, so the plant must come with no worms or birds set. On a new crop
// with 3600 seconds to grow, worms come at 900 plus a roll bounded by 1800.
void rollPests(Call& call, Plant& plant) {
    const int remaining = plant.ripeAt - plant.growth;
    if (plant.ripeAt >= kShortestWormyCrop && call.dice.chance(kWormChance)) {
        plant.wormsAt = plant.growth + remaining / 4 + call.dice.below(remaining / 2);
    }
    if (plant.ripeAt >= kShortestBirdCrop && call.dice.chance(kBirdChance)) plant.birdStay = kBirdStay;
}

} // namespace

void Plant::advance(int seconds, int rainWater, int scarecrow) {
    const int guarded = std::min(guard, seconds);
    // Worms due while the guard holds are cancelled for good. With growth 100 and guard 50, worms
    // at 149 go, but those at 150 stay.
    if (guard > 0 && wormsAt <= growth + std::min(guard - 1, seconds)) wormsAt = kNoWorms;
    guard -= guarded;

    const int grown = std::clamp((wormsAt == kNoWorms ? ripeAt : wormsAt) - growth, 0, seconds);
    growth += grown;
    if (rainWater > 0) {
        water = rainWater;
    } else {
        // Only growing time counts as thirst, yet water drains through idle time too: 600 grown on
        // 200 of water adds 400.
        thirst += std::max(grown - water, 0);
        water = std::max(water - seconds, 0);
    }

    // Birds get the time left once the crop is ripe and the scarecrow down: of 1000 seconds with
    // 300 grown and a scarecrow for 500, 500 remain.
    const int exposed = seconds - std::max(grown, scarecrow);
    if (isRipe() && birdStay > 0 && exposed > 0) {
        birdStay = std::max(birdStay - exposed, 0);
        damage = kBirdDamage;
    }
}

void Plant::hasten(int seconds) {
    const bool hadWorms = hasWorms();
    // Worms hold a crop short of ripeness; those that were yet to come have missed their moment.
    growth = std::min(growth + seconds, hadWorms ? ripeAt - 1 : ripeAt);
    if (hadWorms) {
        wormsAt = growth;
    } else if (hasWorms()) {
        wormsAt = kNoWorms;
    }
}

Plant sow(Call& call, int cropId) {
    const Json& crop = call.content.find("crop", cropId);
    if (crop.is_null()) refuseMalformed("crop");
    Plant plant{.cropId = cropId, .ripeAt = crop.at("growth_max"), .repeatsLeft = crop.value("repeat", 0)};
    rollPests(call, plant);
    return plant;
}

void regrow(Call& call, Plant& plant) {
    // Fields not named here return to their defaults: thirst, worms, birds, damage and fixed rank
    // go, water and guard stay.
    plant = {.cropId = plant.cropId,
             .growth = plant.ripeAt * kRegrowthPercent / 100,
             .ripeAt = plant.ripeAt,
             .water = plant.water,
             .guard = plant.guard,
             .repeatsLeft = plant.repeatsLeft - 1};
    rollPests(call, plant);
}

Json plantRow(int cellId, const Plant& plant, bool scarecrowStands) {
    const BirdStatus birds = plant.isRipe() && !scarecrowStands ? kBirdsSitting : kBirdsComing;
    Json row;
    row["field_id"] = cellId;
    row["crop_id"] = plant.cropId;
    row["growth"] = plant.growth;
    row["growth_max"] = plant.ripeAt;
    row["water"] = plant.water;
    row["dry_time"] = plant.thirst;
    // Crops here never wither: a thirsty one only ripens to a lower rank.
    row["wither_flag"] = false;
    row["worm_flag"] = plant.hasWorms();
    row["worm_breed"] = plant.wormsAt == Plant::kNoWorms ? Json::array() : Json::array({plant.wormsAt});
    row["repeat_rem"] = plant.repeatsLeft;
    row["bird_status"] = plant.birdStay > 0 ? birds : kNoBirds;
    row["care_time"] = plant.guard;
    row["rank"] = plant.fixedRank;
    return row;
}

} // namespace grelo::server

/*
 * Carries out the client's commands for tending cells: plowing, sowing, clearing, watering, pest
 * control and items. Each command gets a Visit, then checks and changes its cells in memory, so a
 * refusal at one cell leaves the stored farm untouched by the cells before it. Owners may use
 * every command; friends only watering and pest control, through careplace. Plowing, sowing and
 * care charge AP before finishWork saves the farm and grants experience, while clearing and items
 * save directly.
 */
#include "localserver/core/registry.h"
#include "localserver/farm/growth.h"
#include "localserver/farm/visit.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

/// Codes that several of the commands share; the others stand in their functions.
enum { kNotAFriend = 1, kOutsideFarm = 4, kNoCrop = 6, kCropInTheWay = 7 };

/// A crop's "couple_only".
enum Habitat { kAnyFarm, kCoupleFarmOnly, kNotOnCoupleFarm, kResortOnly };

constexpr int kExpPerCell = 1;
constexpr int kExpPerPest = 2;
constexpr int kMarriageExpPerHelp = 2;
constexpr int kFriendshipPerHelp = 3;

int countOf(const std::vector<Cell*>& cells) {
    return static_cast<int>(cells.size());
}

// A cell outside the farm and a bare one are refused with the same code here.
std::vector<Cell*> plantedCells(Call& call, Farm& farm, int codeIfBare) {
    const auto cells = chosenCells(call, farm, codeIfBare);
    for (const Cell* cell : cells) require(cell->plant.has_value(), codeIfBare);
    return cells;
}

void plow(Call& call) {
    enum { kTooManyFields = 1, kAlreadyPlowed = 6, kDecorationInTheWay = 8 };
    Visit visit = ownWorkplace(call);
    const auto cells = chosenCells(call, visit.farm, kOutsideFarm);
    const Placer placer(call, visit.farm);
    for (Cell* cell : cells) {
        require(!cell->plant, kCropInTheWay);
        require(!cell->plowed, kAlreadyPlowed);
        require(!placer.covers(cell->id), kDecorationInTheWay);
        cell->plowed = true;
    }
    const int fieldMax = visit.couple ? coupleFieldMax(call, *visit.couple) : loadUser(call, call.user).fieldMax;
    // Counted after the loop, so the new fields are included: 10 plowed plus 3 against a maximum
    // of 12 is refused, with none of the 3 saved.
    require(visit.farm.plowedCount() <= fieldMax, kTooManyFields);
    chargeAp(call, "FARM_COST_PLOW", cells.size());
    finishWork(call, visit, countOf(cells) * kExpPerCell);
    announce(call, Deed::Kind::Plow, countOf(cells));
}

// Costs no AP and grants no experience. The crop must be gone first, which together with the check
// in seed keeps plants on plowed cells only.
void restoreField(Call& call) {
    enum { kAlreadyFlat = 6 };
    Visit visit = ownWorkplace(call);
    for (Cell* cell : chosenCells(call, visit.farm, kOutsideFarm)) {
        require(cell->plowed, kAlreadyFlat);
        require(!cell->plant, kCropInTheWay);
        cell->plowed = false;
    }
    saveFarm(call, visit.farm);
}

void seed(Call& call) {
    enum { kTooWeak = 1, kSeedsShort = 2, kNotPlowed = 6, kUnknownCrop = 8, kNeedsCoupleFarm = 9, kWrongFarm = 12 };
    Visit visit = ownWorkplace(call);
    const auto cells = chosenCells(call, visit.farm, kOutsideFarm);
    const int cropId = call.form.integer("crop");
    const Json& crop = call.content.find("crop", cropId);
    require(!crop.is_null(), kUnknownCrop);
    require(loadUser(call, call.user).strength >= crop.at("need_str").get<int>(), kTooWeak);
    const Habitat habitat = crop.at("couple_only");
    require(habitat != kCoupleFarmOnly || visit.couple, kNeedsCoupleFarm);
    require(habitat != kNotOnCoupleFarm || !visit.couple, kWrongFarm);
    require(habitat != kResortOnly || visit.farm.kind == FarmKind::Resort, kWrongFarm);
    for (Cell* cell : cells) {
        require(cell->plowed, kNotPlowed);
        require(!cell->plant, kCropInTheWay);
        // Each cell rolls its own pests. The plants exist only in memory until finishWork, so
        // running out of seeds or AP below leaves no crop behind.
        cell->plant = sow(call, cropId);
    }
    require(take(call, call.user, {ItemKind::Crop, cropId, countOf(cells)}), kSeedsShort);
    chargeAp(call, "FARM_COST_SEED", cells.size());
    finishWork(call, visit, countOf(cells) * kExpPerCell);
    announce(call, Deed::Kind::Sow, countOf(cells), cropId);
}

void removeCrop(Call& call) {
    enum { kRipe = 7 };
    Visit visit = ownWorkplace(call);
    for (Cell* cell : plantedCells(call, visit.farm, kNoCrop)) {
        require(!cell->plant->isRipe(), kRipe);
        // The cell stays plowed, so it can be sown again at once. A crop halted by worms is short
        // of ripeness and may be removed too.
        cell->plant.reset();
    }
    saveFarm(call, visit.farm);
}

/// Friends may water, rid worms and drive birds away on each other's farms, but not on a couple's.
Visit careplace(Call& call) {
    Visit visit = workplace(call);
    // The couple test matters only for outsiders: owners pass on isOwn, while a friend of one
    // partner is still refused.
    require(visit.isOwn || (!visit.couple && areFriends(call, call.user, visit.host)), kNotAFriend);
    return visit;
}

// Adds the helper's rewards on top of what finishWork grants: 3 cells give 6 marriage experience
// and 9 friendship. Work on one's own farm earns neither.
void thankHelper(Call& call, const Visit& visit, int cells) {
    if (visit.isOwn) return;
    call.reply["kexp"] = cells * kMarriageExpPerHelp;
    call.reply["friendship"] = cells * kFriendshipPerHelp;
    befriend(call, call.user, visit.host, cells * kFriendshipPerHelp);
    if (Json levelUp = gainMarriageExp(call, call.user, cells * kMarriageExpPerHelp); !levelUp.is_null()) {
        call.reply["klevelup"] = std::move(levelUp);
    }
    announce(call, Deed::Kind::HelpFriend, cells, visit.host);
}

void water(Call& call) {
    Visit visit = careplace(call);
    const auto cells = plantedCells(call, visit.farm, kNoCrop);
    for (Cell* cell : cells) {
        // Watering adds up to a cap and leaves `thirst` alone: dry growth already counted is not
        // undone.
        cell->plant->water = std::min(cell->plant->water + call.content.constant("FARM_WATER_ADD_WATER"),
                                      call.content.constant("FARM_MAX_WATER"));
    }
    chargeAp(call, "FARM_COST_WATER", cells.size());
    finishWork(call, visit, countOf(cells) * kExpPerCell);
    thankHelper(call, visit, countOf(cells));
    announce(call, Deed::Kind::Water, countOf(cells));
}

void ridWorms(Call& call) {
    enum { kNoWorms = 7 };
    Visit visit = careplace(call);
    const auto cells = plantedCells(call, visit.farm, kNoCrop);
    for (Cell* cell : cells) {
        require(cell->plant->hasWorms(), kNoWorms);
        cell->plant->wormsAt = Plant::kNoWorms;
    }
    chargeAp(call, "FARM_COST_RID_WARM", cells.size());
    finishWork(call, visit, countOf(cells) * kExpPerPest);
    thankHelper(call, visit, countOf(cells));
    announce(call, Deed::Kind::RidWorms, countOf(cells));
}

void repelBirds(Call& call) {
    enum { kNoBirds = 7 };
    Visit visit = careplace(call);
    const auto cells = plantedCells(call, visit.farm, kNoCrop);
    for (Cell* cell : cells) {
        Plant& plant = *cell->plant;
        // Birds that are still to come can't be driven off in advance, and under a standing
        // scarecrow there are none to drive off.
        require(plant.isRipe() && plant.birdStay > 0 && visit.farm.scarecrowUntil <= call.now, kNoBirds);
        // Ends the stay but keeps the damage, which the reply reports.
        plant.birdStay = 0;
        call.reply["result"].push_back({{"crop_id", plant.cropId}, {"damage", plant.damage}});
    }
    chargeAp(call, "FARM_COST_REPEL_BIRD", cells.size());
    finishWork(call, visit, countOf(cells) * kExpPerPest);
}

enum ItemCode { kNotForCrops = 1, kItemsShort = 2, kNothingToTreat = 4, kAlreadyRipe = 5, kRankAlreadyHigher = 6 };

void applyItem(Call& call, const Json& item, Farm& farm, Plant& plant) {
    require(!plant.isRipe(), kAlreadyRipe);
    const int effect = item.at("eff_qty");
    switch (item.at("type").get<SupportType>()) {
    case SupportType::Fertilizer:
        // A percentage of 0 means `effect` is in seconds; otherwise it is a share of the full
        // growth: 25 on a crop of 7200 adds 1800.
        plant.hasten(item.at("percentage") == 0 ? effect : plant.ripeAt * effect / 100);
        break;
    case SupportType::Guard: plant.guard += effect; break;
    // The scarecrow belongs to the farm, so each chosen cell lengthens its time: two cells at 3600
    // add 7200. An expired one counts from now.
    case SupportType::Scarecrow: farm.scarecrowUntil = std::max(farm.scarecrowUntil, call.now) + effect; break;
    // Worms set at the present growth are there at once and halt the crop.
    case SupportType::GrowWorm: plant.wormsAt = plant.growth; break;
    case SupportType::FixRank:
        require(plant.fixedRank < Rank(effect), kRankAlreadyHigher);
        plant.fixedRank = Rank(effect);
        break;
    default: throw Refusal{kNotForCrops};
    }
}

void useItem(Call& call) {
    Visit visit = ownWorkplace(call);
    const auto cells = plantedCells(call, visit.farm, kNothingToTreat);
    const int itemId = call.form.integer("item");
    const Json& item = call.content.find("support_item", itemId);
    require(!item.is_null(), kNotForCrops);
    for (Cell* cell : cells) applyItem(call, item, visit.farm, *cell->plant);
    require(take(call, call.user, {ItemKind::Support, itemId, countOf(cells)}), kItemsShort);
    saveFarm(call, visit.farm);
    announce(call, Deed::Kind::UseItem, countOf(cells), itemId);
}

} // namespace

// The handlers have internal linkage, so they are reached from outside only through these names.
void addFarmWorkModule(Registry& registry) {
    registry.command("farm.plow_field", plow);
    registry.command("farm.restore_field", restoreField);
    registry.command("farm.seed", seed);
    registry.command("farm.remove_crop", removeCrop);
    registry.command("farm.water", water);
    registry.command("farm.rid_worm", ridWorms);
    registry.command("farm.repel_bird", repelBirds);
    registry.command("farm.use_item", useItem);
}

} // namespace grelo::server

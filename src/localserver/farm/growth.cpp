/*
 * Raises farm levels and hands out the farm points that pay for them. A user's level-up reaches
 * growWithOwner as a deed, and a couple's experience comes in through gainCoupleExp; both turn
 * owner levels into points at the rate of levelsPerStep. The levelUp command then spends a point
 * or gold on one field level, while the resort grows without either.
 */
#include "localserver/farm/growth.h"

#include "localserver/core/registry.h"
#include "localserver/modules/consumption.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

enum LevelUpCode { kHighestLevel = 1, kUserLevelTooLow = 2, kNoFarmPoint = 3, kGoldShort = 4, kNoCoupleFarm = 5 };

constexpr int kFirstLevelPrice = 20;
constexpr int kLevelPriceStep = 10;
constexpr int kFirstCoupleFields = 12;
constexpr int kFieldsPerCoupleLevel = 3;

/// How many of the owner's levels earn one field level.
int levelsPerStep(FarmKind kind) {
    constexpr std::array kLevels{3, 2, 6};
    return kLevels.at(static_cast<int>(kind));
}

// Loads and saves a copy of its own, so a Farm loaded earlier and saved afterwards would overwrite
// the new points.
void addFarmPoints(Call& call, FarmKind kind, int owner, int points) {
    Farm farm = loadFarm(call, kind, owner);
    farm.points += points;
    saveFarm(call, farm);
}

void growWithOwner(Call& call, const Deed& deed) {
    if (deed.kind != Deed::Kind::LevelUp) return;
    // Only the level named in the deed is tested: 9 earns a point, 10 does not. This relies on a
    // deed for each level reached.
    if (deed.subject % levelsPerStep(FarmKind::Single) == 0) addFarmPoints(call, FarmKind::Single, deed.user, 1);
    // The client never claims points for the resort, so that grows by itself.
    Farm resort = loadFarm(call, FarmKind::Resort, deed.user);
    // The maximum keeps a resort that is already above its earned level from shrinking.
    growFarm(call, resort, std::max(resort.level, earnedFarmLevel(call, FarmKind::Resort, deed.subject)));
    saveFarm(call, resort);
}

void payForLevel(Call& call, const Farm& farm) {
    const int neededLevel = call.content.constant("FARM_REQUIRED_USER_LEVEL_FOR_LEVELUP_PURCHASE");
    require(loadUser(call, call.user).level >= neededLevel, kUserLevelTooLow);
    // levelUp has ruled out the highest level by now, where the price would be -1.
    require(pay(call, call.user, {ItemKind::Gold, 0, farmLevelPrice(call, farm)}, ConsumeType::FarmLevelUp),
            kGoldShort);
}

void levelUp(Call& call) {
    // The range stops at 1, so the resort cannot be levelled by this command.
    const auto kind = FarmKind(call.form.has("farm") ? call.form.integer("farm", 0, 1) : 0);
    const auto couple = coupleOf(call, call.user);
    require(kind == FarmKind::Single || couple, kNoCoupleFarm);
    // A couple farm is stored under the couple's id, not under a user's.
    Farm farm = loadFarm(call, kind, kind == FarmKind::Couple ? couple->id : call.user);
    require(farm.level < highestFarmLevel(call, kind), kHighestLevel);
    if (call.form.integerOr("purchase", 0) == 1) {
        payForLevel(call, farm);
    } else {
        require(farm.points > 0, kNoFarmPoint);
        // Changes the loaded copy only; the save below writes the spent point and the new level
        // together.
        --farm.points;
    }
    growFarm(call, farm, farm.level + 1);
    saveFarm(call, farm);
    call.reply["farm"] = farmBlock(call, farm);
    announce(call, Deed::Kind::GrowFarm, 1, farm.level);
}

void setUpFarmPoint(Call& call) {
    if (!call.form.has("farm") || call.form.choice("farm", {"single", "couple"}) == 0) {
        return addFarmPoints(call, FarmKind::Single, loadUser(call, call.user).id, 1);
    }
    const auto couple = coupleOf(call, call.user);
    require(couple.has_value(), kNoCoupleFarm);
    addFarmPoints(call, FarmKind::Couple, couple->id, 1);
}

void setUpCoupleExpToGo(Call& call) {
    const auto couple = coupleOf(call, call.user);
    require(couple.has_value(), kNoCoupleFarm);
    const auto next = static_cast<int>(expForNextLevel(couple->level));
    // With 500 needed and an amount of 20, exp becomes 480. The range of the amount keeps the
    // result between 0 and next - 1.
    call.db.run("UPDATE couples SET exp = ? WHERE id = ?", {next - call.form.integer("amount", 1, next), couple->id});
}

} // namespace

int earnedFarmLevel(Call& call, FarmKind kind, int ownerLevel) {
    return std::min(ownerLevel / levelsPerStep(kind), highestFarmLevel(call, kind));
}

int farmLevelPrice(Call& call, const Farm& farm) {
    // Level 1 costs 30 gold to leave, level 4 costs 60.
    return farm.level < highestFarmLevel(call, farm.kind) ? kFirstLevelPrice + kLevelPriceStep * farm.level : -1;
}

int coupleFieldMax(Call& call, const Couple& couple) {
    // Level 1 allows 12 fields and level 5 allows 24, up to the player's maximum.
    return std::min(kFirstCoupleFields + kFieldsPerCoupleLevel * (couple.level - 1),
                    call.content.constant("PLAYER_MAX_FIELD"));
}

Json gainCoupleExp(Call& call, const Couple& couple, std::int64_t exp) {
    exp += couple.exp;
    const int level = climbLevels(call, couple.level, exp);
    call.db.run("UPDATE couples SET level = ?, exp = ? WHERE id = ?", {level, exp, couple.id});
    // The experience is already stored here; null only says that no level was gained.
    if (level == couple.level) return nullptr;
    const int step = levelsPerStep(FarmKind::Couple);
    // Counts the steps passed, even over several levels: from 3 to 6 it is 3 - 1 = 2 points, and
    // the next one comes at 8.
    const int points = level / step - couple.level / step;
    addFarmPoints(call, FarmKind::Couple, couple.id, points);
    return {{"level", level}, {"add_farm_pt", points}, {"next_farm_pt_level", (level / step + 1) * step}};
}

void addFarmGrowthModule(Registry& registry) {
    registry.command("farm.levelup", levelUp);
    registry.listen(growWithOwner);
    registry.setUp("farm_point", "[farm]", setUpFarmPoint);
    registry.setUp("couple_exp_to_go", "amount", setUpCoupleExpToGo);
}

} // namespace grelo::server

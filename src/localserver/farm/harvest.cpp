#include "engine/base/log.h"
#include "localserver/core/registry.h"
#include "localserver/farm/visit.h"
#include "localserver/modules/divorces.h"
#include "localserver/modules/events.h"
#include "localserver/modules/outfits.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

enum HarvestCode { kNoCrop = 6, kUnripe = 7, kWormy = 8 };

constexpr int kBaseYield = 3;
constexpr int kLandLevelsPerPiece = 10;
constexpr int kBaseTopRankChance = 10;
constexpr int kValuePerExp = 5;
constexpr int kSeedsReturned = 1;
constexpr std::int64_t kUnsold = -1;

Rank rankOf(Call& call, const Cell& cell) {
    const Plant& plant = *cell.plant;
    Rank earned = Rank::B;
    if (plant.thirst <= plant.ripeAt / 2)
        earned = call.dice.chance(kBaseTopRankChance + cell.level() / 2) ? Rank::S : Rank::A;
    return std::max(earned, plant.fixedRank);
}

/// A fraction of a piece is the chance of one more.
int yieldOf(Call& call, const Cell& cell, int bonus) {
    const int thousandths = (kBaseYield + cell.level() / kLandLevelsPerPiece) * (1000 + bonus);
    return (thousandths + call.dice.below(1000)) / 1000 - cell.plant->damage;
}

/// The sums of one harvest command.
struct Takings {
    std::int64_t exp = 0;
    std::int64_t money = 0;
};

/// What the own farm's warehouse has no room for is sold on the spot, as is everything from the other farms.
Json reap(Call& call, const Farm& farm, const Cell& cell, int bonus, Takings& takings) {
    const int cropId = cell.plant->cropId;
    const Rank rank = rankOf(call, cell);
    const Item crop{cropKind(rank), cropId, yieldOf(call, cell, bonus)};
    const std::int64_t price = cropPrice(call, cropId, rank);
    const int exp = std::max(call.content.find("crop", cropId).at("value").get<int>() / kValuePerExp, 1);
    const bool isStored = farm.kind == FarmKind::Single && hasRoom(call, call.user, crop);
    if (isStored) {
        give(call, call.user, crop);
    } else {
        takings.money += price * crop.count;
    }
    takings.exp += exp;
    return {{"crop_id", cropId},
            {"field_id", cell.id},
            {"rank", rank},
            {"num", crop.count},
            {"exp", exp},
            {"value", price},
            {"sold", isStored ? kUnsold : price * crop.count}};
}

/// A spent plant leaves a seed, so that nobody runs out of things to sow.
void clearOrRegrow(Call& call, Cell& cell) {
    if (cell.plant->repeatsLeft > 0) return regrow(call, *cell.plant);
    const Item seed{ItemKind::Crop, cell.plant->cropId, kSeedsReturned};
    if (hasRoom(call, call.user, seed)) give(call, call.user, seed);
    cell.plant.reset();
}

void addSavings(Call& call, UserId user, const Takings& takings) {
    call.db.run("INSERT INTO savings VALUES (?, ?2, ?3) ON CONFLICT DO UPDATE SET exp = exp + ?2, money = money + ?3",
                {user, takings.exp, takings.money});
}

void harvest(Call& call) {
    Visit visit = ownWorkplace(call);
    const auto cells = chosenCells(call, visit.farm, kNoCrop);
    const int bonus = decorationBonus(call, visit.farm) + runningEvent(call, EventKind::HarvestUp).effect +
                      runningEvent(call, EventKind::HarvestWindow).effect + ultraRareHarvestBonus(call, call.user);
    Takings takings;
    std::map<int, int> cellsByCrop;
    call.reply["levelup_lands"] = Json::array();
    for (Cell* cell : cells) {
        require(cell->plant.has_value(), kNoCrop);
        require(!cell->plant->hasWorms(), kWormy);
        require(cell->plant->isRipe(), kUnripe);
        call.reply["crops"].push_back(reap(call, visit.farm, *cell, bonus, takings));
        ++cellsByCrop[cell->plant->cropId];
        const int landLevel = cell->level();
        cell->exp += std::min(cell->plant->ripeAt, INT_MAX - cell->exp);
        if (cell->level() > landLevel) call.reply["levelup_lands"].push_back(cell->id);
        clearOrRegrow(call, *cell);
    }
    chargeAp(call, "FARM_COST_HARVEST", cells.size());
    give(call, call.user, {ItemKind::Money, 0, takings.money});
    if (visit.couple) addSavings(call, visit.couple->spouseOf(call.user), takings);
    call.reply["money"] = takings.money;
    finishWork(call, visit, takings.exp);
    for (const auto& [cropId, count] : cellsByCrop) announce(call, Deed::Kind::Harvest, count, cropId);
}

/// What the savings held, once paid to their owner: "exp", "money" and a "levelup" that they brought. Null when there
/// were none, or their owner is gone, whose row is dropped.
Json paySavings(Call& call, UserId user) {
    Json savings = call.db.row("DELETE FROM savings WHERE user = ? RETURNING exp, money", {user});
    if (savings.is_null()) return nullptr;
    if (!userExists(call, user)) {
        log::warn("The savings of user {}, who does not exist, are dropped.", user);
        return nullptr;
    }
    give(call, user, {ItemKind::Money, 0, savings.at("money")});
    if (Json levelUp = gainExp(call, user, savings.at("exp")); !levelUp.is_null()) savings["levelup"] = levelUp;
    return savings;
}

/// Whoever enters their couple farm collects as much as the spouse's harvests have brought in meanwhile.
void collectSavings(Call& call) {
    if (!call.reply.contains("couple")) return;
    Json savings = paySavings(call, call.user);
    if (savings.is_null()) return;
    Json& couple = call.reply["couple"];
    couple["savings_exp"] = savings.at("exp");
    couple["savings_money"] = savings.at("money");
    if (savings.contains("levelup")) couple["levelup"] = std::move(savings.at("levelup"));
}

/// The farm that the savings wait to be entered is gone with the marriage, so the divorce pays them, and no later
/// marriage finds them.
void paySavingsAtDivorce(Call& call, const Deed& deed) {
    if (deed.kind != Deed::Kind::EndMarriage) return;
    for (const UserId user : exSpousesOf(call, deed.subject)) paySavings(call, user);
}

/// Savings that an earlier server left to outlive a divorce are paid once to their owners, who are single now.
void payStrandedSavings(Call& call) {
    for (const UserId user : call.db.numbers("SELECT user FROM savings WHERE user NOT IN (SELECT husband FROM couples) "
                                             "AND user NOT IN (SELECT wife FROM couples) ORDER BY user")) {
        paySavings(call, user);
    }
}

void setUpSpouseHarvest(Call& call) {
    addSavings(call, loadUser(call, call.user).id, {call.form.integer("exp", 0), call.form.integer("money", 0)});
}

} // namespace

void addHarvestModule(Registry& registry) {
    registry.tables("CREATE TABLE IF NOT EXISTS savings (user INTEGER PRIMARY KEY, exp INTEGER, money INTEGER)");
    registry.seed("stranded_savings", payStrandedSavings);
    registry.listen(paySavingsAtDivorce);
    registry.command("farm.harvest", harvest);
    registry.extend("farm.get_status2", collectSavings);
    registry.setUp("spouse_harvest", "exp money", setUpSpouseHarvest);
}

} // namespace grelo::server

/*
 * Sells warehouse and field extensions for gold, one step per command. Both commands work out the
 * next step, check their limit, let payForStep check the level and take the gold, and only then
 * store the step, so a refused payment leaves it unchanged.
 */
#include "localserver/core/registry.h"
#include "localserver/modules/consumption.h"
#include "localserver/modules/events.h"
#include "localserver/modules/inventory.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

enum { kAtLimit = 1, kLevelLow, kGoldShort };

/// Each step needs a higher level than the one before. The arguments name constants.
void payForStep(Call& call, int step, const char* levelsPerStep, const char* cost, ConsumeType purpose) {
    // With 5 levels per step, the third step needs level 15.
    require(loadUser(call, call.user).level >= step * call.content.constant(levelsPerStep), kLevelLow);
    const int price = call.content.constant(cost);
    require(pay(call, call.user, {ItemKind::Gold, 0, price}, purpose), kGoldShort);
    // Comes after the payment, so a refused purchase draws no refund.
    drawComebackRefund(call, price);
}

void extendWarehouse(Call& call) {
    const int step = loadUser(call, call.user).capacitySteps + 1;
    // Here the limit counts steps, and the last allowed step can still be bought.
    require(step <= call.content.constant("HOUSE_EXTEND_ITEM_CAPACITY_MAX_STEP"), kAtLimit);
    payForStep(call, step, "HOUSE_EXTEND_ITEM_CAPACITY_REQUIRED_LEVEL_PER_STEP", "HOUSE_EXTEND_ITEM_CAPACITY_COST",
               ConsumeType::ItemCapacityExtension);
    call.db.run("UPDATE users SET capacity_steps = ? WHERE id = ?", {step, call.user});
    call.reply["ex_cap_step"] = step;
}

void extendFields(Call& call) {
    const User user = loadUser(call, call.user);
    const int step = user.fieldSteps + 1;
    // The limit is on the fields the user has, not on the steps bought.
    require(user.fieldMax < call.content.constant("PLAYER_MAX_FIELD"), kAtLimit);
    payForStep(call, step, "HOUSE_EXTEND_FARM_FIELD_REQUIRED_LEVEL_PER_STEP", "HOUSE_EXTEND_FARM_FIELD_COST",
               ConsumeType::FarmFieldExtension);
    call.db.run("UPDATE users SET field_steps = ? WHERE id = ?", {step, call.user});
    call.reply["ex_field_step"] = step;
}

} // namespace

void addHouseModule(Registry& registry) {
    registry.command("house.extend_item_capacity", extendWarehouse);
    registry.command("house.extend_farm_field", extendFields);
}

} // namespace grelo::server

/*
 * Raises the caller's AP, either for gold or with support items. Both commands load the user,
 * refuse when AP is already full, and take the payment before changing AP.
 */
#include "localserver/core/registry.h"
#include "localserver/modules/consumption.h"
#include "localserver/modules/events.h"
#include "localserver/modules/inventory.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

constexpr int kMostAtOnce = 9999;

void recoverAp(Call& call) {
    enum { kApFull = 1, kGoldShort };
    const User user = loadUser(call, call.user);
    const int price = call.content.constant("AP_RECOVER_PRICE");
    require(user.ap < user.apMax, kApFull);
    require(pay(call, call.user, {ItemKind::Gold, 0, price}, ConsumeType::ApRecovery), kGoldShort);
    changeAp(call, call.user, user.apMax);
    drawComebackRefund(call, price);
}

/// Rounded down once, for all of them together, as the client shows it.
int recoveredBy(const Json& item, int count, int apMax) {
    const int amount = count * item.at("eff_qty").get<int>();
    // With `percentage` set, three items of 5 at `apMax` 50 give 15 * 50 / 100 = 7; rounding each
    // would give 6.
    return item.at("percentage") == 0 ? amount : amount * apMax / 100;
}

void useItem(Call& call) {
    enum { kTooFewHeld = 1, kApFull, kNotForAp };
    const int id = call.form.integer("item");
    const int offered = call.form.integer("num", 1, kMostAtOnce);
    const Json& item = call.content.find("support_item", id);
    const User user = loadUser(call, call.user);
    require(!item.is_null() && item.at("type") == SupportType::ApRecovery, kNotForAp);
    // All offered items must be held, even if fewer are then used.
    require(held(call, call.user, ItemKind::Support, id) >= offered, kTooFewHeld);
    require(user.ap < user.apMax, kApFull);

    // Finds the smallest count that fills AP, or uses all offered: from 10 of 50 with items of 15,
    // the totals run 25, 40, 55, so three go.
    int used = 1;
    while (used < offered && user.ap + recoveredBy(item, used, user.apMax) < user.apMax) ++used;
    take(call, call.user, {ItemKind::Support, id, used});
    changeAp(call, call.user, recoveredBy(item, used, user.apMax));
    call.reply["used"] = used;
}

} // namespace

void addApRecoveryModule(Registry& registry) {
    registry.command("user.recover_ap", recoverAp);
    registry.command("user.use_item", useItem);
}

} // namespace grelo::server

/*
 * Renames the player for gold: the name is checked first, then the price is paid, and only then is
 * the new name stored, so a refused payment leaves the old one.
 */
#include "localserver/core/registry.h"
#include "localserver/modules/accounts.h"
#include "localserver/modules/consumption.h"
#include "localserver/modules/events.h"
#include "localserver/modules/inventory.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

void changeName(Call& call) {
    enum { kNameInUse = 3, kGoldShort = 4 };
    const std::string name = checkedName(call, call.form.text("name"));
    // The name in use is the player's own: nothing changes, so nothing is charged.
    require(name != loadUser(call, call.user).name, kNameInUse);
    const int price = call.content.constant("CHANGE_NAME_GOLD");
    require(pay(call, call.user, {ItemKind::Gold, 0, price}, ConsumeType::ChangeName), kGoldShort);
    renameUser(call, call.user, name);
    // Runs last, with the price actually paid, so no refused change gets this far.
    drawComebackRefund(call, price);
}

} // namespace

void addNameChangeModule(Registry& registry) {
    registry.command("user.change_name", changeName);
}

} // namespace grelo::server

/*
 * Lets a player sell things from the inventory for money, through one command for each of four
 * kinds of item. All four run the same sell, which differs only in the kind held and the master
 * category that gives the value. Rows are taken as they are read, while the money is given once,
 * after the last.
 */
#include <algorithm>

#include "localserver/core/registry.h"
#include "localserver/modules/inventory.h"
#include "localserver/modules/outfits.h"
#include "localserver/modules/relations.h"

namespace grelo::server {
namespace {

enum SaleCode { kUnknownItem = 1, kTooFewHeld = 2, kNotForSale = 3 };

/// The master's "unsalable": 1 never, 2 not by a married player.
enum Salability { kSalable = 0, kNever = 1, kNotWhileMarried = 2 };

struct Counter {
    ItemKind kind;
    const char* category;
};

/// Sells every [id, count] of the field "item" at the master's value, or nothing at all.
void sell(Call& call, const Counter& counter) {
    if (!call.form.has("item")) refuseMalformed("item");
    const bool married = coupleOf(call, call.user).has_value();
    const std::vector<int> worn =
        counter.kind == ItemKind::Avatar ? outfitOf(call, call.user).items : std::vector<int>{};
    std::int64_t sum = 0;
    call.reply["sold"] = Json::array();
    for (const auto& row : call.form.table("item", 2)) {
        const auto [id, count] = std::pair(row[0], row[1]);
        if (count < 1) refuseMalformed("item");
        const Json& master = call.content.find(counter.category, id);
        require(!master.is_null(), kUnknownItem);
        const int salability = master.at("unsalable");
        require(salability != kNever && !(salability == kNotWhileMarried && married), kNotForSale);
        // The piece that is worn stays.
        const bool isWorn = std::ranges::find(worn, id) != worn.end();
        // At least one piece must be left of what is worn: with 3 held, 2 can go but not 3. This
        // comes before the taking, so asking for too many of a worn piece answers kNotForSale, not
        // kTooFewHeld.
        require(!isWorn || held(call, call.user, counter.kind, id) > count, kNotForSale);
        // Each row sees what the earlier ones left: with 5 held, two rows of 3 for the same id
        // fail at the second.
        require(take(call, call.user, {counter.kind, id, count}), kTooFewHeld);
        // A piece is worth at least 1, so ten of value 0 bring 10.
        const std::int64_t price = std::max<std::int64_t>(1, master.at("value").get<std::int64_t>()) * count;
        sum += price;
        call.reply["sold"].push_back({{"id", id}, {"num", count}, {"price", price}});
    }
    give(call, call.user, {ItemKind::Money, 0, sum});
    call.reply["sum"] = sum;
}

} // namespace

void addSaleModule(Registry& registry) {
    registry.command("user.sell_object", [](Call& call) { sell(call, {ItemKind::Object, "object"}); });
    registry.command("user.sell_avatar_item", [](Call& call) { sell(call, {ItemKind::Avatar, "avatar_item"}); });
    registry.command("user.sell_interior_item", [](Call& call) { sell(call, {ItemKind::Interior, "interior_item"}); });
    registry.command("user.sell_support_item", [](Call& call) { sell(call, {ItemKind::Support, "support_item"}); });
}

} // namespace grelo::server

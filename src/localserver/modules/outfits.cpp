#include "localserver/modules/outfits.h"

#include "localserver/core/registry.h"
#include "localserver/core/secrets.h"
#include "localserver/modules/inventory.h"

namespace grelo::server {
namespace {

/// Face, eyes, nose, mouth, hair, top, bottom, socks and shoes come first; accessories follow.
constexpr int kBasicCategories = 9;
constexpr int kAccessoryChance = 25;
constexpr int kHashLength = 12;

/// The items of a category that suit the sex and keep clear of the `occupied` parts of the body.
std::vector<const Json*> choices(Call& call, int category, Sex sex, int occupied) {
    std::vector<const Json*> items;
    for (const Json& item : call.content.rows("avatar_item")) {
        if (item.at("category") != category) continue;
        const int onlyFor = item.value("sex", 0);
        const bool suits = onlyFor == 0 || onlyFor == static_cast<int>(sex) + 1;
        if (suits && (item.value("occupy", 0) & occupied) == 0) items.push_back(&item);
    }
    return items;
}

/// Without dice, takes the first choice of each basic category.
Outfit compose(Call& call, Sex sex, Dice* dice) {
    Outfit outfit;
    int occupied = 0;
    for (int category = 0; category < kAvatarCategories; ++category) {
        if (category >= kBasicCategories && !(dice && dice->chance(kAccessoryChance))) continue;
        const auto items = choices(call, category, sex, occupied);
        if (items.empty()) continue;
        const Json& item = *items[dice ? dice->below(static_cast<int>(items.size())) : 0];
        outfit.items.push_back(item.at("id"));
        if (dice) outfit.patterns[category] = dice->below(std::max(item.value("pattern", 1), 1));
        occupied |= item.value("occupy", 0);
    }
    return outfit;
}

void giveWornItems(Call& call, const Deed& deed) {
    if (deed.kind != Deed::Kind::Register) return;
    for (const int id : outfitOf(call, deed.user).items) give(call, deed.user, {ItemKind::Avatar, id});
}

} // namespace

Outfit initialOutfit(Call& call, Sex sex) {
    return compose(call, sex, nullptr);
}

Outfit outfitOf(Call& call, UserId user) {
    const Json row = call.db.row("SELECT items, patterns FROM outfits WHERE user = ?", {user});
    if (!row.is_null()) {
        return {Json::parse(row.at("items").get<std::string>()), Json::parse(row.at("patterns").get<std::string>())};
    }
    Dice dice(user);
    return compose(call, Sex(call.db.number("SELECT sex FROM users WHERE id = ?", {user})), &dice);
}

void wear(Call& call, UserId user, const Outfit& outfit) {
    call.db.run("REPLACE INTO outfits VALUES (?, ?, ?)",
                {user, Json(outfit.items).dump(), Json(outfit.patterns).dump()});
}

OutfitBonus outfitBonus(Call& call, UserId user) {
    OutfitBonus bonus;
    for (const int id : outfitOf(call, user).items) {
        const Json& item = call.content.find("avatar_item", id);
        if (item.is_null()) continue;
        bonus.ap += item.value("add_ap", 0);
        bonus.strength += item.value("add_str", 0);
        bonus.intelligence += item.value("add_int", 0);
    }
    return bonus;
}

Json outfitBlock(Call& call, UserId user) {
    const Outfit outfit = outfitOf(call, user);
    Json block = {{"items", outfit.items}, {"series", Json::array()}, {"pattern", outfit.patterns}};
    const std::string hash = digest(block.dump()).substr(0, kHashLength);
    block["hash"] = hash;
    return block;
}

void addOutfitModule(Registry& registry) {
    registry.tables("CREATE TABLE IF NOT EXISTS outfits (user INTEGER PRIMARY KEY, items TEXT, patterns TEXT)");
    registry.listen(giveWornItems);
}

} // namespace grelo::server

/*
 * Works out what a user wears, what that adds to their figures and how it is described in replies.
 * Most of it starts from outfitOf, which takes the saved row if there is one, then the user's
 * entry in server/outfits.json, then a default chosen by sex. Only wear saves a row, and from then
 * on the other two sources no longer count for that user. Holdings are kept apart from outfits, so
 * registration and the prepared presets also give the items that they put on.
 */
#include "localserver/modules/outfits.h"

#include "localserver/core/registry.h"
#include "localserver/core/secrets.h"
#include "localserver/modules/inventory.h"

namespace grelo::server {
namespace {

/// Face, eyes, nose, mouth, hair, top, bottom, socks and shoes come first; accessories follow.
constexpr int kBasicCategories = 9;
constexpr int kHashLength = 12;
constexpr int kUltraRare = 4;

const Json& preparedOutfits(Call& call) {
    return call.content.file("server/outfits.json");
}

/// `pairs` are [item id, pattern].
Outfit readOutfit(Call& call, const Json& pairs) {
    Outfit outfit;
    for (const Json& pair : pairs) {
        outfit.items.push_back(pair.at(0));
        // The pattern goes into the slot of the item's category: [id, 2] for an item of category 5
        // sets patterns[5] to 2. The checked at() throws for a category beyond the array.
        outfit.patterns.at(call.content.find("avatar_item", pair.at(0)).at("category")) = pair.at(1);
    }
    return outfit;
}

std::optional<Outfit> listedOutfit(Call& call, const char* list, int id) {
    const Json& outfits = preparedOutfits(call).at(list);
    // JSON object keys are text, so the id is looked up as a string. An id that is not listed
    // gives nothing, but `list` itself must exist in the file.
    const auto found = outfits.find(std::to_string(id));
    if (found == outfits.end()) return std::nullopt;
    return readOutfit(call, *found);
}

/// A series counts once two of its items are worn.
std::vector<int> seriesOf(Call& call, const Outfit& outfit) {
    std::map<int, int> worn;
    std::vector<int> series;
    for (const int id : outfit.items) {
        const Json& item = call.content.find("avatar_item", id);
        // Comparing with exactly 2 lists a series once, however many more of its items are worn.
        if (item.contains("series") && ++worn[item.at("series")] == 2) series.push_back(item.at("series"));
    }
    return series;
}

void giveWornItems(Call& call, const Deed& deed) {
    if (deed.kind != Deed::Kind::Register) return;
    // The first outfit is computed and not stored, so without this a new user would wear items
    // that they do not hold.
    for (const int id : outfitOf(call, deed.user).items) give(call, deed.user, {ItemKind::Avatar, id});
}

void dressPreparedPlayer(Call& call, Preset preset) {
    if (preset == Preset::New) return;
    const Outfit before = outfitOf(call, call.user);
    const Outfit outfit = readOutfit(call, preparedOutfits(call).at("prepared"));
    for (const int id : outfit.items) {
        // What was worn at registration has been given already, so only the other pieces are
        // added. `before` has to be read ahead of wear, which changes what outfitOf returns.
        if (std::ranges::count(before.items, id) == 0) give(call, call.user, {ItemKind::Avatar, id});
    }
    wear(call, call.user, outfit);
}

} // namespace

// Fills the categories 0 to 8 in one pass, so the rows must come in order of category. If no item
// suits one category, the search stays there and the outfit ends with the categories before it.
Outfit initialOutfit(Call& call, Sex sex) {
    Outfit outfit;
    int category = 0;
    for (const Json& item : call.content.rows("avatar_item")) {
        // 0 suits everyone; otherwise the table counts from one where Sex counts from zero, so a
        // Sex of 1 matches 2.
        const int onlyFor = item.value("sex", 0);
        if (item.at("category") != category || (onlyFor != 0 && onlyFor != static_cast<int>(sex) + 1)) continue;
        outfit.items.push_back(item.at("id"));
        if (++category == kBasicCategories) break;
    }
    return outfit;
}

Outfit outfitOf(Call& call, UserId user) {
    const Json row = call.db.row("SELECT items, patterns FROM outfits WHERE user = ?", {user});
    if (!row.is_null()) {
        return {Json::parse(row.at("items").get<std::string>()), Json::parse(row.at("patterns").get<std::string>())};
    }
    if (const auto listed = listedOutfit(call, "users", user)) return *listed;
    return initialOutfit(call, Sex(call.db.number("SELECT sex FROM users WHERE id = ?", {user})));
}

std::optional<Outfit> gachaOutfit(Call& call, int id) {
    return listedOutfit(call, "gacha", id);
}

// Replaces items and patterns together. The ids are stored as given, without a look at the
// holdings.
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

int ultraRareItems(Call& call, UserId user) {
    int count = 0;
    for (const Json& row :
         call.db.rows("SELECT item FROM holdings WHERE user = ? AND kind = ? AND num > 0", {user, ItemKind::Avatar})) {
        // Each item counts once, whatever its num: three pieces of one ultra-rare item add 1.
        const Json& item = call.content.find("avatar_item", row.at("item"));
        if (!item.is_null() && item.at("rarity") == kUltraRare) ++count;
    }
    return count;
}

int ultraRareHarvestBonus(Call& call, UserId user) {
    return ultraRareItems(call, user) * call.content.constant("HARVRST_UP_RATE_UR");
}

Json outfitBlock(Call& call, UserId user) {
    const Outfit outfit = outfitOf(call, user);
    Json block = {{"items", outfit.items}, {"series", seriesOf(call, outfit)}, {"pattern", outfit.patterns}};
    // Taken before the hash joins the block, so it depends only on items, series and patterns, and
    // equal blocks give equal hashes.
    const std::string hash = digest(block.dump()).substr(0, kHashLength);
    block["hash"] = hash;
    return block;
}

void addOutfitModule(Registry& registry) {
    registry.tables("CREATE TABLE IF NOT EXISTS outfits (user INTEGER PRIMARY KEY, items TEXT, patterns TEXT)");
    registry.listen(giveWornItems);
    registry.prepare(dressPreparedPlayer);
}

} // namespace grelo::server

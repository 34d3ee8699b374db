/*
 * Shows a player's avatar wardrobe and changes what the player wears. A status request gathers the
 * sense points, the worn outfit and the held avatar items, and adds both spouses' looks when the
 * client asks for them. A change is parsed into a new outfit and checked item by item against the
 * content and the player's holdings, and only then stamped in avatar_use and worn, so a refused
 * check comes before the first write. The stamps come back as use_dttm in the next status reply.
 */
#include <charconv>

#include "localserver/core/registry.h"
#include "localserver/modules/inventory.h"
#include "localserver/modules/outfits.h"
#include "localserver/modules/relations.h"

namespace grelo::server {
namespace {

// The reasons a change is refused. kNotHeld also stands for an item the content does not know and
// for one listed twice.
enum ChangeCode { kNotHeld = 1, kWrongSex = 2, kBadPattern = 3, kBodyPart = 4 };

// Item types 0 to 4 are the body parts that an outfit must have; any other type goes uncounted.
constexpr int kBodyTypes = 5;

/// A prepared player's wardrobe: the first few of each category, whoever they suit, so that the dress-up list has
/// pages, patterns and items to hide.
constexpr int kWardrobePerCategory = 4;

Json heldAvatarItems(Call& call, UserId user) {
    // The left joins keep items that were never worn or locked: these come with an empty use_dttm
    // and a lock_flg of 0.
    return call.db.rows(R"(
        SELECT h.item AS avatar_item_id, h.num, (l.item IS NOT NULL) AS lock_flg,
               IIF(u.used IS NULL, '', dttm(u.used)) AS use_dttm, dttm(h.updated) AS update_dttm
        FROM holdings h
        LEFT JOIN avatar_use u ON u.user = h.user AND u.item = h.item
        LEFT JOIN locks l ON l.user = h.user AND l.kind = h.kind AND l.item = h.item
        WHERE h.user = ? AND h.kind = ? AND h.num > 0 ORDER BY h.item)",
                        {user, ItemKind::Avatar});
}

// Adds up add_atr over the worn items and atr over the series that the outfit block lists. Items
// worth 3 and 5 with one series worth 10 give 18, sent as both atr and avatar_atr; the other parts
// are fixed at 0.
Json senseBlock(Call& call, UserId user) {
    int avatarSense = 0;
    for (const int id : outfitOf(call, user).items)
        avatarSense += call.content.find("avatar_item", id).value("add_atr", 0);
    const Json outfit = outfitBlock(call, user);
    for (const int series : outfit.at("series"))
        avatarSense += call.content.find("avatar_series", series).value("atr", 0);
    return {{"atr", avatarSense}, {"base_atr", 0}, {"avatar_atr", avatarSense}, {"object_atr", 0}, {"house_atr", 0}};
}

Json partnerData(Call& call, const Couple& couple) {
    Json users = Json::array();
    for (const UserId member : {couple.husband, couple.wife}) {
        const User user = loadUser(call, member);
        users.push_back({{"user_id", member},
                         {"sex", user.sex},
                         {"name", user.name},
                         {"part", couple.partOf(member)},
                         {"stay_dttm", ""},
                         {"update_dttm", formatTime(user.lastLogin)},
                         {"avatar", outfitBlock(call, member)}});
    }
    // The users list is the same whichever spouse asks, husband first; partner_avatar depends on
    // the caller and is the other spouse's look.
    return {{"users", users}, {"partner_avatar", outfitBlock(call, couple.spouseOf(call.user))}};
}

void getStatus(Call& call) {
    call.reply["user"] = senseBlock(call, call.user);
    const Json outfit = outfitBlock(call, call.user);
    call.reply["avatar"] = outfit;
    call.reply["pattern"] = outfit.at("pattern");
    call.reply["item"] = heldAvatarItems(call, call.user);
    // Without partner=1, or for a caller who is not in a couple, the reply has no partner_data key
    // at all.
    if (call.form.integerOr("partner", 0) != 1) return;
    if (const auto couple = coupleOf(call, call.user)) call.reply["partner_data"] = partnerData(call, *couple);
}

std::vector<int> numbersOf(const Form& form, const std::string& field) {
    std::vector<int> numbers;
    for (const std::string& piece : form.list(field)) {
        int number = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
        // The whole piece must be a number: "12a" stops early, and an empty piece or one too big
        // for an int gives an error. "-1" passes here, so callers check the range.
        if (error != std::errc{} || end != piece.data() + piece.size()) refuseMalformed(field);
        numbers.push_back(number);
    }
    return numbers;
}

/// Checks what a client sends as it would be worn, so that no picture of a user shows two faces or an item from
/// nowhere.
void changeOutfit(Call& call) {
    Outfit outfit;
    outfit.items = numbersOf(call.form, "items");
    const std::vector<int> patterns = numbersOf(call.form, "patterns");
    // The copy below checks no bounds, so the count must be settled first. There is one pattern
    // for each category, in category order.
    if (patterns.size() != kAvatarCategories) refuseMalformed("patterns");
    std::ranges::copy(patterns, outfit.patterns.begin());

    // Shifts Man and Woman from 0 and 1 to the content's 1 and 2, where 0 means that the item
    // suits both.
    const int sex = static_cast<int>(loadUser(call, call.user).sex) + 1;
    std::array<int, kBodyTypes> bodyParts{};
    for (const int id : outfit.items) {
        const Json& item = call.content.find("avatar_item", id);
        require(!item.is_null() && held(call, call.user, ItemKind::Avatar, id) > 0, kNotHeld);
        require(std::ranges::count(outfit.items, id) == 1, kNotHeld);
        const int onlyFor = item.value("sex", 0);
        require(onlyFor == 0 || onlyFor == sex, kWrongSex);
        const int pattern = outfit.patterns.at(item.at("category"));
        // An item with 3 patterns takes 0 to 2; one that names no count takes only 0.
        require(pattern >= 0 && pattern < std::max(1, item.value("pattern", 1)), kBadPattern);
        const int type = item.value("type", -1);
        if (type >= 0 && type < kBodyTypes) ++bodyParts.at(type);
    }
    // Each body part must be worn exactly once, so an empty item list is refused here as well.
    require(std::ranges::all_of(bodyParts, [](int count) { return count == 1; }), kBodyPart);

    // Read before wear replaces it: an item kept on keeps its old time, and only one newly put on
    // is stamped.
    const Outfit before = outfitOf(call, call.user);
    for (const int id : outfit.items) {
        if (std::ranges::count(before.items, id) > 0) continue;
        call.db.run("REPLACE INTO avatar_use VALUES (?, ?, ?)", {call.user, id, call.now});
    }
    wear(call, call.user, outfit);
    call.reply["avatar"] = outfitBlock(call, call.user);
}

void giveWardrobe(Call& call, Preset preset) {
    if (preset == Preset::New) return;
    std::map<int, int> perCategory;
    for (const Json& item : call.content.rows("avatar_item")) {
        // The count rises for items already held too, so they use up places among the four and no
        // later item is given in their stead.
        if (++perCategory[item.at("category")] > kWardrobePerCategory) continue;
        const int id = item.at("id");
        if (held(call, call.user, ItemKind::Avatar, id) == 0) give(call, call.user, {ItemKind::Avatar, id});
    }
}

} // namespace

void addWardrobeModule(Registry& registry) {
    registry.tables(R"(
        CREATE TABLE IF NOT EXISTS avatar_use (user INTEGER, item INTEGER, used INTEGER, PRIMARY KEY (user, item)))");
    registry.command("avatar.get_status", getStatus);
    registry.command("avatar.change", changeOutfit);
    registry.prepare(giveWardrobe);
}

} // namespace grelo::server

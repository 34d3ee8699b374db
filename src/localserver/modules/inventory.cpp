/*
 * Keeps what users own as one row of holdings per user, kind and item, and answers the commands
 * that list, lock and sell it. Amounts change here through give and take: give makes a row or adds
 * to it, take removes it and writes back the rest, so a used-up pile leaves no row. The number of
 * rows is therefore the number of occupied slots, which hasRoom weighs against the warehouse
 * capacity. give checks no room itself, so a caller that cares asks hasRoom first or goes through
 * award, which turns to the gift box instead. Gifts and locks have tables of their own.
 */
#include "localserver/modules/inventory.h"

#include "localserver/core/registry.h"
#include "localserver/modules/users.h"
#include "localserver/modules/warehouse_releases.h"

namespace grelo::server {
namespace {

enum SaleCode { kUnknownCrop = 1, kTooFewHeld = 2, kNotForSale = 3 };

/// One list of "user.get_item".
struct Shelf {
    // The bit of the request's "id" that asks for this list.
    int bit;
    ItemKind kind;
    // Both the list's key in the reply and the stem of its id field: "object" gives "object_id".
    const char* category;
};

// Crops have no shelf because their four kinds are merged into one row per crop. Together with the
// shelves' bits, an "id" of 5 asks for crops and avatar items.
constexpr int kCropBit = 1;
constexpr Shelf kShelves[] = {
    {2, ItemKind::Object, "object"},
    {4, ItemKind::Avatar, "avatar_item"},
    {8, ItemKind::Support, "support_item"},
    {16, ItemKind::Interior, "interior_item"},
};

// Each entry is kind, id and count: {Crop, 1, 30} is 30 seeds of crop 1.
constexpr Item kStarterKit[] = {
    {ItemKind::Money, 0, 500}, {ItemKind::Gold, 0, 30},   {ItemKind::Crop, 1, 30},   {ItemKind::Crop, 2, 20},
    {ItemKind::Crop, 3, 20},   {ItemKind::Crop, 4, 10},   {ItemKind::Crop, 10, 10},  {ItemKind::Crop, 18, 10},
    {ItemKind::Object, 1, 6},  {ItemKind::Object, 4, 2},  {ItemKind::Object, 7, 1},  {ItemKind::Object, 19, 1},
    {ItemKind::Support, 1, 5}, {ItemKind::Support, 3, 3}, {ItemKind::Support, 4, 3}, {ItemKind::Support, 6, 5},
};

/// What a prepared player holds beyond the starter kit.
struct Stock {
    int money;
    int gold;
    // Replaces the player's steps, whereas money, gold and piles are added to what is held.
    int capacitySteps;
    /// Of this many crops and decorations, from the first on, the player has `pile` each.
    int kinds;
    int pile;
};

constexpr Stock kFarmerStock{12'000, 70, 1, 24, 8};
// INT_MAX lets every id pass the limit on kinds, so only the room in the warehouse ends the piles.
constexpr Stock kVeteranStock{2'500'000, 970, 8, INT_MAX, 99};

bool isCrop(ItemKind kind) {
    return kind == ItemKind::Crop || (kind >= ItemKind::CropB && kind <= ItemKind::CropS);
}

// Money, gold and gacha tickets are neither crops nor on a shelf, so they take no slot and hasRoom
// accepts them in any amount.
bool takesWarehouseSlot(ItemKind kind) {
    return isCrop(kind) || std::ranges::find(kShelves, kind, &Shelf::kind) != std::end(kShelves);
}

// Seeds and the three ranks share one count, so seeds and B-rank pieces of the same crop fill two
// slots of it. Every other kind is counted by itself. The literal kinds in the query must agree
// with isCrop.
std::int64_t usedSlots(Call& call, UserId user, ItemKind kind) {
    if (isCrop(kind))
        return call.db.number("SELECT COUNT(*) FROM holdings WHERE user = ? AND kind IN (0, 9, 10, 11)", {user});
    return call.db.number("SELECT COUNT(*) FROM holdings WHERE user = ? AND kind = ?", {user, kind});
}

/// The held avatar items by the option filters of the client's lists (index) and category: who may wear them.
Json possessedAvatarCounts(Call& call, UserId owner) {
    constexpr int kFilters = 8, kCategories = 17;
    constexpr int kAll = 7;
    // By the master's "sex": 0 both, 1 men, 2 women.
    constexpr std::array<std::array<int, 3>, 3> kFiltersOfSex{{{3, 5, 4}, {1, 4, 6}, {2, 5, 6}}};
    std::vector<std::vector<int>> counts(kFilters, std::vector<int>(kCategories, 0));
    for (const Json& row :
         call.db.rows("SELECT item FROM holdings WHERE user = ? AND kind = ? AND num > 0", {owner, ItemKind::Avatar})) {
        const Json& master = call.content.find("avatar_item", row.at("item"));
        if (master.is_null()) continue;
        const int category = master.at("category");
        const int sex = master.at("sex");
        // The category indexes a row of 17 counts, so one outside it must be left out. An unknown
        // sex still counts under kAll.
        if (category < 0 || category >= kCategories) continue;
        ++counts[kAll][category];
        if (sex >= 0 && sex < 3) {
            for (const int filter : kFiltersOfSex[sex]) ++counts[filter][category];
        }
    }
    return counts;
}

void getItems(Call& call) {
    enum { kNoSuchUser = 1, kNotReleased };
    const int mask = call.form.integer("id", 0);
    const UserId owner = call.form.has("tuid") ? call.form.integer("tuid") : call.user;
    // Comes before the release check, so that an unknown user is answered with kNoSuchUser and not
    // as one who releases nothing.
    require(userExists(call, owner), kNoSuchUser);
    // Another user's holdings only as far as they show them to the caller.
    require(owner == call.user || releasesWarehouse(call, owner, call.user), kNotReleased);
    call.reply["user"] = statusBlock(loadUser(call, owner));
    if (mask & kCropBit) {
        // A comparison yields 0 or 1 in SQLite, so each SUM picks out one kind and up to four
        // holdings become one row per crop. With 30 seeds and 4 B-rank pieces, seed_num is 30,
        // rank_b_num 4 and the others 0.
        call.reply["crop"] = call.db.rows(R"(
            SELECT item AS crop_id, SUM(num * (kind = 0)) AS seed_num, SUM(num * (kind = 9)) AS rank_b_num,
                   SUM(num * (kind = 10)) AS rank_a_num, SUM(num * (kind = 11)) AS rank_s_num,
                   dttm(MAX(updated)) AS update_dttm
            FROM holdings WHERE user = ? AND kind IN (0, 9, 10, 11) GROUP BY item ORDER BY item)",
                                          {owner});
    }
    for (const auto& [bit, kind, category] : kShelves) {
        if ((mask & bit) == 0) continue;
        Json& rows = call.reply[category] = call.db.rows(R"(
            SELECT h.item, h.num, (l.item IS NOT NULL) AS lock_flg, dttm(h.updated) AS update_dttm
            FROM holdings h LEFT JOIN locks l ON l.user = h.user AND l.kind = h.kind AND l.item = h.item
            WHERE h.user = ? AND h.kind = ? ORDER BY h.item)",
                                                         {owner, kind});
        for (Json& row : rows) {
            row[fmt::format("{}_id", category)] = row.at("item");
            row.erase("item");
        }
    }
    if (mask & 4) call.reply["avatar_possessed_item_nums"] = possessedAvatarCounts(call, owner);
    if (mask & 8) {
        call.reply["gacha_ticket_item"] = call.db.rows(
            "SELECT item AS ticket_id, num, dttm(updated) AS update_dttm FROM holdings "
            "WHERE user = ? AND kind = ? AND num > 0 ORDER BY item",
            {owner, ItemKind::GachaTicket});
    }
}

/// Locks an item that is unlocked, and unlocks one that is locked. "target" names the items that changed.
void lockItems(Call& call) {
    enum { kNotLockable = 1, kNotHeld = 2 };
    const int kind = call.form.integer("kind");
    require(kind == int(ItemKind::Object) || kind == int(ItemKind::Avatar) || kind == int(ItemKind::Interior),
            kNotLockable);
    const std::vector<int> ids = call.form.ids("ids[]");
    if (ids.empty()) refuseMalformed("ids[]");
    call.reply["target"] = Json::array();
    for (const int id : ids) {
        // Checked for each id in turn, before its lock is touched.
        require(held(call, call.user, ItemKind(kind), id) > 0, kNotHeld);
        const bool locked = call.db.number("SELECT COUNT(*) FROM locks WHERE user = ? AND kind = ? AND item = ?",
                                           {call.user, kind, id}) > 0;
        // Both statements take the same three values in the same order, so one argument list
        // serves either.
        call.db.run(locked ? "DELETE FROM locks WHERE user = ? AND kind = ? AND item = ?"
                           : "INSERT INTO locks VALUES (?, ?, ?)",
                    {call.user, kind, id});
        call.reply["target"].push_back(std::to_string(id));
    }
}

/// Where each item can be had. The same item is always had the same way.
void getDictionary(Call& call) {
    enum { kUnknownKind = 1 };
    const int kind = call.form.integer("item_kind");
    const char* category = kind == int(ItemKind::Avatar)     ? "avatar_item"
                           : kind == int(ItemKind::Object)   ? "object"
                           : kind == int(ItemKind::Interior) ? "interior_item"
                                                             : nullptr;
    require(category != nullptr, kUnknownKind);
    const Json today = call.db.row("SELECT dttm(?) AS now", {call.now}).at("now");
    call.reply["dic_data"] = Json::array();
    for (const int id : call.form.ids("item_id")) {
        // An unknown id is left out of the reply and does not refuse the request.
        if (call.content.find(category, id).is_null()) continue;
        // Derived from the id alone, so the answer is stable: id 6 gives 0 and names gacha 1, id 7
        // gives 1, id 8 gives 2, the last two with gacha_id 0.
        const int route = id % 3; // 0 gacha, 1 supermarket, 2 department store
        call.reply["dic_data"].push_back(
            {{"item_id", id}, {"obtainable_id", route}, {"gacha_id", route == 0 ? 1 : 0}, {"get_date", today}});
    }
}

void sellCrops(Call& call) {
    if (!call.form.has("crop")) refuseMalformed("crop");
    std::int64_t sum = 0;
    call.reply["sold"] = Json::array();
    for (const auto& row : call.form.table("crop", 3)) {
        const auto [cropId, rank, count] = std::tuple(row[0], Rank(row[1]), row[2]);
        // The rank comes from the form as a bare number, and cropKind and cropPrice index arrays
        // with it, so it has to be within Seed to S before either is called.
        if (rank < Rank::Seed || rank > Rank::S || count < 0) refuseMalformed("crop");
        const Json& crop = call.content.find("crop", cropId);
        require(!crop.is_null(), kUnknownCrop);
        require(crop.at("unsalable") == 0, kNotForSale);
        // Taken row by row, so a second row for the same crop and rank can draw only on what the
        // first one left. A count of 0 passes, is listed at price 0 and announces no deed.
        require(take(call, call.user, {cropKind(rank), cropId, count}), kTooFewHeld);
        const std::int64_t price = cropPrice(call, cropId, rank) * count;
        sum += price;
        call.reply["sold"].push_back({{"id", cropId}, {"status", rank}, {"num", count}, {"price", price}});
        if (count > 0) announce(call, Deed::Kind::SellCrop, count, cropId);
    }
    // Paid once for all rows; a sum of 0 writes nothing.
    give(call, call.user, {ItemKind::Money, 0, sum});
    call.reply["sum"] = sum;
}

// Hears every deed and acts on registration alone. The kit is given without asking for room.
void giveStarterKit(Call& call, const Deed& deed) {
    if (deed.kind != Deed::Kind::Register) return;
    for (const Item& item : kStarterKit) give(call, deed.user, item);
}

void givePiles(Call& call, ItemKind kind, const char* category, const Stock& stock) {
    for (const Json& row : call.content.rows(category)) {
        const Item pile{kind, row.at("id"), stock.pile};
        const bool isFixture = kind == ItemKind::Object && row.at("unsalable") == 1;
        // The limit on kinds is compared with the id: the farmer's 24 admits id 24 and stops at
        // 25. What finds no room is skipped, not sent as a gift.
        if (pile.id <= stock.kinds && !isFixture && hasRoom(call, call.user, pile)) give(call, call.user, pile);
    }
}

void prepareStock(Call& call, Preset preset) {
    if (preset == Preset::New) return;
    const Stock& stock = preset == Preset::Veteran ? kVeteranStock : kFarmerStock;
    // Precedes the piles, because hasRoom measures each of them against the capacity.
    call.db.run("UPDATE users SET capacity_steps = ? WHERE id = ?", {stock.capacitySteps, call.user});
    give(call, call.user, {ItemKind::Money, 0, stock.money});
    give(call, call.user, {ItemKind::Gold, 0, stock.gold});
    givePiles(call, ItemKind::Crop, "crop", stock);
    givePiles(call, ItemKind::Object, "object", stock);
    givePiles(call, ItemKind::Support, "support_item", stock);
    if (preset != Preset::Veteran) return;
    // Ranked crops share their slots with the seeds, which were given first and so have precedence
    // when slots run short.
    for (const Rank rank : {Rank::B, Rank::A, Rank::S}) givePiles(call, cropKind(rank), "crop", stock);
    givePiles(call, ItemKind::Avatar, "avatar_item", stock);
    givePiles(call, ItemKind::Interior, "interior_item", stock);
}

// Sets the exact amount where "give" adds to it: with 3 held and an amount of 10, the 3 are taken
// and 10 given. An amount of 0 leaves none.
void setUpHolding(Call& call) {
    const Item item = itemArgument(call);
    take(call, call.user, {item.kind, item.id, held(call, call.user, item.kind, item.id)});
    give(call, call.user, item);
}

} // namespace

void to_json(Json& json, const Item& item) {
    json = {{"item_kind", item.kind}, {"item_id", item.id}, {"item_num", item.count}};
}

void from_json(const Json& json, Item& item) {
    item = {json.at("item_kind"), json.value("item_id", 0), json.at("item_num")};
}

ItemKind cropKind(Rank rank) {
    // In the order of Rank, as the kinds' own numbers jump from 0 to 9. A rank outside the array
    // makes at() throw.
    constexpr std::array kKinds{ItemKind::Crop, ItemKind::CropB, ItemKind::CropA, ItemKind::CropS};
    return kKinds.at(static_cast<int>(rank));
}

// The crop must exist, since at() throws on a null master row. The product is cut to a whole
// number and raised to at least 1: a rate of 0.5 makes a value of 3 sell for 1, and a value of 1
// for 1 rather than 0.
std::int64_t cropPrice(Call& call, int cropId, Rank rank) {
    constexpr std::array kRates{"CROP_RATE_SEED", "CROP_RATE_B_RANK", "CROP_RATE_A_RANK", "CROP_RATE_S_RANK"};
    const float value = call.content.find("crop", cropId).at("value");
    return std::max<std::int64_t>(
        1, static_cast<std::int64_t>(call.content.rate(kRates.at(static_cast<int>(rank))) * value));
}

std::int64_t held(Call& call, UserId user, ItemKind kind, int id) {
    return call.db.number("SELECT num FROM holdings WHERE user = ? AND kind = ? AND item = ?", {user, kind, id});
}

bool hasRoom(Call& call, UserId user, const Item& item) {
    if (!takesWarehouseSlot(item.kind)) return true;
    const std::int64_t pile = held(call, user, item.kind, item.id);
    // The pile may reach the limit but not pass it. If the limit were 99, a pile of 95 would
    // accept 4 more and refuse 8 as a whole.
    if (pile + item.count > call.content.constant("PLAYER_MAX_ITEM_NUM")) return false;
    // A pile already there needs no new slot, so it can grow even in a full warehouse.
    return pile > 0 || usedSlots(call, user, item.kind) < warehouseCapacity(call, user);
}

void give(Call& call, UserId user, const Item& item) {
    // Keeps empty piles out of the table, where they would occupy a slot. take relies on this when
    // nothing is left.
    if (item.count <= 0) return;
    call.db.run("INSERT INTO holdings VALUES (?, ?, ?, ?4, ?5) ON CONFLICT DO UPDATE SET num = num + ?4, updated = ?5",
                {user, item.kind, item.id, item.count, call.now});
}

bool take(Call& call, UserId user, const Item& item) {
    const std::int64_t left = held(call, user, item.kind, item.id) - item.count;
    // A negative count would otherwise add to the pile: taking -3 from 5 would leave 8.
    if (item.count < 0 || left < 0) return false;
    // Taking 4 from 10 deletes the row and writes a new one of 6, stamped with the present time;
    // taking all 10 ends with the deletion.
    call.db.run("DELETE FROM holdings WHERE user = ? AND kind = ? AND item = ?", {user, item.kind, item.id});
    give(call, user, {item.kind, item.id, left});
    return true;
}

// The sender is not set and falls to the column's default of -1, which stands for the game. Kept
// gifts get an expiry like the others; the flag tells them apart.
void sendGift(Call& call, UserId user, const Item& item, const std::string& message, GiftLife life) {
    call.db.run(
        "INSERT INTO gifts (user, kind, item, num, message, sent, expiry, kept) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {user, item.kind, item.id, item.count, message, call.now, call.now + kGiftLife, life == GiftLife::Kept});
}

// The item is never split: if its pile has room for only part of it, the whole amount goes to the
// gift box.
void award(Call& call, UserId user, const Item& item, const std::string& message) {
    if (hasRoom(call, user, item)) {
        give(call, user, item);
    } else {
        sendGift(call, user, item, message, GiftLife::Kept);
    }
}

Json presentBlock(Call& call, UserId user) {
    // What has lapsed is no longer in the box, though only a look at it clears it away.
    return call.db.row(
        "SELECT COUNT(*) AS num, IIF(COUNT(*), dttm(MAX(sent)), '') AS last_dttm FROM gifts "
        "WHERE user = ? AND (expiry = 0 OR expiry >= ?)",
        {user, call.now});
}

Item itemArgument(Call& call) {
    using enum ItemKind;
    // The form's choice is used as an index here, so the kinds must stand in the order of the
    // names below.
    constexpr ItemKind kKinds[] = {Money,  Gold,   Crop,    CropB,    CropA,      CropS,
                                   Object, Avatar, Support, Interior, GachaTicket};
    const int kind = call.form.choice("kind", {"money", "gold", "seed", "crop_b", "crop_a", "crop_s", "object",
                                               "avatar", "item", "interior", "ticket"});
    if (call.user == 0) refuseMalformed("user");
    // An id is required for what lies in the warehouse; money, gold and tickets may omit it and
    // get 0.
    const int id = takesWarehouseSlot(kKinds[kind]) ? call.form.integer("id") : call.form.integerOr("id", 0);
    return {kKinds[kind], id, call.form.integer("amount", 0)};
}

void addInventoryModule(Registry& registry) {
    // The primary key of holdings is what give's ON CONFLICT runs into; without it each gift of an
    // item would add another row.
    registry.tables(R"(
        CREATE TABLE IF NOT EXISTS holdings (
            user INTEGER, kind INTEGER, item INTEGER, num INTEGER, updated INTEGER, PRIMARY KEY (user, kind, item));
        CREATE TABLE IF NOT EXISTS gifts (
            id INTEGER PRIMARY KEY AUTOINCREMENT, user INTEGER, kind INTEGER, item INTEGER, num INTEGER, message TEXT, sent INTEGER,
            sender INTEGER DEFAULT -1, expiry INTEGER DEFAULT 0, kept INTEGER DEFAULT 0);
        CREATE TABLE IF NOT EXISTS locks (user INTEGER, kind INTEGER, item INTEGER, PRIMARY KEY (user, kind, item)))");
    registry.index("gifts", "user");
    // CREATE TABLE IF NOT EXISTS leaves an existing gifts table as it is, so these columns are
    // declared separately too, with the same defaults as above.
    registry.column("gifts", "sender", "INTEGER DEFAULT -1");
    registry.column("gifts", "expiry", "INTEGER DEFAULT 0");
    registry.column("gifts", "kept", "INTEGER DEFAULT 0");
    registry.command("user.get_item", getItems);
    registry.command("user.lock_item", lockItems);
    registry.command("item_dictionary.get_item_data", getDictionary);
    registry.command("user.sell_crop", sellCrops);
    registry.listen(giveStarterKit);
    registry.prepare(prepareStock);
    registry.setUp("give", "kind amount [id]", [](Call& call) { give(call, call.user, itemArgument(call)); });
    registry.setUp("hold", "kind amount [id]", setUpHolding);
    registry.setUp("gift", "kind amount [id]",
                   [](Call& call) { sendGift(call, call.user, itemArgument(call), kSetUpGiftText); });
}

} // namespace grelo::server

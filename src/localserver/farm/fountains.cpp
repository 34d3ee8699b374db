/*
 * Lets users put a fountain on their single farm, toss money into it and collect a coin once the
 * day's tosses reach the sum in the fountain's rules. The fountains table holds one object per
 * owner, and wishes holds what a user tossed and whether they took their coin. findFountain joins
 * both with the content's rules into a Fountain, statusFor turns that into what the caller may do,
 * and the commands check it before they change anything. Tosses and taken coins both go through
 * recordWish.
 */
#include "localserver/core/own_days.h"
#include "localserver/core/registry.h"
#include "localserver/farm/farm.h"
#include "localserver/modules/inventory.h"
#include "localserver/modules/relations.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

// addFountain reports this cell for each single farm, so the table stores no position.
constexpr int kAnchor = 387;
constexpr int kSide = 2;
constexpr int kFirstFountain = 101;
constexpr std::array kNeighboursWithFountains{42, 43, 55, 77};

// addFountain puts the value into the farm's block, so the order counts for whoever reads it
// there.
enum class Status { Toss, LastToss, Coin, Tossed, CoinTaken };
// The shared checks use codes 1, 5 and 6; the commands number their own from 2 to 4, so that the
// two never overlap.
enum { kNoSuchFarm = 1 };

/// A fountain as the caller sees it today. Everything tossed is forgotten at midnight.
struct Fountain {
    UserId owner = 0;
    int objectId = 0;
    Json rules;
    std::int64_t tossed = 0;
    bool callerTossed = false;
    bool callerTookCoin = false;

    int price() const { return rules.at("toss_money_num"); }
    // Can fall below zero, since a toss costs the full price: with 100 required, 90 tossed and a
    // price of 30, the next toss leaves -20.
    std::int64_t missing() const { return rules.at("money_rqd_coin_generation").get<int>() - tossed; }

    /// The owner may toss again and again, a friend once a day.
    Status statusFor(UserId caller) const {
        // Tested before the tosses, because a finished coin waits for a friend whether or not they
        // tossed today.
        if (missing() <= 0) return callerTookCoin ? Status::CoinTaken : Status::Coin;
        if (callerTossed && caller != owner) return Status::Tossed;
        return missing() <= price() ? Status::LastToss : Status::Toss;
    }
};

Json rulesOf(Call& call, int objectId) {
    for (const Json& row : call.content.rows("fountain_object_data")) {
        if (row.at("object_id") == objectId) return row;
    }
    return nullptr;
}

// The second SELECT adds a friend's row of another day if its last count is recent enough. UNION
// ALL keeps duplicates, so the condition that l.day differs from today is what stops a row from
// being summed twice.
std::optional<Fountain> findFountain(Call& call, UserId owner) {
    const auto objectId = static_cast<int>(call.db.number("SELECT object FROM fountains WHERE owner = ?", {owner}));
    Fountain fountain{.owner = owner, .objectId = objectId, .rules = rulesOf(call, objectId)};
    // An object without rules in the content counts as no fountain, even if the table has a row
    // for it.
    if (fountain.rules.is_null()) return std::nullopt;

    // With each friend's of a day that may lie on the right clock's.
    for (const Json& wish : call.db.rows(
             "SELECT * FROM wishes WHERE owner = ?1 AND day = ?2 UNION ALL SELECT w.* FROM last_counts AS l JOIN "
             "wishes AS w ON w.owner = l.a AND w.day = l.day AND w.user = l.b WHERE l.count = 'wishes' AND l.a = ?1 "
             "AND l.day != ?2 AND l.at >= ?3",
             {owner, dayOf(call.now), earliestOfToday(call)})) {
        fountain.tossed += wish.at("money").get<std::int64_t>();
        if (wish.at("user") != call.user) continue;
        // A row without money comes from taking a coin and is no toss.
        fountain.callerTossed = fountain.callerTossed || wish.at("money") > 0;
        fountain.callerTookCoin = fountain.callerTookCoin || wish.at("took_coin") == 1;
    }
    return fountain;
}

// Moves the caller's earlier row to today if it still counts, drops their other days and then adds
// to today's row. The three statements depend on this order: deleting first would lose the money
// that is to be carried over.
void recordWish(Call& call, UserId owner, int money, bool tookCoin) {
    const CountKey key{"wishes", owner, call.user};
    const CountingDays days = countingDays(call, key);
    // What may lie on the right clock's day goes on counting in it; an earlier day's is done with.
    if (days.earlier != days.today)
        call.db.run("UPDATE OR IGNORE wishes SET day = ? WHERE owner = ? AND day = ? AND user = ?",
                    {days.today, owner, days.earlier, call.user});
    // This also removes a row that OR IGNORE left behind because today already had one.
    call.db.run("DELETE FROM wishes WHERE owner = ? AND user = ? AND day != ?", {owner, call.user, days.today});
    // Taking a coin adds 0 and so keeps the money. A toss writes false over the flag, but
    // tossMoney gets here only while no coin has been made.
    call.db.run(R"(INSERT INTO wishes VALUES (?, ?, ?, ?, ?) ON CONFLICT DO UPDATE
                   SET money = money + excluded.money, took_coin = excluded.took_coin)",
                {owner, days.today, call.user, money, tookCoin});
    noteCount(call, key);
}

void requireOwnFarm(Call& call) {
    enum { kNotOwnFarm = 5 };
    const UserId owner = call.form.integer("farm_owner_user_id");
    require(userExists(call, owner), kNoSuchFarm);
    require(owner == call.user, kNotOwnFarm);
}

/// The fountain of the caller or of one of their friends.
Fountain reachFountain(Call& call, const char* ownerField) {
    enum { kNoFountain = 5, kStranger };
    const UserId owner = call.form.integer(ownerField);
    require(userExists(call, owner), kNoSuchFarm);
    const std::optional<Fountain> fountain = findFountain(call, owner);
    require(fountain.has_value(), kNoFountain);
    // Checked last, so a stranger at a farm without a fountain gets kNoFountain.
    require(owner == call.user || areFriends(call, call.user, owner), kStranger);
    return *fountain;
}

void install(Call& call) {
    enum { kNotAFountain = 2, kNotHeld, kOccupied };
    call.form.choice("farm", {"Single"});
    requireOwnFarm(call);
    const int objectId = call.form.integer("object_id");
    require(!rulesOf(call, objectId).is_null(), kNotAFountain);
    require(!findFountain(call, call.user), kOccupied);
    // Taking the object changes the inventory, so it follows the other checks.
    require(take(call, call.user, {ItemKind::Object, objectId}), kNotHeld);
    // REPLACE, because findFountain also finds nothing when the owner's row names an object
    // without rules; that row would block a plain INSERT.
    call.db.run("REPLACE INTO fountains VALUES (?, ?)", {call.user, objectId});
}

void removeFountain(Call& call) {
    enum { kNoFountain = 2, kWarehouseFull, kCoinMade };
    requireOwnFarm(call);
    const std::optional<Fountain> fountain = findFountain(call, call.user);
    require(fountain.has_value(), kNoFountain);
    // Holds for the rest of the day even after the owner has taken their coin, since the sum stays
    // reached.
    require(fountain->missing() > 0, kCoinMade);
    const Item item{ItemKind::Object, fountain->objectId};
    require(hasRoom(call, call.user, item), kWarehouseFull);
    give(call, call.user, item);
    call.db.run("DELETE FROM fountains WHERE owner = ?", {call.user});
}

void tossMoney(Call& call) {
    enum { kCoinMade = 2, kMoneyShort, kTossedToday };
    const Fountain fountain = reachFountain(call, "fountain_owner_user_id");
    // Worked out before the toss is recorded, so LastToss means that this very toss completes the
    // coin.
    const Status status = fountain.statusFor(call.user);
    require(fountain.missing() > 0, kCoinMade);
    require(status != Status::Tossed, kTossedToday);
    require(take(call, call.user, {ItemKind::Money, 0, fountain.price()}), kMoneyShort);
    recordWish(call, fountain.owner, fountain.price(), false);
    call.reply["is_coin_generated"] = status == Status::LastToss;
}

void takeCoin(Call& call) {
    enum { kNoCoin = 2 };
    const Fountain fountain = reachFountain(call, "owner_user_id");
    // Each caller takes a coin of their own once a day; the status asks for no toss of theirs,
    // only for the sum.
    require(fountain.statusFor(call.user) == Status::Coin, kNoCoin);
    const int count = fountain.rules.at(fountain.owner == call.user ? "owner_earn_coin_num" : "friend_earn_coin_num");
    award(call, call.user, {ItemKind::Support, fountain.rules.at("coin_id"), count}, "噴泉產生的許願幣");
    recordWish(call, fountain.owner, 0, true);
}

void addFountain(Call& call, const Farm& farm, Json& block) {
    if (farm.kind != FarmKind::Single) return;
    const std::optional<Fountain> fountain = findFountain(call, farm.owner);
    // A farm without a fountain still gets a block, with the default object and the status Toss.
    block["fixed_object"].push_back(
        {{"field_id", kAnchor},
         {"object_id", fountain ? fountain->objectId : call.content.constant("FOUNTAIN_DEFAULT_OBJECT_ID")},
         {"object_kind", "Fountain"},
         {"w", kSide},
         {"h", kSide},
         {"reverse", 0},
         {"status", fountain ? fountain->statusFor(call.user) : Status::Toss}});
}

void seedFountains(Call& call) {
    for (const UserId owner : kNeighboursWithFountains) {
        // Spreads three objects over the owners: 42 gets 101, 43 and 55 get 102, and 77 gets 103.
        call.db.run("INSERT INTO fountains VALUES (?, ?)", {owner, kFirstFountain + owner % 3});
    }
}

/// There is no shop to buy one in.
void giveFountain(Call& call, const Deed& deed) {
    // It goes into the inventory, from where install takes it.
    if (deed.kind == Deed::Kind::Register) give(call, deed.user, {ItemKind::Object, kFirstFountain});
}

} // namespace

void addFountainModule(Registry& registry) {
    registry.tables("CREATE TABLE IF NOT EXISTS fountains (owner INTEGER PRIMARY KEY, object INTEGER)");
    // recordWish relies on this primary key for both OR IGNORE and ON CONFLICT.
    registry.tables(R"(CREATE TABLE IF NOT EXISTS wishes (owner INTEGER, day INTEGER, user INTEGER, money INTEGER,
        took_coin INTEGER, PRIMARY KEY (owner, day, user)))");
    // A friend's row of a fountain, which each toss carries to today.
    registry.index("wishes", "owner, user");
    registry.seed("fountains", seedFountains);
    registry.listen(giveFountain);
    registry.extendFarm(addFountain);
    registry.command("fountain.install", install);
    registry.command("fountain.remove", removeFountain);
    registry.command("fountain.toss_money", tossMoney);
    registry.command("fountain.generate", takeCoin);
}

} // namespace grelo::server

#include <algorithm>
#include <charconv>
#include <optional>

#include "engine/base/log.h"
#include "localserver/core/calendar.h"
#include "localserver/core/registry.h"
#include "localserver/core/secrets.h"
#include "localserver/core/world_time.h"
#include "localserver/modules/inventory.h"

namespace grelo::server {
namespace {

/// The protocol's item kind of a paid all-gacha ticket.
constexpr ItemKind kPaidAllGachaTicket = static_cast<ItemKind>(13);

/// What the store sells, by the billing item id: gold, all-gacha tickets, or a daily pack that hands out `gold` on
/// each of `days` days.
struct StoreProduct {
    int id;
    std::string_view productId;
    std::string_view name;
    std::string_view text;
    int price; ///< In New Taiwan dollars, for the month's spend.
    int gold = 0;
    int tickets = 0;
    int days = 0;
};

constexpr StoreProduct kProducts[] = {
    {1, "gold_30", "30鑽石", "少量補充，隨時用得上。", 30, 30},
    {2, "gold_100", "100鑽石", "最受歡迎的份量。", 90, 100},
    {3, "gold_350", "350鑽石", "大份量，多送了一些。", 290, 350},
    {4, "gold_1000", "1,000鑽石", "一次買齊，最划算！", 790, 1000},
    {11, "ticket_1", "通用轉蛋券 1張", "哪一台轉蛋都能用。", 60, 0, 1},
    {12, "ticket_5", "通用轉蛋券 5張", "五張一起買更方便。", 270, 0, 5},
    {21, "daily_7", "七日鑽石禮包", "連續七天，每天領10鑽石。", 150, 10, 0, 7},
};

/// The sandbox store signs every receipt so, and charges nothing.
constexpr std::string_view kSandboxSignature = "sandbox";
/// Every order id is kept for good, so one far longer than a store's is turned down.
constexpr std::size_t kLongestOrderId = 64;
/// How long a release before (2a014b08 to 84ccfc8a) remembered the order id of a dated receipt, after its purchase
/// by the world's clock: it forgot older ones, so such a receipt may have been paid already.
constexpr Time kOrderKeptBefore = 7 * Time{kDay};
/// Undated receipts that one account may have taken, since their order ids are never forgotten. That release left at
/// most one waiting on a device; the rest allow for a player who kept a data folder of another device.
constexpr int kUndatedPerAccount = 5;
/// Receipts that one account may have verified within an hour; a store lets nobody buy faster.
constexpr int kReceiptsPerHour = 30;
/// The setting that holds the first start of a world that kept every order id, when a release that forgot them may
/// have opened it before; a world that no such release opened has none.
constexpr const char* kKeptSince = "receipts_kept_since";
/// The same start by the machine's clock, which dates the receipts, with the machine's set-backs then counted
/// (`machineSetBack`).
constexpr const char* kKeptSinceByTheMachine = "receipts_kept_since_by_the_machine";
/// Counts, for the next start to say, the order ids that another release's start would have forgotten.
constexpr const char* kKeptFromAnotherRelease = "receipts_kept_from_another_release";
/// The setting that holds the world's own number, from which the accounts' names for the store are made.
constexpr const char* kAccountSalt = "store_account_salt";
/// Hex digits of the digest in an account's name for the store: enough that no other world's name passes for one.
constexpr std::size_t kAccountDigest = 24;

const StoreProduct* findProduct(std::string_view productId) {
    const StoreProduct* found = std::ranges::find(kProducts, productId, &StoreProduct::productId);
    return found == std::end(kProducts) ? nullptr : found;
}

std::string textOf(const Json& receipt, const char* key) {
    const auto found = receipt.find(key);
    return found != receipt.end() && found->is_string() ? found->get<std::string>() : "";
}

/// The first moment of the calendar month of `time`.
Time startOfMonth(Time time) {
    return startOfDay(dayOf(time) - localTime(time).day + 1);
}

/// Kept as a running figure, so that the store page costs the same however much was bought.
std::int64_t monthlySpend(Call& call) {
    return call.db.number("SELECT amount FROM monthly_spend WHERE user = ? AND month = ?",
                          {call.user, startOfMonth(call.now)});
}

void addToMonthlySpend(Call& call, UserId user, int price) {
    call.db.run(
        "INSERT INTO monthly_spend VALUES (?1, ?2, ?3) ON CONFLICT (user) DO UPDATE SET "
        "amount = CASE WHEN month = ?2 THEN amount + ?3 ELSE ?3 END, month = ?2",
        {user, startOfMonth(call.now), price});
}

/// The codes of `billing.verify`. Only 2 and 6 say that the receipt itself is false, and 4 that it was paid: the game
/// forgets a receipt on those alone, and keeps it and sends it again on any other refusal.
enum VerifyCode { kBadReceipt = 2, kTryLater = 3, kAlreadyUsed = 4, kWrongProduct = 6 };

/// The digest that makes an account's name for the store this world's own.
std::string accountDigest(Call& call, UserId user) {
    const std::int64_t salt = call.db.number("SELECT value FROM settings WHERE name = ?", {kAccountSalt});
    return digest(fmt::format("{}:{}", salt, user)).substr(0, kAccountDigest);
}

/// What the game hands the store with a purchase, and the store writes into its receipt, as a store's
/// buyer account: "1001-" and a digest that only this world makes. Whichever device later sends the receipt,
/// it is paid to that account.
std::string accountName(Call& call, UserId user) {
    return fmt::format("{}-{}", user, accountDigest(call, user));
}

/// The account that a receipt names, if it is one of this world's.
std::optional<UserId> accountNamed(Call& call, const std::string& name) {
    const std::size_t dash = name.find('-');
    if (dash == std::string::npos) return std::nullopt;
    UserId user = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + dash, user);
    if (error != std::errc() || end != name.data() + dash || user <= 0) return std::nullopt;
    if (name.substr(dash + 1) != accountDigest(call, user)) return std::nullopt;
    if (call.db.number("SELECT COUNT(*) FROM users WHERE id = ?", {user}) == 0) return std::nullopt;
    return user;
}

/// Who bought what a receipt names, and whether the record of a move off the sending device said so.
struct Buyer {
    UserId user = 0;
    bool leftDevice = false;
};

/// A receipt of this release names its account. One of a release before names none: it is the account's that a move
/// took off the device that sends it, if one did, whoever has registered on that device since; or else the device's
/// player's. Such a device keeps its id however long it was away, since its login makes it again as the move left it.
Buyer buyerOf(Call& call, const Json& receipt) {
    const auto named = receipt.find("buyerAccount");
    if (named != receipt.end()) {
        const std::optional<UserId> buyer =
            named->is_string() ? accountNamed(call, named->get<std::string>()) : std::nullopt;
        // Another world's account, or none at all: never this world's to pay.
        require(buyer.has_value(), kBadReceipt);
        return {.user = *buyer};
    }
    if (const UserId left = call.db.number("SELECT user FROM devices_left WHERE device = ?", {call.device}); left != 0)
        return {.user = left, .leftDevice = true};
    // Kept by the game, which asks again once the device has a player.
    require(call.user != 0, kNotRegistered);
    return {.user = call.user};
}

/// For a world that a release before started first, the lowest that the machine's clock can have read since: that
/// start's reading with the set-backs found since taken off.
Time lowestSince(Call& call) {
    return call.db.number("SELECT value FROM settings WHERE name = ?", {kKeptSinceByTheMachine}) -
           machineSetBack(call.db);
}

/// Whether a release that forgot the order ids of older receipts may have paid one bought at `bought` (by the
/// device's clock) and forgotten it. It forgot a receipt 7 days after its purchase by the world's clock, and it
/// forgets none since the first start that keeps every id, so only a receipt bought before that start, by the
/// machine that dates receipts, and more than 7 days before it by the world can be such a one. The machine's clock
/// may have been set back since: a receipt dated by a moment it may have read since that start may have been bought
/// since, and is never taken for one bought before, whatever the clock does later; one that it has not read, though
/// the clock is set back below it, is still old. A receipt dated years before the start, or before any release, was
/// dated by a clock gone wrong, and is told by its order id alone.
bool mayHaveBeenForgotten(Call& call, Time bought) {
    const Json kept = call.db.row("SELECT value FROM settings WHERE name = ?", {kKeptSince});
    if (kept.is_null()) return false;
    const Time since = kept.at("value");
    return bought < since - kOrderKeptBefore && bought + kTrustedStep >= since && bought >= kEarliestTrusted &&
           !machineMayHaveRead(call.db, bought);
}

/// When the store charged, in the server's seconds.
struct PurchaseTime {
    bool dated = false;
    std::optional<Time> at;
};

/// A receipt without the field is of the release before receipts were dated; one with a field that is no number
/// has no time.
PurchaseTime boughtAt(const Json& receipt) {
    const auto found = receipt.find("purchaseTime");
    if (found == receipt.end()) return {};
    if (!found->is_number_integer()) return {.dated = true};
    return {.dated = true, .at = found->get<std::int64_t>() / 1000};
}

void listItems(Call& call) {
    call.reply["items"] = Json::array();
    call.reply["daily_packs"] = Json::array();
    for (const StoreProduct& product : kProducts) {
        const bool daily = product.days > 0;
        call.reply["items"].push_back({
            {"product_id", product.productId},
            {"name", product.name},
            {"gold", product.gold},
            {"price", product.price},
            {"text", product.text},
            // Ticket and daily-pack rows are banners; the gold page draws its own.
            {"image_path", product.tickets > 0 || daily ? fmt::format("shop/{}.png", product.productId) : ""},
            {"img_ver", 0},
            {"algt", product.tickets},
            // The client sells no second pack while one runs, by "valid_daily_pack".
            {"buyable", -1},
            {"id", product.id},
            {"ed_dttm", ""},
            {"limit_type", daily ? 1 : 0},
        });
        if (daily)
            call.reply["daily_packs"].push_back({{"id", product.id}, {"gold", product.gold}, {"num", product.days}});
    }
    Json running = Json::array();
    for (const StoreProduct& product : kProducts) {
        if (product.days == 0) continue;
        for (Json pack : call.db.rows("SELECT gold, num, cnt, name FROM daily_packs WHERE user = ? AND name = ? AND "
                                      "cnt < num",
                                      {call.user, std::string(product.name)})) {
            pack["id"] = product.id;
            pack["image_path"] = "";
            pack["img_ver"] = 0;
            running.push_back(std::move(pack));
        }
    }
    call.reply["valid_daily_pack"] = std::move(running);
    call.reply["enable_daily_pack_duplication"] = false;
    call.reply["monthly_amount"] = monthlySpend(call);
    call.reply["algt"] = held(call, call.user, kPaidAllGachaTicket);
    // The game hands it to the store with each purchase, and the store writes it into the receipt.
    call.reply["store_account"] = accountName(call, call.user);
}

void verifyPurchase(Call& call) {
    // A store that signs inside its receipt sends it whole, with the signature as one of its fields.
    const bool whole = call.form.has("receipt");
    const Json receipt = call.form.jsonOr(whole ? "receipt" : "data", Json());
    const std::string order = textOf(receipt, "orderId");
    const std::string signature = whole ? textOf(receipt, "signature") : call.form.text("signature");
    require(!order.empty() && order.size() <= kLongestOrderId && signature == kSandboxSignature, kBadReceipt);
    // What the store charged is what its receipt names; the billing item that the device sends beside it is its own
    // note, which a lost or rewritten file may have got wrong, and decides nothing.
    call.form.integer("id");
    const StoreProduct* product = findProduct(textOf(receipt, "productId"));
    require(product != nullptr, kWrongProduct);
    // Paid once, whenever it comes again, whoever sends it and whatever either clock did since.
    require(call.db.number("SELECT COUNT(*) FROM receipts WHERE id = ?", {order}) == 0, kAlreadyUsed);
    const auto [buyer, leftDevice] = buyerOf(call, receipt);
    // Its time decides nothing but this: only a receipt that a release forgetting order ids may have paid is old.
    // A device clock ahead of the world's, by any amount, changes nothing.
    const PurchaseTime bought = boughtAt(receipt);
    require(!bought.dated || (bought.at && !mayHaveBeenForgotten(call, *bought.at)), kBadReceipt);
    // Counted by the world's time of arrival. The receipt is kept by the game and sent again later, as after a lost
    // connection.
    require(call.db.number("SELECT COUNT(*) FROM receipt_arrivals WHERE user = ? AND at > ?",
                           {buyer, call.now - Time{kHour}}) < kReceiptsPerHour,
            kTryLater);
    require(bought.dated || (call.db.number("SELECT COALESCE(MAX(num), 0) FROM undated_receipts WHERE user = ?",
                                            {buyer}) < kUndatedPerAccount &&
                             call.db.number("SELECT COUNT(*) FROM forgotten_receipts") == 0),
            kBadReceipt);
    if (bought.dated) {
        call.db.run("INSERT INTO receipts (id, user, price, at, bought) VALUES (?, ?, ?, ?, ?)",
                    {order, buyer, product->price, call.now, *bought.at});
    } else {
        call.db.run("INSERT INTO receipts (id, user, price, at, bought) VALUES (?, ?, ?, ?, NULL)",
                    {order, buyer, product->price, call.now});
        call.db.run("INSERT INTO undated_receipts VALUES (?, 1) ON CONFLICT (user) DO UPDATE SET num = num + 1",
                    {buyer});
    }
    // That release kept one receipt waiting on a device: nothing more of that account's comes from there.
    if (leftDevice) call.db.run("DELETE FROM devices_left WHERE device = ?", {call.device});
    call.db.run("DELETE FROM receipt_arrivals WHERE user = ? AND at <= ?", {buyer, call.now - Time{kHour}});
    call.db.run("INSERT INTO receipt_arrivals VALUES (?, ?)", {buyer, call.now});
    addToMonthlySpend(call, buyer, product->price);

    if (product->days > 0) {
        // The first day's share comes at once; the login bonuses hand out the others, a day at a time. The store
        // page sells no second pack while one runs, but one that the store charged all the same (a page loaded
        // before another copy of the game bought one) runs beside it: the store has been paid.
        call.db.run("INSERT INTO daily_packs (user, name, gold, num, cnt, day, paid) VALUES (?, ?, ?, ?, 1, ?, ?)",
                    {buyer, std::string(product->name), product->gold, product->days, dayOf(call.now), call.now});
        give(call, buyer, {ItemKind::Gold, 0, product->gold});
    } else if (product->tickets > 0) {
        give(call, buyer, {kPaidAllGachaTicket, 0, product->tickets});
    } else {
        give(call, buyer, {ItemKind::Gold, 0, product->gold});
    }
    call.reply["items"] = Json::array({{{"price", product->price}, {"product_id", product->productId}}});
    // Bought under another account than the caller's, or by a device that has none now: the game says where it went.
    if (buyer != call.user) {
        call.reply["paid_to"] = buyer;
        call.reply["paid_to_name"] = call.db.row("SELECT name FROM users WHERE id = ?", {buyer}).at("name");
    }
}

/// A world saved before the month's spend was kept counts it once. Its receipts were undated, and so are kept for good:
/// the same receipt may still come from a device of that release.
void countMonthlySpend(Call& call) {
    call.db.run("UPDATE receipts SET bought = NULL WHERE bought = 0");
    call.db.run(
        "INSERT OR REPLACE INTO monthly_spend SELECT user, ?1, SUM(price) FROM receipts WHERE at >= ?1 "
        "GROUP BY user",
        {startOfMonth(call.now)});
}

/// A world saved before arrivals were kept counts the last hour's from its receipts.
void countArrivals(Call& call) {
    call.db.run("INSERT INTO receipt_arrivals SELECT user, at FROM receipts WHERE at > ?", {call.now - Time{kHour}});
}

/// Whether a release that dated undated receipts by their arrival has opened the world: it counted the month's
/// spend, and a later start kept arrivals. Seeds are written in the order they run, so the two stand side by side
/// only when one start ran both.
bool datedByArrival(Call& call) {
    const auto spend = call.db.number("SELECT rowid FROM seeds WHERE name = 'monthly_spend'");
    const auto arrivals = call.db.number("SELECT rowid FROM seeds WHERE name = 'receipt_arrivals'");
    return spend != 0 && arrivals > spend + 1;
}

/// That release dated the undated receipts of the world by their arrival, and forgot their order ids a week later,
/// while the same receipts could still be sent again. Those it still holds (dated just so) are kept for good, with a
/// receipt of a later release whose purchase and arrival fell in one second. Those it forgot are known by nothing
/// that the world kept, so such a world takes no receipt without a time that it does not know.
void keepReceiptsDatedByArrival(Call& call) {
    call.db.run("UPDATE receipts SET bought = NULL WHERE bought = at");
    if (datedByArrival(call)) call.db.run("INSERT INTO forgotten_receipts VALUES (?)", {call.now});
}

/// Each world has a number of its own, so that the name it gives an account for the store is known by no other world.
void makeAccountSalt(Call& call) {
    call.db.run("INSERT OR IGNORE INTO settings VALUES (?, ?)", {kAccountSalt, std::stoll(newSecret(18, "123456789"))});
}

/// This start is the first that keeps every order id, which a release before did not: it forgot a dated receipt's
/// a week after its purchase. What it may have forgotten was bought before now, which is the world's moment, read
/// before this step whether or not the world kept a clock.
void keepOrderIdsFromNow(Call& call) {
    // A reading the world does not trust dates no receipt: the world's moment stands for it.
    const bool trusted = tookReading(call.db, call.now, call.machine);
    const Time machine = trusted ? call.machine : call.now;
    // By the machine with its set-backs counted too, which the releases before compare on; the world's moment, which
    // a right reading with the count added never falls behind, stands for it counted.
    call.db.run("REPLACE INTO settings VALUES (?, ?), (?, ?), (?, ?)",
                {kKeptSince, std::max(call.now, machine), kKeptSinceByTheMachine,
                 trusted ? machine + machineSetBack(call.db) : call.now, kMachineFrom, machine});
    keepLastReading(call.db, call.machine, call.steady);
}

/// A world that a release before started first kept no reading to follow from: the one its count gives is the lowest
/// that any reading since can have been, and the world follows the machine from there.
void keepLowestReading(Call& call) {
    if (call.db.row("SELECT value FROM settings WHERE name = ?", {kKeptSince}).is_null()) return;
    call.db.run("INSERT OR IGNORE INTO settings VALUES (?, ?)", {kMachineFrom, lowestSince(call)});
    keepLastReading(call.db, call.machine, call.steady);
}

/// Run only where the month's spend is counted at this same start: a new world, or one that no release counting it
/// opened, and so none that forgot order ids (the two came in together). Every order id it took is known.
void neverForgotOrderIds(Call& call) {
    call.db.run("DELETE FROM settings WHERE name IN (?, ?, ?)", {kKeptSince, kKeptSinceByTheMachine, kMachineFrom});
}

/// A release before that starts the world again (a player back on an older build) forgets the order ids of receipts
/// over a week old, at each start, and would pay them again; this release deletes none, and the world's trigger keeps
/// every one from it and counts them. Said once.
void tellOrderIdsKept(Call& call) {
    const Json kept = call.db.row("SELECT value FROM settings WHERE name = ?", {kKeptFromAnotherRelease});
    if (kept.is_null()) return;
    log::warn(
        "A release that forgets order ids started this world after this one and would have forgotten {} of "
        "them: each is kept, and its receipt is told that it was paid.",
        kept.at("value").get<std::int64_t>());
    call.db.run("DELETE FROM settings WHERE name = ?", {kKeptFromAnotherRelease});
}

/// The order ids stay: a purchase's record is worth keeping, and no bound on a clock could tell when its receipt
/// can no longer come.
void forgetOldArrivals(Call& call) {
    call.db.run("DELETE FROM receipt_arrivals WHERE at <= ?", {call.now - Time{kHour}});
}

} // namespace

void addBillingModule(Registry& registry) {
    registry.tables(R"(
        CREATE TABLE IF NOT EXISTS receipts (id TEXT PRIMARY KEY, user INTEGER, price INTEGER, at INTEGER);
        CREATE TABLE IF NOT EXISTS monthly_spend (user INTEGER PRIMARY KEY, month INTEGER, amount INTEGER);
        CREATE TABLE IF NOT EXISTS receipt_arrivals (user INTEGER, at INTEGER);
        CREATE TABLE IF NOT EXISTS undated_receipts (user INTEGER PRIMARY KEY, num INTEGER);
        CREATE TABLE IF NOT EXISTS forgotten_receipts (since INTEGER);
        -- This release deletes no receipt; an older one that starts the world again would forget them.
        CREATE TRIGGER IF NOT EXISTS receipts_never_forgotten BEFORE DELETE ON receipts BEGIN
            INSERT INTO settings VALUES ('receipts_kept_from_another_release', 1)
                ON CONFLICT (name) DO UPDATE SET value = value + 1;
            SELECT RAISE(IGNORE);
        END)");
    registry.column("receipts", "bought", "INTEGER DEFAULT 0");
    registry.index("receipts", "user, at");
    registry.index("receipts", "bought");
    registry.index("receipt_arrivals", "user, at");
    registry.seed("monthly_spend", countMonthlySpend);
    registry.seed("receipt_arrivals", countArrivals);
    registry.seed("receipts dated by arrival", keepReceiptsDatedByArrival);
    registry.seed("store_account_salt", makeAccountSalt);
    // In this order: the second undoes the first in a world that no release forgetting order ids opened.
    registry.seed("receipt order ids kept", keepOrderIdsFromNow);
    registry.seed("receipt order ids never forgotten", neverForgotOrderIds, "monthly_spend");
    registry.onStart(keepLowestReading);
    registry.onStart(forgetOldArrivals);
    registry.onStart(tellOrderIdsKept);
    registry.command("billing.get_item", listItems);
    // A device that an account has moved off, or that has none yet, still delivers what it holds to its buyer.
    registry.command("billing.verify", verifyPurchase, Access::Session);
}

} // namespace grelo::server

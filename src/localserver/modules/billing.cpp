#include <algorithm>
#include <optional>

#include "localserver/core/calendar.h"
#include "localserver/core/registry.h"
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
/// A receipt older than this by the machine's clock is refused: a release before forgot the order ids of older
/// ones, so such a receipt may have been paid already. The store dates a receipt by the device's clock, which on a
/// lone player's machine is the server's; the world's may be ahead of both.
constexpr Time kFreshFor = 7 * Time{kDay};
/// Undated receipts that one account may have taken, since their order ids are never forgotten. That release left at
/// most one waiting on a device; the rest allow for a player who kept a data folder of another device.
constexpr int kUndatedPerAccount = 5;
/// A device's clock may run ahead of the server's by this much. A receipt dated while the machine's clock ran ahead
/// is no later than the world's time, which walked with it.
constexpr Time kClockAhead = kDay;
/// Receipts that one account may have verified within an hour; a store lets nobody buy faster.
constexpr int kReceiptsPerHour = 30;

const StoreProduct* findProduct(int id) {
    const StoreProduct* found = std::ranges::find(kProducts, id, &StoreProduct::id);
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

void addToMonthlySpend(Call& call, int price) {
    call.db.run(
        "INSERT INTO monthly_spend VALUES (?1, ?2, ?3) ON CONFLICT (user) DO UPDATE SET "
        "amount = CASE WHEN month = ?2 THEN amount + ?3 ELSE ?3 END, month = ?2",
        {call.user, startOfMonth(call.now), price});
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
            // The client refuses a second pack while one runs, by "valid_daily_pack".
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
}

void verifyPurchase(Call& call) {
    enum { kBadReceipt = 2, kTryLater = 3, kAlreadyUsed = 4, kWrongProduct = 6, kLimitReached = 12 };
    // A store that signs inside its receipt sends it whole, with the signature as one of its fields.
    const bool whole = call.form.has("receipt");
    const Json receipt = call.form.jsonOr(whole ? "receipt" : "data", Json());
    const std::string order = textOf(receipt, "orderId");
    const std::string signature = whole ? textOf(receipt, "signature") : call.form.text("signature");
    require(!order.empty() && order.size() <= kLongestOrderId && signature == kSandboxSignature, kBadReceipt);
    const StoreProduct* product = findProduct(call.form.integer("id"));
    require(product != nullptr && product->productId == textOf(receipt, "productId"), kWrongProduct);
    // Paid once, whenever it comes again and whatever either clock did since.
    require(call.db.number("SELECT COUNT(*) FROM receipts WHERE id = ?", {order}) == 0, kAlreadyUsed);
    // Judged on the clock that dated it, never as old because the world is ahead.
    const PurchaseTime bought = boughtAt(receipt);
    require(
        !bought.dated || (bought.at && *bought.at >= call.machine - kFreshFor && *bought.at <= call.now + kClockAhead),
        kBadReceipt);
    // Counted by the world's time of arrival. The receipt is kept by the game and sent again later, as after a lost
    // connection.
    require(call.db.number("SELECT COUNT(*) FROM receipt_arrivals WHERE user = ? AND at > ?",
                           {call.user, call.now - Time{kHour}}) < kReceiptsPerHour,
            kTryLater);
    require(bought.dated || (call.db.number("SELECT COALESCE(MAX(num), 0) FROM undated_receipts WHERE user = ?",
                                            {call.user}) < kUndatedPerAccount &&
                             call.db.number("SELECT COUNT(*) FROM forgotten_receipts") == 0),
            kBadReceipt);
    // One pack runs at a time, as the store page tells the game; each would otherwise be listed and paid out daily.
    require(product->days == 0 ||
                call.db.number("SELECT COUNT(*) FROM daily_packs WHERE user = ? AND name = ? AND cnt < num",
                               {call.user, std::string(product->name)}) == 0,
            kLimitReached);
    if (bought.dated) {
        call.db.run("INSERT INTO receipts (id, user, price, at, bought) VALUES (?, ?, ?, ?, ?)",
                    {order, call.user, product->price, call.now, *bought.at});
    } else {
        call.db.run("INSERT INTO receipts (id, user, price, at, bought) VALUES (?, ?, ?, ?, NULL)",
                    {order, call.user, product->price, call.now});
        call.db.run("INSERT INTO undated_receipts VALUES (?, 1) ON CONFLICT (user) DO UPDATE SET num = num + 1",
                    {call.user});
    }
    call.db.run("DELETE FROM receipt_arrivals WHERE user = ? AND at <= ?", {call.user, call.now - Time{kHour}});
    call.db.run("INSERT INTO receipt_arrivals VALUES (?, ?)", {call.user, call.now});
    addToMonthlySpend(call, product->price);

    if (product->days > 0) {
        // The first day's share comes at once; the login bonuses hand out the others, a day at a time.
        call.db.run("INSERT INTO daily_packs VALUES (NULL, ?, ?, ?, ?, 1, ?)",
                    {call.user, std::string(product->name), product->gold, product->days, dayOf(call.now)});
        give(call, call.user, {ItemKind::Gold, 0, product->gold});
    } else if (product->tickets > 0) {
        give(call, call.user, {kPaidAllGachaTicket, 0, product->tickets});
    } else {
        give(call, call.user, {ItemKind::Gold, 0, product->gold});
    }
    call.reply["items"] = Json::array({{{"price", product->price}, {"product_id", product->productId}}});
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
        CREATE TABLE IF NOT EXISTS forgotten_receipts (since INTEGER))");
    registry.column("receipts", "bought", "INTEGER DEFAULT 0");
    registry.index("receipts", "user, at");
    registry.index("receipts", "bought");
    registry.index("receipt_arrivals", "user, at");
    registry.seed("monthly_spend", countMonthlySpend);
    registry.seed("receipt_arrivals", countArrivals);
    registry.seed("receipts dated by arrival", keepReceiptsDatedByArrival);
    registry.onStart(forgetOldArrivals);
    registry.command("billing.get_item", listItems);
    registry.command("billing.verify", verifyPurchase);
}

} // namespace grelo::server

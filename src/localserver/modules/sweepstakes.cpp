#include <algorithm>
#include <map>

#include "localserver/core/registry.h"
#include "localserver/modules/consumption.h"
#include "localserver/modules/inventory.h"

namespace grelo::server {
namespace {

enum ApplyCode { kNoSuchSweepstakes = 1, kLimitReached = 2, kBadCount = 3, kTooLittleMoney = 4, kTooLittleGold = 5 };

/// The most entries that one request may buy.
constexpr int kMostAtOnce = 10;

/// Each sweepstakes runs in rounds of whole days, one after the other, and is drawn when a round ends.
int dayInRounds(const Json& sweep, Time now) {
    return dayOf(now) + sweep.value("offset_days", 0);
}

int roundOf(const Json& sweep, Time now) {
    return dayInRounds(sweep, now) / sweep.at("round_days").get<int>();
}

Time endOfRound(const Json& sweep, Time now) {
    const int days = sweep.at("round_days");
    const int daysLeft = days - dayInRounds(sweep, now) % days;
    return startOfDay(dayOf(now) + daysLeft);
}

const Json& catalogue(Call& call) {
    return call.content.file("server/sweepstakes.json");
}

Item itemOf(const Json& block) {
    return block.get<Item>();
}

Item priceOf(const Json& sweep, std::int64_t entries) {
    const ItemKind currency = sweep.at("apply_type") == 0 ? ItemKind::Money : ItemKind::Gold;
    return {currency, 0, sweep.at("apply_prize").get<std::int64_t>() * entries};
}

std::int64_t entriesOf(Call& call, UserId user, int sweep, int round) {
    return call.db.number("SELECT num FROM sweep_entries WHERE user = ? AND sweep = ? AND round = ?",
                          {user, sweep, round});
}

/// The neighbours buy tickets too, so a player's chance is never certain.
int neighbourTickets(int sweep, int round) {
    return 24 + (sweep * 7 + round * 13) % 17;
}

/// One result line for each player and outcome; the prizes go to the gift box, and since the entries were paid for,
/// they never lapse.
void writeResult(Call& call, UserId user, const Json& sweep, bool won, std::int64_t entries) {
    if (entries == 0) return;
    const Item each = itemOf(sweep.at(won ? "win" : "lose"));
    call.db.run("INSERT INTO sweep_results VALUES (NULL, ?, ?, ?, ?, ?, ?)",
                {user, won, entries, each.kind, each.id, each.count});
    sendGift(call, user, {each.kind, each.id, each.count * entries}, won ? "抽獎獎品" : "抽獎參加獎", GiftLife::Kept);
}

void draw(Call& call, const Json& sweep, int round) {
    const int id = sweep.at("id");
    std::vector<UserId> tickets(neighbourTickets(id, round), 0);
    const Json entries =
        call.db.rows("SELECT user, num FROM sweep_entries WHERE sweep = ? AND round = ? ORDER BY user", {id, round});
    for (const Json& entry : entries) tickets.insert(tickets.end(), entry.at("num").get<int>(), entry.at("user"));

    std::map<UserId, std::int64_t> wins;
    for (int left = sweep.at("win_num"); left > 0 && !tickets.empty(); --left) {
        const auto drawn = tickets.begin() + call.dice.below(static_cast<int>(tickets.size()));
        if (*drawn != 0) ++wins[*drawn];
        tickets.erase(drawn);
    }
    for (const Json& entry : entries) {
        const UserId user = entry.at("user");
        const std::int64_t won = wins[user];
        writeResult(call, user, sweep, true, won);
        writeResult(call, user, sweep, false, entry.at("num").get<std::int64_t>() - won);
    }
    call.db.run("DELETE FROM sweep_entries WHERE sweep = ? AND round = ?", {id, round});
}

/// Every round that has ended since it was last looked at. On the world's own days or a line it doubts, where a right
/// clock's round ends is not known, and none is drawn until a reading the world believes places it.
void drawEnded(Call& call) {
    if (onADoubtedLine(call.db, call.steady)) return;
    for (const Json& sweep : catalogue(call)) {
        const int current = roundOf(sweep, call.now);
        for (const int round : call.db.numbers("SELECT DISTINCT round FROM sweep_entries WHERE sweep = ? AND round < ?",
                                               {sweep.at("id").get<int>(), current})) {
            draw(call, sweep, round);
        }
    }
}

Json listed(Call& call, const Json& sweep) {
    const int id = sweep.at("id");
    const Item win = itemOf(sweep.at("win"));
    const Item lose = itemOf(sweep.at("lose"));
    const Time end = endOfRound(sweep, call.now);
    return {
        {"id", id},
        {"win_num", sweep.at("win_num")},
        {"multiple_win_flag", 1},
        {"apply_type", sweep.at("apply_type")},
        {"apply_prize", sweep.at("apply_prize")},
        {"apply_num_limit", sweep.at("apply_num_limit")},
        {"win_item_kind", win.kind},
        {"win_item_id", win.id},
        {"win_item_num", win.count},
        {"lose_item_kind", lose.kind},
        {"lose_item_id", lose.id},
        {"lose_item_num", lose.count},
        {"apply_num", entriesOf(call, call.user, id, roundOf(sweep, call.now))},
        // The last second of the round, as players read an end.
        {"ed_dttm", formatTime(end - 1)},
        {"remaining_time", end - call.now},
    };
}

void list(Call& call) {
    drawEnded(call);
    Json& rows = call.reply["list"] = Json::array();
    for (const Json& sweep : catalogue(call)) rows.push_back(listed(call, sweep));
}

void apply(Call& call) {
    drawEnded(call);
    const Json& sweeps = catalogue(call);
    const int wanted = call.form.integer("id");
    const auto found = std::ranges::find_if(sweeps, [wanted](const Json& s) { return s.at("id") == wanted; });
    require(found != sweeps.end(), kNoSuchSweepstakes);
    const Json& sweep = *found;
    const std::int64_t count = call.form.integer("num");
    require(count >= 1 && count <= kMostAtOnce, kBadCount);

    const int id = sweep.at("id");
    const int round = roundOf(sweep, call.now);
    const std::int64_t limit = sweep.at("apply_num_limit");
    require(limit <= 0 || entriesOf(call, call.user, id, round) + count <= limit, kLimitReached);
    const Item price = priceOf(sweep, count);
    require(pay(call, call.user, price, ConsumeType::LotteryApply, listed(call, sweep)),
            price.kind == ItemKind::Money ? kTooLittleMoney : kTooLittleGold);
    call.db.run("INSERT INTO sweep_entries VALUES (?, ?, ?, ?) ON CONFLICT DO UPDATE SET num = num + ?4",
                {call.user, id, round, count});
}

/// The prizes are in the gift box already; each result is reported once.
void reportResults(Call& call) {
    drawEnded(call);
    const Json results = call.db.rows(
        "SELECT id, won, num, item_kind, item_id, item_num FROM sweep_results WHERE user = ? ORDER BY id", {call.user});
    if (results.empty()) return;
    call.reply["sweep_confirm_result"] = results;
    call.db.run("DELETE FROM sweep_results WHERE user = ?", {call.user});
}

void setUpResult(Call& call) {
    const int won = call.form.choice("outcome", {"lost", "won"});
    const Item prize = itemArgument(call);
    call.db.run("INSERT INTO sweep_results VALUES (NULL, ?, ?, 1, ?, ?, ?)",
                {call.user, won, prize.kind, prize.id, prize.count});
    sendGift(call, call.user, prize, won != 0 ? "抽獎獎品" : "抽獎參加獎", GiftLife::Kept);
}

/// The shop's top page tells how many entries the player can still make in the running rounds.
void addShopFacts(Call& call) {
    std::int64_t left = 0;
    for (const Json& sweep : catalogue(call)) {
        const int limit = sweep.at("apply_num_limit");
        const std::int64_t made = entriesOf(call, call.user, sweep.at("id"), roundOf(sweep, call.now));
        left += limit > 0 ? std::max<std::int64_t>(0, limit - made) : kMostAtOnce;
    }
    call.reply["sweep"] = {{"is_accept_sweep", !catalogue(call).empty()}, {"can_apply_num", left}};
}

} // namespace

void addSweepstakesModule(Registry& registry) {
    registry.tables(R"(CREATE TABLE IF NOT EXISTS sweep_results (
        id INTEGER PRIMARY KEY, user INTEGER, won INTEGER, num INTEGER, item_kind INTEGER, item_id INTEGER,
        item_num INTEGER))");
    registry.index("sweep_results", "user");
    registry.tables(R"(CREATE TABLE IF NOT EXISTS sweep_entries (
        user INTEGER, sweep INTEGER, round INTEGER, num INTEGER, PRIMARY KEY (user, sweep, round)))");
    registry.index("sweep_entries", "sweep, round");
    registry.command("sweep.list", list);
    registry.command("sweep.apply", apply);
    registry.extend("user.mypage2", reportResults);
    registry.extend("shop.get_product", addShopFacts);
    registry.setUp("sweepstakes", "outcome kind amount [id]", setUpResult);
}

} // namespace grelo::server

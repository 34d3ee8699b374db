/*
 * Keeps each player's spending list. Code that sells something calls pay, which takes the price
 * and logs it in one step; logSpending alone writes the entry, for a price settled elsewhere or
 * for an invented past. The goods travel as JSON text in the `info` column: dumped when written,
 * with an empty string for none, and parsed again when consumeLog lists them.
 */
#include "localserver/modules/consumption.h"

#include "localserver/core/registry.h"

namespace grelo::server {
namespace {

/// The newest first; older spending is kept but not listed.
constexpr int kListed = 100;

void consumeLog(Call& call) {
    Json rows = call.db.rows(
        "SELECT id AS idx, user AS user_id, kind AS item_kind, item AS item_id, type, amount, dttm(spent) AS "
        "create_dttm, info FROM consume_log WHERE user = ? ORDER BY spent DESC, id DESC LIMIT ?",
        {call.user, kListed});
    for (Json& row : rows) {
        // The client gets the goods as nested JSON rather than as a string, and no "info" field at
        // all when none were stored.
        const Json& info = row["info"];
        if (info.is_string() && !info.get<std::string>().empty()) {
            row["info"] = Json::parse(info.get<std::string>());
        } else {
            row.erase("info");
        }
    }
    call.reply["consum_log"] = std::move(rows);
}

/// A prepared player has spent gold before.
void prepareLog(Call& call, Preset preset) {
    if (preset == Preset::New) return;
    struct Past {
        ConsumeType purpose;
        int gold;
        int daysAgo;
    };
    // Only the entries are written, six, three and one days back; no gold is taken for them.
    for (const auto& [purpose, gold, daysAgo] :
         {Past{ConsumeType::ItemCapacityExtension, 50, 6}, Past{ConsumeType::ApRecovery, 5, 3},
          Past{ConsumeType::ApRecovery, 5, 1}}) {
        logSpending(call, call.user, {ItemKind::Gold, 0, gold}, purpose, Json(), call.now - Time{kDay} * daysAgo);
    }
}

} // namespace

void logSpending(Call& call, UserId user, const Item& price, ConsumeType purpose, const Json& info, Time spent) {
    call.db.run("INSERT INTO consume_log (user, kind, item, type, amount, spent, info) VALUES (?, ?, ?, ?, ?, ?, ?)",
                {user, price.kind, price.id, purpose, price.count, spent, info.is_null() ? "" : info.dump()});
}

bool pay(Call& call, UserId user, const Item& price, ConsumeType purpose, const Json& info) {
    // Take first, log second: a price that the user cannot meet leaves no entry.
    if (!take(call, user, price)) return false;
    logSpending(call, user, price, purpose, info, call.now);
    return true;
}

void addConsumptionModule(Registry& registry) {
    registry.tables(R"(
        CREATE TABLE IF NOT EXISTS consume_log (
            id INTEGER PRIMARY KEY, user INTEGER, kind INTEGER, item INTEGER, type INTEGER, amount INTEGER,
            spent INTEGER))");
    registry.index("consume_log", "user");
    // The newest are read straight off the index, not sorted out of everything the player ever spent.
    registry.index("consume_log", "user, spent DESC, id DESC");
    // Added apart from the table, because CREATE TABLE IF NOT EXISTS leaves a table that already
    // exists without the new column.
    registry.column("consume_log", "info", "TEXT DEFAULT ''");
    registry.command("user.get_consume_log", consumeLog);
    registry.prepare(prepareLog);
}

} // namespace grelo::server

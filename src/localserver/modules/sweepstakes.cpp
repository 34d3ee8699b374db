#include "localserver/core/registry.h"
#include "localserver/modules/inventory.h"

namespace grelo::server {
namespace {

/// The prizes are in the gift box already; each result is reported once.
void reportResults(Call& call) {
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
    sendGift(call, call.user, prize, won != 0 ? "抽獎獎品" : "抽獎參加獎");
}

} // namespace

void addSweepstakesModule(Registry& registry) {
    registry.tables(R"(CREATE TABLE IF NOT EXISTS sweep_results (
        id INTEGER PRIMARY KEY, user INTEGER, won INTEGER, num INTEGER, item_kind INTEGER, item_id INTEGER,
        item_num INTEGER))");
    registry.extend("user.mypage2", reportResults);
    registry.setUp("sweepstakes", "outcome kind amount [id]", setUpResult);
}

} // namespace grelo::server

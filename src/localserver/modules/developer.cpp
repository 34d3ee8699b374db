#include "localserver/core/registry.h"

namespace grelo::server {
namespace {

/// The developer flags of a player: "debug" switches the server's shortcuts, "flag" its restrictions.
void status(Call& call) {
    const Json row = call.db.row("SELECT debug, flag FROM developer_flags WHERE user = ?", {call.user});
    call.reply["debug"] = row.is_null() ? 0 : row.at("debug").get<int>();
    call.reply["flag"] = row.is_null() ? 0 : row.at("flag").get<int>();
}

void setUpFlags(Call& call) {
    call.db.run("INSERT OR REPLACE INTO developer_flags VALUES (?, ?, ?)",
                {call.user, call.form.integer("debug", 0), call.form.integer("flag", 0)});
}

} // namespace

void addDeveloperModule(Registry& registry) {
    registry.tables(
        "CREATE TABLE IF NOT EXISTS developer_flags (user INTEGER PRIMARY KEY, debug INTEGER, flag INTEGER)");
    registry.command("debug.get_status", status);
    registry.setUp("debug_flags", "debug flag", setUpFlags);
}

} // namespace grelo::server

#include "localserver/modules/play_history.h"

#include "localserver/core/registry.h"
#include "localserver/modules/user_rows.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

/// Also what is kept of a player's history: nothing older is ever shown.
constexpr int kListed = 50;

/// A world saved before kept every line; it keeps what the list shows.
void trimHistories(Call& call) {
    call.db.run(
        "DELETE FROM play_history WHERE id IN (SELECT id FROM (SELECT id, ROW_NUMBER() OVER (PARTITION BY user "
        "ORDER BY at DESC, id DESC) AS place FROM play_history) WHERE place > ?)",
        {kListed});
}

} // namespace

void appendHistory(Call& call, UserId user, UserId about, const std::string& text) {
    call.db.run("INSERT INTO play_history (user, about, text, at) VALUES (?, ?, ?, ?)", {user, about, text, call.now});
    // The line that falls off the list, found by the index past the ones it shows.
    call.db.run(
        "DELETE FROM play_history WHERE id IN (SELECT id FROM play_history WHERE user = ? "
        "ORDER BY at DESC, id DESC LIMIT -1 OFFSET ?)",
        {user, kListed});
}

Json historyBlock(Call& call, Json& users) {
    Json lines = call.db.rows(
        "SELECT about AS send_user_id, text, dttm(at) AS dttm FROM play_history WHERE user = ? "
        "ORDER BY at DESC, id DESC LIMIT ?",
        {call.user, kListed});
    for (const Json& line : lines) {
        const UserId about = line.at("send_user_id");
        if (about > 0 && userExists(call, about)) users[std::to_string(about)] = userRow(call, about);
    }
    return lines;
}

void addPlayHistoryModule(Registry& registry) {
    registry.tables(R"(
        CREATE TABLE IF NOT EXISTS play_history (
            id INTEGER PRIMARY KEY, user INTEGER, about INTEGER, text TEXT, at INTEGER))");
    // Read newest first, so that a player with years of history is not sorted whole.
    registry.index("play_history", "user, at DESC, id DESC");
    registry.seed("play_history_trimmed", trimHistories);
    registry.setUp("history", "about text", [](Call& call) {
        appendHistory(call, call.user, call.form.integer("about"), call.form.text("text"));
    });
}

} // namespace grelo::server

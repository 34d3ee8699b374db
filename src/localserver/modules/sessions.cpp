#include "localserver/modules/sessions.h"

#include <fmt/format.h>

#include <mutex>

#include "localserver/core/secrets.h"

namespace grelo::server {
namespace {

/// A player is one client whichever device or session it uses. Devices are free to make and an account is not, so a
/// device without a player stands as the address that made it, however many sessions it holds; one that a set-up
/// made stands as whatever address its request comes from.
constexpr const char* kHolder =
    "CASE WHEN {0}.user != 0 THEN 'player ' || {0}.user WHEN {0}.address != '' THEN 'address ' || {0}.address "
    "ELSE '' END";

} // namespace

void Sessions::load(Database& db) {
    // Temporary, so that a change is noted only by the connection that makes it and undone with its transaction.
    db.script("CREATE TEMP TABLE IF NOT EXISTS session_changes (dropped TEXT, held TEXT, holder TEXT)");
    const std::string newHolder = fmt::format(kHolder, "NEW");
    db.script(fmt::format(R"(
        CREATE TEMP TRIGGER IF NOT EXISTS session_added AFTER INSERT ON main.devices WHEN NEW.session IS NOT NULL
        BEGIN INSERT INTO session_changes VALUES (NULL, NEW.session, {0}); END;
        CREATE TEMP TRIGGER IF NOT EXISTS session_changed AFTER UPDATE OF session, user, address ON main.devices
        BEGIN INSERT INTO session_changes VALUES (OLD.session, NEW.session, {0}); END;
        CREATE TEMP TRIGGER IF NOT EXISTS session_removed AFTER DELETE ON main.devices WHEN OLD.session IS NOT NULL
        BEGIN INSERT INTO session_changes VALUES (OLD.session, NULL, ''); END;)",
                          newHolder)
                  .c_str());
    const Json held = db.rows(fmt::format("SELECT session, {} AS holder FROM devices WHERE session IS NOT NULL",
                                          fmt::format(kHolder, "devices"))
                                  .c_str());
    const std::unique_lock lock(mutex_);
    holders_.clear();
    for (const Json& row : held) holders_[row.at("session")] = row.at("holder");
}

std::vector<Sessions::Change> Sessions::changes(Database& db) const {
    std::vector<Change> changes;
    if (db.number("SELECT EXISTS (SELECT 1 FROM session_changes)") == 0) return changes;
    for (const Json& row : db.rows("SELECT dropped, held, holder FROM session_changes ORDER BY rowid")) {
        changes.push_back({row.at("dropped").is_null() ? "" : row.at("dropped").get<std::string>(),
                           row.at("held").is_null() ? "" : row.at("held").get<std::string>(), row.at("holder")});
    }
    db.run("DELETE FROM session_changes");
    return changes;
}

void Sessions::apply(const std::vector<Change>& changes) {
    if (changes.empty()) return;
    const std::unique_lock lock(mutex_);
    for (const Change& change : changes) {
        if (!change.dropped.empty()) holders_.erase(change.dropped);
        if (!change.held.empty()) holders_[change.held] = change.holder;
    }
}

std::string Sessions::holder(std::string_view session) const {
    if (session.empty()) return {};
    const std::string stored = digest(session);
    const std::shared_lock lock(mutex_);
    const auto found = holders_.find(stored);
    return found == holders_.end() ? std::string() : found->second;
}

} // namespace grelo::server

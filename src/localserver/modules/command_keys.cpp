#include "localserver/modules/command_keys.h"

#include "localserver/core/secrets.h"

namespace grelo::server {
namespace {

/// A retry comes within minutes; a day covers a phone left with the question on its screen overnight.
constexpr Time kKeptFor = kDay;
/// Replies kept per caller, and their bytes in all, the newest reply always. The game has one command on the wire at a
/// time and retries only those whose exchange failed, so this is generous; it bounds what a day of any client's
/// commands keeps.
constexpr int kKeptPerCaller = 16;
constexpr int kKeptBytesPerCaller = 320 << 10;
/// Old keys forgotten by each new one, more than one so that a backlog shrinks.
constexpr int kForgottenAtOnce = 8;
constexpr std::size_t kLongestKey = 128;

/// Printable ASCII without blanks, as a header's token: anything else is not a key that a client made.
bool isKey(const std::string& key) {
    return !key.empty() && key.size() <= kLongestKey &&
           std::ranges::all_of(key, [](char c) { return c > ' ' && c < '\x7f'; });
}

} // namespace

std::string formDigest(const Fields& fields) {
    // Each part led by its length, so that no two forms read alike, whatever bytes their fields hold.
    std::string form;
    for (const auto& [name, value] : fields) {
        // A retry builds these again, with the versions in force then.
        if (name == "app_ver" || name == "dat_ver" || name == "pf") continue;
        form += fmt::format("{}:{}{}:{}", name.size(), name, value.size(), value);
    }
    return digest(form);
}

std::optional<Json> keptReply(Call& call, const CommandKey& key) {
    if (call.device.empty()) return std::nullopt;
    // Not thrown: the refusal would be kept under the key it refuses.
    if (!isKey(key.key)) return Json{{"res_code", kBadRequest}, {"error", "bad Idempotency-Key"}};
    const Json kept =
        call.db.row("SELECT user, form, reply FROM command_keys WHERE device = ? AND key = ? AND made > ?",
                    {call.device, key.key, call.now - kKeptFor});
    // A device that has taken over another account since is another caller.
    if (kept.is_null() || kept.at("user") != call.user) return std::nullopt;
    if (kept.at("form") != key.form) return Json{{"res_code", kBadRequest}, {"error", "bad Idempotency-Key"}};
    return Json::parse(kept.at("reply").get<std::string>());
}

void keepReply(Call& call, const CommandKey& key) {
    // A command that wrote nothing, a refusal among them, is no different done again from a new one, so that reads,
    // the most and largest replies, keep nothing. A new session is a secret that is stored only as a digest, so a
    // reply that issues one cannot be sent again; such a command (a login) is harmless to do again.
    if (call.db.rowsWritten() == call.rowsBefore || call.device.empty() || !call.issuedSession.empty() ||
        !isKey(key.key)) {
        return;
    }
    const std::string reply = call.reply.dump(-1, ' ', false, Json::error_handler_t::replace);
    call.db.run(
        "INSERT OR REPLACE INTO command_keys (device, key, user, form, reply, made, size) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)",
        {call.device, key.key, call.user, key.form, reply, call.now, reply.size()});
    // Read from the index alone, so that the older replies themselves are not read.
    call.db.run(
        "DELETE FROM command_keys WHERE rowid IN (SELECT rowid FROM (SELECT rowid, ROW_NUMBER() OVER newest AS place, "
        "SUM(size) OVER newest AS kept FROM command_keys WHERE device = ? WINDOW newest AS (ORDER BY made DESC, "
        "rowid DESC)) WHERE place > 1 AND (place > ? OR kept > ?))",
        {call.device, kKeptPerCaller, kKeptBytesPerCaller});
    call.db.run(
        "DELETE FROM command_keys WHERE rowid IN (SELECT rowid FROM command_keys WHERE made <= ? ORDER BY made "
        "LIMIT ?)",
        {call.now - kKeptFor, kForgottenAtOnce});
}

void addCommandKeyModule(Registry& registry) {
    // By device, the one thing that a session names before and after its player registers.
    registry.tables(R"(CREATE TABLE IF NOT EXISTS command_keys (
        device TEXT, key TEXT, user INTEGER, form TEXT, reply TEXT, made INTEGER, PRIMARY KEY (device, key)))");
    // A device's replies go with it, and with the player it had when a move or a registration gives it another:
    // they would never match again.
    registry.tables(R"(
        CREATE TRIGGER IF NOT EXISTS command_keys_forgotten AFTER DELETE ON devices BEGIN
            DELETE FROM command_keys WHERE device = OLD.id;
        END;
        CREATE TRIGGER IF NOT EXISTS command_keys_moved AFTER UPDATE OF user ON devices WHEN OLD.user != NEW.user BEGIN
            DELETE FROM command_keys WHERE device = OLD.id AND user != NEW.user;
        END)");
    registry.column("command_keys", "size", "INTEGER DEFAULT 0");
    registry.index("command_keys", "device, made, size");
    registry.index("command_keys", "made");
    // A world saved before kept the replies of reads and of devices since forgotten, and did not count their bytes.
    // A device without a player has only read or been refused, and one forgotten matches nothing.
    registry.seed("command_key_sizes", [](Call& call) {
        call.db.run(
            "DELETE FROM command_keys WHERE user = 0 OR NOT EXISTS (SELECT 1 FROM devices WHERE id = "
            "command_keys.device)");
        call.db.run("UPDATE command_keys SET size = length(CAST(reply AS BLOB))");
        call.db.script("DROP INDEX IF EXISTS command_keys_by_device_made");
    });
}

} // namespace grelo::server

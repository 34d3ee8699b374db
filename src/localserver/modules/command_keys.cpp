#include "localserver/modules/command_keys.h"

#include "localserver/core/secrets.h"

namespace grelo::server {
namespace {

/// A retry comes within minutes; a day covers a phone left with the question on its screen overnight.
constexpr Time kKeptFor = kDay;
/// Replies kept per caller. The game has one command on the wire at a time and retries only those whose exchange
/// failed, so this is generous; it bounds what a day of any client's commands keeps.
constexpr int kKeptPerCaller = 16;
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
    // A new session is a secret that is stored only as a digest, so a reply that issues one cannot be sent again;
    // such a command (a login) is harmless to do again.
    if (call.device.empty() || !call.issuedSession.empty() || !isKey(key.key)) return;
    call.db.run("INSERT OR REPLACE INTO command_keys VALUES (?, ?, ?, ?, ?, ?)",
                {call.device, key.key, call.user, key.form,
                 call.reply.dump(-1, ' ', false, Json::error_handler_t::replace), call.now});
    call.db.run(
        "DELETE FROM command_keys WHERE rowid IN (SELECT rowid FROM command_keys WHERE device = ? "
        "ORDER BY made DESC, rowid DESC LIMIT -1 OFFSET ?)",
        {call.device, kKeptPerCaller});
    call.db.run(
        "DELETE FROM command_keys WHERE rowid IN (SELECT rowid FROM command_keys WHERE made <= ? ORDER BY made "
        "LIMIT ?)",
        {call.now - kKeptFor, kForgottenAtOnce});
}

void addCommandKeyModule(Registry& registry) {
    // By device, the one thing that a session names before and after its player registers.
    registry.tables(R"(CREATE TABLE IF NOT EXISTS command_keys (
        device TEXT, key TEXT, user INTEGER, form TEXT, reply TEXT, made INTEGER, PRIMARY KEY (device, key)))");
    registry.index("command_keys", "device, made");
    registry.index("command_keys", "made");
}

} // namespace grelo::server

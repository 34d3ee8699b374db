/*
 * Issues a code that lets an account be claimed from a device that has none. A code is stored with
 * its expiry, one per user, and issuing ends by reading it back through the same handler that
 * shows it later. A transfer looks the code up, uses it up and only then moves the account to the
 * caller.
 */
#include "localserver/core/secrets.h"
#include "localserver/modules/accounts.h"

namespace grelo::server {
namespace {

constexpr int kCodeLength = 10;
/// Without the characters that are easily misread.
constexpr std::string_view kCodeAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
constexpr Time kCodeLife = 30 * kDay;

// The user is the table's primary key, so REPLACE discards the earlier code and a player has one
// at a time.
void storeCode(Call& call, const std::string& code) {
    call.db.run("REPLACE INTO transfer_codes VALUES (?, ?, ?)", {call.user, code, call.now + kCodeLife});
}

void getTransferCode(Call& call) {
    enum { kNoCode = 1 };
    const Json row = call.db.row(
        "SELECT user AS id, code, dttm(expiry) AS expiry_dttm FROM transfer_codes WHERE user = ? AND expiry > ?",
        {call.user, call.now});
    require(!row.is_null(), kNoCode);
    call.reply.update(row);
}

void issueTransferCode(Call& call) {
    storeCode(call, newSecret(kCodeLength, kCodeAlphabet));
    getTransferCode(call);
}

void transfer(Call& call) {
    enum { kNoMatch = 1, kExpired = 2, kDeviceInUse = 3 };
    require(call.user == 0, kDeviceInUse);
    const UserId owner = call.form.integer("id");
    // Typed codes are trimmed and put in upper case before they are compared. The query leaves the
    // expiry alone, so that an outdated code is reported as expired and not as a mismatch.
    const Time expiry = call.db.number("SELECT expiry FROM transfer_codes WHERE user = ? AND code = upper(trim(?))",
                                       {owner, call.form.text("code")});
    require(expiry != 0, kNoMatch);
    require(expiry > call.now, kExpired);
    call.db.run("DELETE FROM transfer_codes WHERE user = ?", {owner});
    moveAccountToCaller(call, owner);
}

} // namespace

void addTransferModule(Registry& registry) {
    registry.tables("CREATE TABLE IF NOT EXISTS transfer_codes (user INTEGER PRIMARY KEY, code TEXT, expiry INTEGER)");
    registry.command("user.issue_transfer_code", issueTransferCode);
    registry.command("user.get_transfer_code", getTransferCode);
    registry.command("transfer", transfer, Access::Session);
    registry.setUp("transfer_code", "code", [](Call& call) { storeCode(call, call.form.text("code")); });
}

} // namespace grelo::server

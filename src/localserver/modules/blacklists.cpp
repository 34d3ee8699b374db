/*
 * Keeps who has blocked whom as rows of one direction: a row for (1001, 42) says nothing about 42
 * blocking 1001. The commands page through, add to and take from the caller's own rows, while
 * hasBlocked and eitherBlocked answer for one direction or both. Blocking also ends what was
 * pending between the two users, so the insert and the two clean-ups after it belong together.
 */
#include "localserver/modules/blacklists.h"

#include "localserver/core/registry.h"
#include "localserver/modules/friend_requests.h"
#include "localserver/modules/proposals.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

/// The client shows four names a page.
constexpr int kPageSize = 4;
constexpr int kMostBlocked = 100;

enum RegisterCode { kNoSuchUser = 1, kListedAlready = 2, kListFull = 3 };
enum UnregisterCode { kUnknownUser = 1, kNotListed = 2 };

/// Newest first. A page past the end gives the last one.
void getPage(Call& call) {
    const auto total = static_cast<int>(call.db.number("SELECT COUNT(*) FROM blacklist WHERE user = ?", {call.user}));
    const int pages = (total + kPageSize - 1) / kPageSize;
    // Nine entries make three pages, so p=7 gives page 2, the last one. An empty list has no pages
    // but still answers with page 0, which keeps the offset at zero.
    const int page = std::min(call.form.integer("p", 0), std::max(pages - 1, 0));
    call.reply["total_results"] = total;
    call.reply["page"] = page;
    call.reply["total_pages"] = pages;
    // Entries of the same moment fall back on rowid, so the order stays the same from one page to
    // the next.
    call.reply["list"] = call.db.rows(
        "SELECT b.blocked AS user_id, u.name FROM blacklist b JOIN users u ON u.id = b.blocked WHERE b.user = ? "
        "ORDER BY b.since DESC, b.rowid DESC LIMIT ? OFFSET ?",
        {call.user, kPageSize, page * kPageSize});
}

void registerUser(Call& call) {
    const UserId other = call.form.integer("ouid");
    require(other != call.user && userExists(call, other), kNoSuchUser);
    // Tested before the limit, so that blocking someone again on a full list reports
    // kListedAlready.
    require(!hasBlocked(call, call.user, other), kListedAlready);
    require(call.db.number("SELECT COUNT(*) FROM blacklist WHERE user = ?", {call.user}) < kMostBlocked, kListFull);
    call.db.run("INSERT INTO blacklist VALUES (?, ?, ?)", {call.user, other, call.now});
    // Nothing that waited between the two can be answered any more.
    endProposalsBetween(call, call.user, other);
    forgetRequestsBetween(call, call.user, other);
}

void unregisterUser(Call& call) {
    const UserId other = call.form.integer("ouid");
    // The caller's own id passes here and ends as kNotListed, since no command or set-up lists a
    // user under themselves.
    require(userExists(call, other), kUnknownUser);
    require(call.db.run("DELETE FROM blacklist WHERE user = ? AND blocked = ?", {call.user, other}) > 0, kNotListed);
}

/// In a journey: server set blocked 41,45,49. Each later one counts as newer.
void setUpBlocked(Call& call) {
    // Starting a day back leaves these entries older than one blocked right after: 41,45,49 get
    // that start plus 1, 2 and 3, so 49 is listed first.
    Time since = call.now - kDay;
    for (const UserId other : call.form.ids("users")) {
        if (!userExists(call, other) || other == call.user) refuseMalformed("users");
        call.db.run("INSERT OR REPLACE INTO blacklist VALUES (?, ?, ?)", {call.user, other, ++since});
    }
}

} // namespace

bool hasBlocked(Call& call, UserId user, UserId other) {
    return call.db.number("SELECT COUNT(*) FROM blacklist WHERE user = ? AND blocked = ?", {user, other}) > 0;
}

bool eitherBlocked(Call& call, UserId one, UserId other) {
    return call.db.number(
               "SELECT COUNT(*) FROM blacklist WHERE (user = ?1 AND blocked = ?2) OR (user = ?2 AND blocked = ?1)",
               {one, other}) > 0;
}

void addBlacklistModule(Registry& registry) {
    registry.tables(R"(CREATE TABLE IF NOT EXISTS blacklist (
        user INTEGER, blocked INTEGER, since INTEGER, PRIMARY KEY (user, blocked)))");
    registry.command("blacklist.get", getPage);
    registry.command("blacklist.register", registerUser);
    registry.command("blacklist.unregister", unregisterUser);
    registry.setUp("blocked", "users", setUpBlocked);
}

} // namespace grelo::server

#include "localserver/core/registry.h"
#include "localserver/modules/friend_requests.h"
#include "localserver/modules/outfits.h"
#include "localserver/modules/relations.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

constexpr int kRowsPerPage = 20;
constexpr Time kProposalLife = 3 * kDay;

/// A proposal waits for its answer; once it has one, it waits for its sender to close it.
enum Status { kWaiting = 1, kDeclined = 3, kExpired = 4 };

int proposalsReceived(Call& call, UserId user) {
    return static_cast<int>(
        call.db.number("SELECT COUNT(*) FROM proposals WHERE receiver = ? AND status = ?", {user, kWaiting}));
}

/// One who proposed or was proposed to, with the proposal's state and deadline.
Json proposalRow(Call& call, UserId id, const Json& proposal, bool sent) {
    const User user = loadUser(call, id);
    const auto couple = coupleOf(call, id);
    const Json open = sent ? proposal : Json();
    const Json got = sent ? Json() : proposal;
    return {
        {"user_id", id},
        {"name", user.name},
        {"level", user.level},
        {"klevel", user.marriageLevel},
        {"sex", user.sex},
        {"last_login_dttm", formatTime(user.lastLogin)},
        {"couple_idx", couple ? couple->id : -1},
        {"friendship", std::max<std::int64_t>(0, friendship(call, call.user, id))},
        {"proposal_cnt", proposalsReceived(call, id)},
        {"send_proposal_status", sent ? int(proposal.at("status")) : 0},
        {"send_proposal_expiry", sent ? formatTime(proposal.at("expiry")) : ""},
        {"recv_proposal_status", sent ? 0 : int(proposal.at("status"))},
        {"recv_proposal_expiry", sent ? "" : formatTime(proposal.at("expiry"))},
        {"avatar", outfitBlock(call, id)},
    };
}

/// A proposal whose time has run out has its answer.
void expire(Call& call) {
    call.db.run("UPDATE proposals SET status = ? WHERE status = ? AND expiry <= ?", {kExpired, kWaiting, call.now});
}

void proposalList(Call& call) {
    expire(call);
    const int page = call.form.integerOr("p", 0);
    const Json received = call.db.rows(
        "SELECT * FROM proposals WHERE receiver = ? AND status = ? ORDER BY expiry, sender", {call.user, kWaiting});
    call.reply["recv"] = Json::array();
    for (std::size_t i = std::size_t(page) * kRowsPerPage;
         i < received.size() && i < std::size_t(page + 1) * kRowsPerPage; ++i) {
        call.reply["recv"].push_back(proposalRow(call, received[i].at("sender"), received[i], false));
    }
    const Json sent = call.db.row("SELECT * FROM proposals WHERE sender = ?", {call.user});
    if (!sent.is_null()) call.reply["send"] = proposalRow(call, sent.at("receiver"), sent, true);
    call.reply["total_pages"] = (received.size() + kRowsPerPage - 1) / kRowsPerPage;
    call.reply["page"] = page;
    call.reply["status"] = friendStatusBlock(call, call.user);
}

void closeProposal(Call& call) {
    enum { kNoProposal = 1, kNotAnswered };
    expire(call);
    const Json sent = call.db.row("SELECT * FROM proposals WHERE sender = ? AND receiver = ?",
                                  {call.user, call.form.integer("tuid")});
    require(!sent.is_null(), kNoProposal);
    require(sent.at("status") != kWaiting, kNotAnswered);
    call.db.run("DELETE FROM proposals WHERE sender = ?", {call.user});
}

/// A neighbour proposes to the player, who has that many hours to answer.
void setUpProposalFrom(Call& call) {
    const UserId sender = call.form.integer("user");
    const int hours = call.form.integerOr("hours", kProposalLife / kHour);
    call.db.run("INSERT OR REPLACE INTO proposals VALUES (?, ?, ?, ?)",
                {sender, call.user, call.now + hours * kHour, kWaiting});
}

/// The player's own proposal: "waiting", "declined" or "expired".
void setUpProposalTo(Call& call) {
    const UserId receiver = call.form.integer("user");
    const int status =
        std::array{kWaiting, kDeclined, kExpired}.at(call.form.choice("state", {"waiting", "declined", "expired"}));
    const int hours = call.form.integerOr("hours", kProposalLife / kHour);
    call.db.run("DELETE FROM proposals WHERE sender = ?", {call.user});
    call.db.run("INSERT INTO proposals VALUES (?, ?, ?, ?)", {call.user, receiver, call.now + hours * kHour, status});
}

} // namespace

void addProposalModule(Registry& registry) {
    registry.tables(R"(CREATE TABLE IF NOT EXISTS proposals (
        sender INTEGER, receiver INTEGER, expiry INTEGER, status INTEGER, PRIMARY KEY (sender, receiver)))");
    registry.command("friend.proposal_list", proposalList);
    registry.command("friend.close_proposal", closeProposal);
    registry.setUp("proposal_from", "user [hours]", setUpProposalFrom);
    registry.setUp("proposal_to", "user state [hours]", setUpProposalTo);
}

} // namespace grelo::server

#include "localserver/modules/proposals.h"

#include "localserver/core/registry.h"
#include "localserver/core/world_time.h"
#include "localserver/modules/blacklists.h"
#include "localserver/modules/friend_requests.h"
#include "localserver/modules/inventory.h"
#include "localserver/modules/neighbours.h"
#include "localserver/modules/user_rows.h"
#include "localserver/modules/users.h"
#include "localserver/modules/weddings.h"

namespace grelo::server {
namespace {

constexpr Time kAnswerWindow = kDay;
constexpr int kRowsPerPage = 20;
/// How long a neighbour thinks a proposal over.
constexpr Time kNeighbourThought = 20 * kMinute;
static_assert(static_cast<int>(ProposalState::Pending) == 1, "proposals_to_neighbours_kept names it");

enum ProposeCode {
    kProposed,
    kNotFriends = 3,
    kMarriageLevelLow,
    kMarriedAlready,
    kTargetMarried,
    kAskedAlready,
    kAskedByThem,
    kOtherProposalOpen,
    kNoSuchUser,
    kFriendshipLow,
    kSelf,
    kTargetAnswering,
    kOwnCoolDown,
    kTargetCoolDown,
};

enum AnswerCode { kNoProposal = 1, kAnswererMarried = 3, kProposerMarried = 5, kLapsed = 6, kAnswererCoolDown = 7 };

Proposal proposalOf(Call& call, const Json& row) {
    Proposal proposal{.sender = row.at("sender"),
                      .receiver = row.at("receiver"),
                      .sent = row.at("sent"),
                      .expiry = row.at("expiry"),
                      .state = static_cast<ProposalState>(row.at("status").get<int>())};
    if (proposal.state == ProposalState::Pending && call.now > proposal.expiry) proposal.state = ProposalState::Lapsed;
    return proposal;
}

std::vector<Proposal> proposalsOf(Call& call, const Json& rows) {
    std::vector<Proposal> found;
    for (const Json& row : rows) found.push_back(proposalOf(call, row));
    return found;
}

/// Newest first.
std::vector<Proposal> sentBy(Call& call, UserId sender) {
    return proposalsOf(call, call.db.rows("SELECT * FROM proposals WHERE sender = ? ORDER BY expiry DESC", {sender}));
}

bool coolingDown(Call& call, UserId user) {
    const Time divorced = lastDivorce(call, user);
    return divorced != 0 && call.now < divorced + call.content.constant("PROPOSE_INTERVAl");
}

bool isPending(const std::optional<Proposal>& proposal) {
    return proposal && proposal->state == ProposalState::Pending;
}

ProposeCode mayPropose(Call& call, UserId target) {
    if (!userExists(call, target)) return kNoSuchUser;
    if (target == call.user) return kSelf;
    if (coupleOf(call, call.user)) return kMarriedAlready;
    if (coupleOf(call, target)) return kTargetMarried;
    if (!areFriends(call, call.user, target) || eitherBlocked(call, call.user, target)) return kNotFriends;
    if (loadUser(call, call.user).marriageLevel < call.content.constant("PROPOSAL_REQUIRED_KONKATSU_LEVEL")) {
        return kMarriageLevelLow;
    }
    if (friendship(call, call.user, target) < call.content.constant("PROPOSAL_REQUIRED_FRIENDSHIP")) {
        return kFriendshipLow;
    }
    if (isPending(findProposal(call, call.user, target))) return kAskedAlready;
    if (isPending(findProposal(call, target, call.user))) return kAskedByThem;
    if (isPending(latestProposalFrom(call, call.user))) return kOtherProposalOpen;
    if (!pendingProposalsTo(call, target).empty()) return kTargetAnswering;
    if (coolingDown(call, call.user)) return kOwnCoolDown;
    if (coolingDown(call, target)) return kTargetCoolDown;
    return kProposed;
}

int wed(Call& call, UserId proposer, UserId answerer);

void propose(Call& call) {
    const UserId target = call.form.integer("tuid");
    const ProposeCode code = mayPropose(call, target);
    require(code == kProposed, code);
    if (acceptsProposalsAtOnce(target)) {
        // The proposer sees the wedding from the friend list, which gives these gifts.
        wed(call, call.user, target);
        call.reply["auto"] = true;
        call.reply["items"] = weddingGifts();
        return;
    }
    call.db.run("INSERT OR REPLACE INTO proposals VALUES (?, ?, ?, ?, ?)",
                {call.user, target, call.now + kAnswerWindow, static_cast<int>(ProposalState::Pending), call.now});
    call.reply["auto"] = false;
}

void cancelProposal(Call& call) {
    enum { kNothingToCancel = 1, kAnsweredAlready };
    const auto proposal = findProposal(call, call.user, call.form.integer("tuid"));
    require(proposal.has_value(), kNothingToCancel);
    require(proposal->state == ProposalState::Pending, kAnsweredAlready);
    call.db.run("DELETE FROM proposals WHERE sender = ? AND receiver = ?", {proposal->sender, proposal->receiver});
}

/// The couple's roles follow their sexes; two of one sex make the proposer the husband.
int wed(Call& call, UserId proposer, UserId answerer) {
    const bool proposerIsWife = loadUser(call, proposer).sex == Sex::Woman && loadUser(call, answerer).sex == Sex::Man;
    const int couple = proposerIsWife ? marry(call, answerer, proposer) : marry(call, proposer, answerer);
    announceWedding(call, couple);
    return couple;
}

void replyProposal(Call& call) {
    const UserId proposer = call.form.integer("tuid");
    const bool accepts = call.form.choice("reply", {"0", "1"}) == 1;
    const auto proposal = findProposal(call, proposer, call.user);
    require(proposal.has_value() && proposal->state != ProposalState::Declined, kNoProposal);
    // Ending the friendship or a listing forgets the proposal; checked here as well, in the answer's own transaction,
    // so that nothing older than the answer can marry the two.
    require(areFriends(call, proposer, call.user) && !eitherBlocked(call, proposer, call.user), kNoProposal);
    require(proposal->state == ProposalState::Pending, kLapsed);
    if (!accepts) {
        call.db.run("UPDATE proposals SET status = ? WHERE sender = ? AND receiver = ?",
                    {static_cast<int>(ProposalState::Declined), proposer, call.user});
        return;
    }
    require(!coupleOf(call, call.user), kAnswererMarried);
    require(!coupleOf(call, proposer), kProposerMarried);
    require(!coolingDown(call, call.user), kAnswererCoolDown);
    // The answer shows the wedding at once; the proposer sees it from the friend list.
    markWeddingSeen(call, wed(call, proposer, call.user), call.user);
    call.reply["items"] = giveWeddingGifts(call, call.user);
    call.reply["partner"] = userRow(call, proposer);
    call.reply["sns_text"] = "我們在 Grelo 結婚了！歡迎來我們的夫妻農場玩。";
    if (Json levelUp = gainMarriageExp(call, call.user, 100); !levelUp.is_null()) call.reply["klevelup"] = levelUp;
}

/// The oldest proposal to a neighbour has its answer 20 minutes after it was sent.
std::optional<Time> nextAnswer(Call& call) {
    const Json first = call.db.row("SELECT sent FROM proposals_to_neighbours ORDER BY sent LIMIT 1");
    if (first.is_null()) return std::nullopt;
    return first.at("sent").get<Time>() + kNeighbourThought;
}

/// The neighbours answer in their own time, as the world's clock walks to it: a close friend says yes, where both
/// may marry, and anyone else no. The answer is the proposal's, as it stood at that moment, so that it is the same
/// whether its proposer, another player or a command without a session comes first, and however late.
void neighboursAnswer(Call& call, Time) {
    const Json due =
        call.db.rows("SELECT sender, receiver, sent FROM proposals_to_neighbours WHERE sent <= ? ORDER BY sent, sender",
                     {call.now - kNeighbourThought});
    for (const Json& row : due) {
        const UserId sender = row.at("sender");
        const UserId receiver = row.at("receiver");
        call.db.run("DELETE FROM proposals_to_neighbours WHERE sender = ? AND receiver = ?", {sender, receiver});
        // Cancelled, answered, sent again since or lapsed, as a world saved before may hold it.
        const Json proposal = call.db.row(
            "SELECT status, sent, expiry FROM proposals WHERE sender = ? AND receiver = ?", {sender, receiver});
        if (proposal.is_null() || proposal.at("status") != static_cast<int>(ProposalState::Pending) ||
            proposal.at("sent") != row.at("sent") || call.now > proposal.at("expiry").get<Time>())
            continue;
        const bool close = friendship(call, receiver, sender) >= call.content.constant("PROPOSAL_REQUIRED_FRIENDSHIP");
        if (close && !coupleOf(call, receiver) && !coupleOf(call, sender) && !coolingDown(call, receiver) &&
            !coolingDown(call, sender)) {
            wed(call, sender, receiver);
        } else {
            call.db.run("UPDATE proposals SET status = ? WHERE sender = ? AND receiver = ?",
                        {static_cast<int>(ProposalState::Declined), sender, receiver});
        }
    }
}

/// A single neighbour whose friendship with the caller has grown to twice what a proposal needs proposes to the
/// caller, once, as a player may: not within either's days after a divorce. The friendship is the caller's own, and
/// the caller is the one who sees it.
void neighboursPropose(Call& call) {
    if (call.user == 0) return;
    if (coupleOf(call, call.user) || coolingDown(call, call.user) || !pendingProposalsTo(call, call.user).empty() ||
        isPending(latestProposalFrom(call, call.user))) {
        return;
    }
    for (const UserId suitor : friendsOf(call, call.user)) {
        if (!isNeighbour(call, suitor) || coupleOf(call, suitor) || findProposal(call, suitor, call.user)) continue;
        if (eitherBlocked(call, suitor, call.user) || coolingDown(call, suitor)) continue;
        if (friendship(call, suitor, call.user) < 2 * call.content.constant("PROPOSAL_REQUIRED_FRIENDSHIP")) continue;
        call.db.run("INSERT INTO proposals VALUES (?, ?, ?, 1, ?)",
                    {suitor, call.user, call.now + kAnswerWindow, call.now});
        return;
    }
}

/// A world saved before the neighbours' proposals were kept apart finds, once, those that wait for an answer. A row
/// left waiting past its deadline is one that the release before showed its proposer as lapsed, and stays so.
void findProposalsToNeighbours(Call& call) {
    call.db.run(
        "INSERT OR REPLACE INTO proposals_to_neighbours SELECT p.sender, p.receiver, p.sent FROM proposals p "
        "WHERE p.status = ? AND p.sent > 0 AND p.expiry >= ? "
        "AND NOT EXISTS (SELECT 1 FROM devices d WHERE d.user = p.receiver)",
        {ProposalState::Pending, call.now});
}

/// A release before the world's clock went on from its walked moment dated a proposal by the machine, whose clock may
/// have been set right behind that moment: a neighbour answers it, and it lapses, when the machine's clock reaches
/// its 20 minutes and its deadline, as in that release.
void moveMachineDatedProposals(Call& call) {
    const std::optional<MachineLine> line = machineLine(call.db, call.machine);
    if (!call.past.machineDatedTo || !line) return;
    keepToTheLine(call.db, *line,
                  call.db.number(fmt::format("SELECT IFNULL(max(max(expiry, sent + {})), 0) FROM proposals "
                                             "WHERE status = ? AND sent <= ?",
                                             kNeighbourThought)
                                     .c_str(),
                                 {ProposalState::Pending, *call.past.machineDatedTo}));
    // 1f2f04ee, reading a neighbour's proposal on the world's clock, took it off the neighbours' list as lapsed at its
    // first command, and left it waiting: the neighbour answers it as the release that dated it would have.
    const std::string lapses = whenTheMachineReadsSql(*line, "p.expiry");
    const std::string relisted = fmt::format(
        "INSERT OR IGNORE INTO proposals_to_neighbours SELECT p.sender, p.receiver, p.sent FROM proposals AS p "
        "WHERE p.status = ? AND p.sent > 0 AND p.sent <= ? AND {} >= ? AND NOT EXISTS "
        "(SELECT 1 FROM devices AS d WHERE d.user = p.receiver)",
        lapses);
    call.db.run(relisted.c_str(), {ProposalState::Pending, *call.past.machineDatedTo, call.now});
    // The neighbours' own list first, while the proposals still hold the times it was kept by.
    const std::string answered = whenTheMachineReadsSql(*line, fmt::format("sent + {}", kNeighbourThought)) +
                                 fmt::format(" - {}", kNeighbourThought);
    const std::string listed = fmt::format(
        "UPDATE proposals_to_neighbours AS n SET sent = {} WHERE sent > 0 AND sent <= ? AND EXISTS "
        "(SELECT 1 FROM proposals AS p WHERE p.sender = n.sender AND p.receiver = n.receiver AND "
        "p.sent = n.sent AND p.status = ?)",
        answered);
    call.db.run(listed.c_str(), {*call.past.machineDatedTo, ProposalState::Pending});
    const std::string moved =
        fmt::format("UPDATE proposals SET sent = IIF(sent > 0, {}, sent), expiry = {} WHERE status = ? AND sent <= ?",
                    answered, whenTheMachineReadsSql(*line, "expiry"));
    call.db.run(moved.c_str(), {ProposalState::Pending, *call.past.machineDatedTo});
}

/// One who proposed or was proposed to, with the proposal's state and deadline.
Json proposalRow(Call& call, UserId id) {
    Json row = userRow(call, id);
    row["friendship"] = std::max<std::int64_t>(0, friendship(call, call.user, id));
    row["proposal_cnt"] = pendingProposalsTo(call, id).size();
    addProposalFields(call, call.user, id, row);
    return row;
}

/// A proposal whose time has run out has its answer.
/// Only the caller's, which are all that its lists show, so that the cost does not grow with the world's.
void expire(Call& call) {
    for (const char* sql : {"UPDATE proposals SET status = ? WHERE sender = ? AND status = ? AND expiry <= ?",
                            "UPDATE proposals SET status = ? WHERE receiver = ? AND status = ? AND expiry <= ?"}) {
        call.db.run(sql, {ProposalState::Lapsed, call.user, ProposalState::Pending, call.now});
    }
}

void proposalList(Call& call) {
    expire(call);
    const int page = call.form.has("p") ? call.form.integer("p", 0) : 0;
    const Json received =
        call.db.rows("SELECT * FROM proposals WHERE receiver = ? AND status = ? ORDER BY expiry, sender",
                     {call.user, ProposalState::Pending});
    call.reply["recv"] = Json::array();
    for (std::size_t i = std::size_t(page) * kRowsPerPage;
         i < received.size() && i < (std::size_t(page) + 1) * kRowsPerPage; ++i) {
        call.reply["recv"].push_back(proposalRow(call, received[i].at("sender")));
    }
    // The caller's answered proposals stay until closed, so the list shows the newest, which is any that waits.
    if (const auto sent = latestProposalFrom(call, call.user)) call.reply["send"] = proposalRow(call, sent->receiver);
    call.reply["total_pages"] = (received.size() + kRowsPerPage - 1) / kRowsPerPage;
    call.reply["page"] = page;
    call.reply["status"] = friendStatusBlock(call, call.user);
}

void closeOwnProposal(Call& call) {
    enum { kNoProposal = 1, kNotAnswered };
    expire(call);
    const Json sent = call.db.row("SELECT * FROM proposals WHERE sender = ? AND receiver = ?",
                                  {call.user, call.form.integer("tuid")});
    require(!sent.is_null(), kNoProposal);
    require(sent.at("status") != static_cast<int>(ProposalState::Pending), kNotAnswered);
    // Every answered one goes, but not one that still waits for an answer.
    call.db.run("DELETE FROM proposals WHERE sender = ? AND status != ?", {call.user, ProposalState::Pending});
}

/// A neighbour proposes to the player, who has that many hours to answer.
void setUpProposalFrom(Call& call) {
    const UserId sender = call.form.integer("user");
    const int hours = call.form.integerOr("hours", kAnswerWindow / kHour);
    call.db.run("INSERT OR REPLACE INTO proposals VALUES (?, ?, ?, ?, 0)",
                {sender, call.user, call.now + hours * kHour, ProposalState::Pending});
}

/// The player's own proposal: "waiting", "declined" or "expired".
void setUpProposalTo(Call& call) {
    const UserId receiver = call.form.integer("user");
    const ProposalState status = std::array{ProposalState::Pending, ProposalState::Declined, ProposalState::Lapsed}.at(
        call.form.choice("state", {"waiting", "declined", "expired"}));
    const int hours = call.form.integerOr("hours", kAnswerWindow / kHour);
    call.db.run("DELETE FROM proposals WHERE sender = ?", {call.user});
    call.db.run("INSERT INTO proposals VALUES (?, ?, ?, ?, 0)",
                {call.user, receiver, call.now + hours * kHour, status});
}

} // namespace

std::optional<Proposal> findProposal(Call& call, UserId sender, UserId receiver) {
    const Json row = call.db.row("SELECT * FROM proposals WHERE sender = ? AND receiver = ?", {sender, receiver});
    if (row.is_null()) return std::nullopt;
    return proposalOf(call, row);
}

std::optional<Proposal> latestProposalFrom(Call& call, UserId sender) {
    std::vector<Proposal> sent = sentBy(call, sender);
    if (sent.empty()) return std::nullopt;
    return sent.front();
}

std::vector<Proposal> pendingProposalsTo(Call& call, UserId receiver) {
    std::vector<Proposal> waiting = proposalsOf(
        call,
        call.db.rows("SELECT * FROM proposals WHERE receiver = ? AND status = 1 AND expiry >= ? ORDER BY expiry DESC",
                     {receiver, call.now}));
    std::erase_if(waiting, [](const Proposal& proposal) { return proposal.state != ProposalState::Pending; });
    return waiting;
}

void endProposalsBetween(Call& call, UserId one, UserId other) {
    call.db.run("DELETE FROM proposals WHERE (sender = ?1 AND receiver = ?2) OR (sender = ?2 AND receiver = ?1)",
                {one, other});
}

Time lastDivorce(Call& call, UserId user) {
    return call.db.number("SELECT IFNULL(MAX(time), 0) FROM divorce_times WHERE user = ?", {user});
}

void recordDivorce(Call& call, UserId user) {
    call.db.run("INSERT OR REPLACE INTO divorce_times VALUES (?, ?)", {user, call.now});
}

void addProposalFields(Call& call, UserId viewer, UserId other, Json& row) {
    const auto describe = [&](const char* direction, const std::optional<Proposal>& proposal) {
        row[fmt::format("{}_proposal_status", direction)] = proposal ? static_cast<int>(proposal->state) : 0;
        row[fmt::format("{}_proposal_expiry", direction)] = formatTime(proposal ? proposal->expiry : 0);
    };
    describe("send", findProposal(call, viewer, other));
    describe("recv", findProposal(call, other, viewer));
}

namespace {

/// Whoever marries, by a proposal or otherwise, has no proposal left either way: a yes to one would be refused, and
/// one waiting would keep everyone else from proposing to them.
void endProposalsOfNewlyweds(Call& call, const Deed& deed) {
    if (deed.kind != Deed::Kind::Marry) return;
    const auto couple = findCouple(call, deed.subject);
    if (!couple) return;
    call.db.run("DELETE FROM proposals WHERE sender IN (?1, ?2) OR receiver IN (?1, ?2)",
                {couple->husband, couple->wife});
}

} // namespace

void addProposalModule(Registry& registry) {
    registry.tables(R"(
        CREATE TABLE IF NOT EXISTS proposals (
            sender INTEGER, receiver INTEGER, expiry INTEGER, status INTEGER, sent INTEGER,
            PRIMARY KEY (sender, receiver));
        CREATE TABLE IF NOT EXISTS divorce_times (user INTEGER PRIMARY KEY, time INTEGER);
        -- The proposals that neighbours, the users without a device, have still to answer, by when they were sent:
        -- the guard before every command reads those that have waited long enough, and no others.
        CREATE TABLE IF NOT EXISTS proposals_to_neighbours (
            sender INTEGER, receiver INTEGER, sent INTEGER, PRIMARY KEY (sender, receiver)) WITHOUT ROWID;
        CREATE TRIGGER IF NOT EXISTS proposals_to_neighbours_kept AFTER INSERT ON proposals
            WHEN new.status = 1 AND new.sent > 0 AND NOT EXISTS (SELECT 1 FROM devices WHERE user = new.receiver) BEGIN
            INSERT OR REPLACE INTO proposals_to_neighbours VALUES (new.sender, new.receiver, new.sent);
        END)");
    // The proposals waiting for a player, or lapsed, among all that everyone has sent them, by their deadline, so
    // that those that lapsed unseen are not read: a neighbour's, which nobody lists, would be every one it was ever
    // sent. It stands for the indexes by receiver, and by receiver and state, that worlds saved before had.
    registry.index("proposals", "receiver, status, expiry");
    registry.seed("proposals_index", [](Call& call) { call.db.script("DROP INDEX IF EXISTS proposals_by_receiver"); });
    registry.seed("proposals_by_deadline",
                  [](Call& call) { call.db.script("DROP INDEX IF EXISTS proposals_by_receiver_status"); });
    // 8f66dc85 makes it again at each of its starts, and records nothing by which a start tells that it ran.
    registry.onStart([](Call& call) { call.db.script("DROP INDEX IF EXISTS proposals_by_receiver_status"); });
    registry.index("proposals_to_neighbours", "sent");
    registry.seed("proposals_to_neighbours", findProposalsToNeighbours);
    registry.seed("proposals_dated_by_the_machine", moveMachineDatedProposals);
    registry.due({"a neighbour's answer", DueOrder::Happening, nextAnswer, neighboursAnswer});
    registry.guard(neighboursPropose);
    registry.listen(endProposalsOfNewlyweds);
    registry.command("friend.propose", propose);
    registry.command("friend.cancel_proposal", cancelProposal);
    registry.command("friend.reply_proposal", replyProposal);
    registry.command("friend.proposal_list", proposalList);
    registry.command("friend.close_proposal", closeOwnProposal);
    registry.setUp("proposal_from", "user [hours]", setUpProposalFrom);
    registry.setUp("proposal_to", "user state [hours]", setUpProposalTo);
}

} // namespace grelo::server

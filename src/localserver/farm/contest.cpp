/*
 * Runs two standing contests, of single farms and of couples' farms, in which users spend daily
 * tickets to yell for a farm not their own. The commands check the request first, then write
 * tickets, scores and yells; the extensions add the contest's state to the replies of other
 * commands. Owned contests are handed on by their id before any of this. A row in `contest_breaks`
 * stops both contests, and an ended marriage takes its farm's scores and yells away.
 */
#include "localserver/core/registry.h"
#include "localserver/farm/farm_lists.h"
#include "localserver/modules/consumption.h"
#include "localserver/modules/contest_entries.h"
#include "localserver/modules/contests.h"
#include "localserver/modules/events.h"
#include "localserver/modules/inventory.h"
#include "localserver/modules/relations.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

/// Every farm takes part in the contest of its kind. The entrant is a user, or a couple.
enum Contest { kSingleFarms = 1, kCoupleFarms = 2 };
enum ContestCode { kNoSuchContest = 1, kNotRunning = 2 };

constexpr int kDayTickets = 10;
constexpr int kTicketPrice = 2;
/// Yells a day for one farm: so many bring experience and friendship, and so many are allowed.
constexpr int kRewardedYells = 2;
constexpr int kMostYells = 20;
constexpr int kYellFriendship = 3;
/// For the day's first yell for each farm.
constexpr Item kYellReward{ItemKind::Money, 0, 50};
constexpr int kListedEntrants = 12;

// Running means an empty table: a single row, whichever contest is asked about, stops both.
bool isRunning(Call& call) {
    return call.db.number("SELECT count(*) FROM contest_breaks") == 0;
}

Contest namedContest(Call& call) {
    const int id = call.form.integer("id");
    // Checked before the cast below, so that a `Contest` holds one of its two values, and before
    // the break, so that an unknown id is reported as such even while the contests rest.
    require(id == kSingleFarms || id == kCoupleFarms, kNoSuchContest);
    require(isRunning(call), kNotRunning);
    return Contest(id);
}

// The day's allowance plus the change on record: with a change of -3 after three votes, 10 - 3 = 7
// are left.
std::int64_t tickets(Call& call, Contest contest) {
    return kDayTickets + dayTicketsChanged(call, contest);
}

void changeTickets(Call& call, Contest contest, std::int64_t change) {
    changeContestTickets(call, contest, change);
}

void addScore(Call& call, Contest contest, int entrant, int points) {
    // An entrant without a row gets one with these points; otherwise `?3` adds the same points to
    // the score there, so 40 and 1 make 41.
    call.db.run("INSERT INTO contest_scores VALUES (?, ?, ?) ON CONFLICT DO UPDATE SET score = score + ?3",
                {contest, entrant, points});
}

std::int64_t yellsToday(Call& call, Contest contest, int entrant) {
    return dayYells(call, call.user, contest, entrant);
}

/// Empty when there is no such entrant.
std::vector<UserId> membersOf(Call& call, Contest contest, int entrant) {
    // Among single farms the entrant is the user's own id; in the other contest it is the
    // couple's, which stands for both spouses.
    if (contest == kSingleFarms) return userExists(call, entrant) ? std::vector{entrant} : std::vector<UserId>{};
    const auto couple = findCouple(call, entrant);
    return couple ? std::vector{couple->husband, couple->wife} : std::vector<UserId>{};
}

void vote(Call& call) {
    // Owned contests go first, since `namedContest` accepts only the ids 1 and 2.
    if (isOwnedContest(call.form.integer("id"))) return voteInContest(call);
    enum { kNoSuchEntrant = 3, kOwnFarm = 4, kNoTicket = 5, kLevelTooLow = 6, kTooManyYells = 8 };
    const Contest contest = namedContest(call);
    const int entrant = call.form.integer("tid");
    const std::vector<UserId> members = membersOf(call, contest, entrant);
    // Read before this yell is noted: the limit and both rewards below go by the yells that came
    // before it.
    const std::int64_t earlier = yellsToday(call, contest, entrant);
    require(!members.empty(), kNoSuchEntrant);
    require(std::ranges::count(members, call.user) == 0, kOwnFarm);
    require(loadUser(call, call.user).level >= call.content.constant("PLAYER_BEGINNER_LEVEL"), kLevelTooLow);
    require(tickets(call, contest) > 0, kNoTicket);
    // The 20th yell passes with 19 earlier ones, and the 21st is refused. All the checks stand
    // before the first write, so a refused vote has spent no ticket.
    require(earlier < kMostYells, kTooManyYells);

    changeTickets(call, contest, -1);
    addScore(call, contest, entrant, 1);
    addDayYell(call, call.user, contest, entrant);
    call.reply["ticket"] = tickets(call, contest);
    // What this yell added, unlike the entrant's whole score that `describeContest` sends under
    // the same name.
    call.reply["score"] = 1;
    call.reply["limit"] = earlier + 1;
    call.reply["thanks"] = "謝謝你的加油！有空再來我的農場坐坐喔！";
    if (earlier < kRewardedYells) rewardYell(call, members, kYellFriendship);
    if (earlier == 0) {
        give(call, call.user, kYellReward);
        call.reply["reward"] = Json::array({kYellReward});
    }
}

void buyTicket(Call& call) {
    if (isOwnedContest(call.form.integer("id"))) return buyContestTicket(call);
    enum { kTicketsLeft = 3, kGoldShort = 4 };
    const Contest contest = namedContest(call);
    require(tickets(call, contest) < 1, kTicketsLeft);
    // Payment is the last condition, so a purchase refused because tickets are left costs no gold.
    require(pay(call, call.user, {ItemKind::Gold, 0, kTicketPrice}, ConsumeType::ContestTicket), kGoldShort);
    changeTickets(call, contest, 1);
    drawComebackRefund(call, kTicketPrice);
    call.reply["ticket"] = tickets(call, contest);
}

void describeContest(Call& call) {
    const Contest contest = call.reply.contains("owner_couple") ? kCoupleFarms : kSingleFarms;
    const int entrant =
        contest == kCoupleFarms ? call.reply["owner_couple"].at("couple_idx") : call.reply.at("owner_id");
    // The caller's own farm gets no contest block, as `vote` would refuse a yell for it.
    if (!isRunning(call) || std::ranges::count(membersOf(call, contest, entrant), call.user) > 0) return;
    call.reply["contest"] = {
        {"id", contest},
        {"ticket", tickets(call, contest)},
        {"ticket_price", kTicketPrice},
        {"day_ticket", kDayTickets},
        {"score",
         call.db.number("SELECT score FROM contest_scores WHERE contest = ? AND entrant = ?", {contest, entrant})},
        {"limit", yellsToday(call, contest, entrant)}};
}

/// A user's card shows the user's room in its contest.
void describeContactContest(Call& call) {
    describeRoomContest(call, call.reply["user"].at("user_id"));
}

void listLeaders(Call& call) {
    if (!isRunning(call)) return;
    // Both flags go out whichever tab is asked for; only the two contest tabs get a list.
    call.reply["contest_user"] = true;
    call.reply["contest_couple"] = true;
    const auto tab = FarmListTab(call.form.integer("disp"));
    if (tab != FarmListTab::ContestUsers && tab != FarmListTab::ContestCouples) return;

    const Contest contest = tab == FarmListTab::ContestUsers ? kSingleFarms : kCoupleFarms;
    // Level scores go by the lower entrant id, so the order and the cut at twelve stay the same
    // from call to call.
    const auto leaders =
        call.db.numbers("SELECT entrant FROM contest_scores WHERE contest = ? ORDER BY score DESC, entrant LIMIT ?",
                        {contest, kListedEntrants});
    for (const int entrant : leaders) (contest == kSingleFarms ? listUser : listCouple)(call, entrant);
}

/// The neighbours have been cheering each other for a while.
void seedScores(Call& call) {
    // `*` and `%` bind alike from the left, so level 10 and id 5 give 70 + 65 % 40 = 95. These are
    // plain inserts: run again over the same rows, they would break the primary key.
    call.db.run("INSERT INTO contest_scores SELECT ?, id, level * 7 + id * 13 % 40 FROM users WHERE id < ?",
                {kSingleFarms, kFirstPlayerId});
    call.db.run("INSERT INTO contest_scores SELECT ?, id, level * 11 + id * 17 % 40 FROM couples", {kCoupleFarms});
}

/// An ended couple's farm leaves the contest, so that no list of leaders keeps a place for it.
void leaveContest(Call& call, const Deed& deed) {
    if (deed.kind != Deed::Kind::EndMarriage) return;
    call.db.run("DELETE FROM contest_scores WHERE contest = ? AND entrant = ?", {kCoupleFarms, deed.subject});
    call.db.run("DELETE FROM contest_yells WHERE contest = ? AND entrant = ?", {kCoupleFarms, deed.subject});
    call.db.run("DELETE FROM last_counts WHERE count = 'contest_yells' AND b = ? AND c = ?",
                {kCoupleFarms, deed.subject});
}

void setUpContest(Call& call) {
    const bool runs = call.form.choice("state", {"off", "on"}) == 1;
    // Cleared in both cases, so turning the contests off twice leaves one row, with the latest
    // moment.
    call.db.run("DELETE FROM contest_breaks");
    if (!runs) call.db.run("INSERT INTO contest_breaks VALUES (?)", {call.now});
}

void setUpTickets(Call& call) {
    // Tickets are only ever shifted, so the shift is the wanted count less what is left: 3 wanted
    // with 7 left gives -4. With no count given, both contests go to 0.
    for (const Contest contest : {kSingleFarms, kCoupleFarms})
        changeTickets(call, contest, call.form.integer("count", 0) - tickets(call, contest));
}

} // namespace

void addContestModule(Registry& registry) {
    registry.tables(R"(
        CREATE TABLE IF NOT EXISTS contest_breaks (since INTEGER);
        CREATE TABLE IF NOT EXISTS contest_scores (
            contest INTEGER, entrant INTEGER, score INTEGER, PRIMARY KEY (contest, entrant));
        CREATE TABLE IF NOT EXISTS contest_tickets (
            user INTEGER, contest INTEGER, day INTEGER, change INTEGER, PRIMARY KEY (user, contest, day));
        CREATE TABLE IF NOT EXISTS contest_yells (user INTEGER, contest INTEGER, entrant INTEGER, day INTEGER))");
    // A caller's yells of today at an entrant, and an entrant's voters with their yells, are found by these alike
    // however many yells a farm has had over the years; they stand for the two that a world saved before had.
    registry.index("contest_yells", "user, contest, day, entrant");
    registry.index("contest_yells", "contest, entrant, user");
    registry.seed("contest_yells_indexes", [](Call& call) {
        call.db.script(
            "DROP INDEX IF EXISTS contest_yells_by_user_contest; "
            "DROP INDEX IF EXISTS contest_yells_by_contest_entrant");
    });
    // The leaders of a contest are read in order from this, not sorted from every entrant's score.
    registry.index("contest_scores", "contest, score DESC, entrant");
    registry.seed("contest_scores", seedScores);
    registry.listen(leaveContest);
    registry.command("contest.vote", vote);
    registry.command("contest.buy_ticket", buyTicket);
    // `describeContest` takes the farm's owner from the reply, so it depends on the fields this
    // command puts there.
    registry.extend("farm.get_status2", describeContest);
    registry.extend("farm.friend_list", listLeaders);
    registry.extend("user.get_contact", describeContactContest);
    registry.setUp("contest", "state", setUpContest);
    registry.setUp("vote_tickets", "count", setUpTickets);
}

} // namespace grelo::server

#include "localserver/modules/contest_entries.h"

#include <algorithm>

#include "localserver/core/own_days.h"
#include "localserver/core/registry.h"
#include "localserver/modules/consumption.h"
#include "localserver/modules/contests.h"
#include "localserver/modules/events.h"
#include "localserver/modules/outfits.h"

// Entries into the avatar contests, and the tickets that they and the room contest sell.
namespace grelo::server {
namespace {

enum EntryCode {
    kNoSuchContest = 1,
    kNotTakingEntries = 2,
    kEntered = 3,
    kSenseShort = 4,
    kItemNotWorn = 5,
    kUnmarried = 6
};
enum TicketCode { kNoTicketContest = 1, kNotRunning = 2, kTicketsLeft = 3, kGoldShort = 4 };

/// The sense that the worn items add up to, as the contest's entrant list reports it.
int wornSense(Call& call, const Outfit& outfit) {
    int sense = 0;
    for (const int id : outfit.items) sense += call.content.find("avatar_item", id).value("add_atr", 0);
    return sense;
}

void enter(Call& call) {
    const AvatarContest* contest = findAvatarContest(call.form.integer("id"));
    require(contest != nullptr, kNoSuchContest);
    require(contestPeriod(call, contest->id).takesEntries(call.now), kNotTakingEntries);
    const std::optional<int> entrant = entrantOf(call, contest->id, call.user);
    require(entrant.has_value(), kUnmarried);
    require(!hasEntered(call, contest->id, *entrant), kEntered);
    const Outfit outfit = outfitOf(call, call.user);
    require(contest->entryItemId == 0 || std::ranges::count(outfit.items, contest->entryItemId) > 0, kItemNotWorn);
    require(wornSense(call, outfit) >= contest->entryAtr, kSenseShort);
    enterContest(call, contest->id, *entrant);
}

/// The room under a board's thread takes yells in the room contest.
void describeThreadRoom(Call& call) {
    if (!call.reply.contains("topic")) return;
    const UserId owner = call.reply["topic"].value("owner_user_id", 0);
    if (owner != 0 && owner != call.user) describeRoomContest(call, owner);
}

} // namespace

void buyContestTicket(Call& call) {
    const int contest = call.form.integer("id");
    require(isOwnedContest(contest), kNoTicketContest);
    require(contestPeriod(call, contest).runs(call.now), kNotRunning);
    require(contestTickets(call, contest) < 1, kTicketsLeft);
    require(pay(call, call.user, {ItemKind::Gold, 0, kContestTicketPrice}, ConsumeType::ContestTicket), kGoldShort);
    changeContestTickets(call, contest, 1);
    // A purchase starts the day's yells for every entrant afresh. The earlier ones still count for the scores and the
    // voters, which do not look at the day; a day below zero is no day's.
    call.db.run("UPDATE contest_yells SET day = -day WHERE user = ? AND contest = ? AND day = ?",
                {call.user, contest, dayOf(call.now)});
    // And those of a day that may lie on the right clock's.
    for (const Json& last : call.db.rows("SELECT c AS entrant, day FROM last_counts WHERE count = 'contest_yells' AND "
                                         "a = ? AND b = ? AND day != ? AND day > 0 AND at >= ?",
                                         {call.user, contest, dayOf(call.now), earliestOfToday(call)}))
        call.db.run("UPDATE contest_yells SET day = -day WHERE user = ? AND contest = ? AND day = ? AND entrant = ?",
                    {call.user, contest, last.at("day").get<int>(), last.at("entrant").get<int>()});
    drawComebackRefund(call, kContestTicketPrice);
    call.reply["ticket"] = contestTickets(call, contest);
}

void addContestEntryModule(Registry& registry) {
    registry.command("contest.entry", enter);
    registry.extend("board.topic", describeThreadRoom);
}

} // namespace grelo::server

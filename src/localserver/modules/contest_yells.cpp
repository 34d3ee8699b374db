/*
 * Takes a player's vote for an entrant, checks it, and books it as a plain yell or a paid one.
 * `voteInContest` settles the contest, the entrant and its members first, then hands over to
 * `plainYell` or `seriousYell`, which fill the reply. Both kinds raise the score through
 * `addScore`, but only a plain one goes through `recordYell`, which also counts it for the day and
 * for its voter. Tickets and the day's limit are checked in `plainYell` alone, so `recordYell` can
 * be called for a neighbour without either.
 */
#include <algorithm>

#include "localserver/modules/consumption.h"
#include "localserver/modules/contest_parts.h"
#include "localserver/modules/relations.h"
#include "localserver/modules/service.h"
#include "localserver/modules/users.h"

// Yells for an entrant: a player's plain ones, a few a day with tickets, and paid ones worth their price row's score.
namespace grelo::server {
namespace {

// These go on from 2, since `contestAsked` already answers an unknown contest with 1.
enum VoteCode {
    kNotRunning = 2,
    kNoSuchEntrant = 3,
    kOwnEntrant = 4,
    kNoTicket = 5,
    kLevelTooLow = 6,
    kGoldShort = 7,
    kTooManyYells = 8,
};

/// Yells a day for one entrant from one player.
constexpr int kMostYells = 3;
// Both are given by `plainYell` for the first yell of the day for an entrant, not for each yell.
constexpr int kYellExp = 2;
constexpr int kYellFriendship = 2;
/// The first yell of the day for each entrant.
constexpr Item kYellReward{ItemKind::Money, 0, 30};

/// A paid yell, worth the score of its price row. The row is named by its place in the list.
void seriousYell(Call& call, int contest, int entrant) {
    const Json& costs = call.content.rows("ranking_cost");
    const int row = call.form.integer("cost_id", 0, static_cast<int>(costs.size()) - 1);
    const int score = costs[row].value("score", 0);
    // The score sent along has to match the row's, so a command made from a different price list
    // is refused before any gold is taken.
    if (call.form.integer("num") != score) refuseMalformed("num");
    const int price = costs[row].value("cost", 0);
    require(pay(call, call.user, {ItemKind::Gold, 0, price}, ConsumeType::ContestSeriousYell), kGoldShort);
    // Only the score moves. No yell or voter row is made, so a paid yell takes no ticket, and the
    // limit replied below is still the count of plain yells.
    addScore(call, contest, entrant, score);
    call.reply["score"] = score;
    call.reply["limit"] = yellsToday(call, call.user, contest, entrant);
    call.reply["reward"] = Json::array();
}

void plainYell(Call& call, int contest, int entrant, const std::vector<UserId>& members) {
    // Read before the yell is recorded, since the reply and the reward both rest on it. After two
    // yells, 2 < 3 lets the third through and the reply's limit is 3; the fourth is refused.
    const std::int64_t earlier = yellsToday(call, call.user, contest, entrant);
    require(contestTickets(call, contest) > 0, kNoTicket);
    require(earlier < kMostYells, kTooManyYells);
    changeContestTickets(call, contest, -1);
    recordYell(call, call.user, contest, entrant);
    call.reply["score"] = 1;
    call.reply["limit"] = earlier + 1;
    if (earlier == 0) {
        rewardYell(call, members, kYellFriendship);
        give(call, call.user, kYellReward);
        call.reply["reward"] = Json::array({kYellReward});
    }
}
} // namespace

std::int64_t scoreOf(Call& call, int contest, int entrant) {
    return call.db.number("SELECT score FROM contest_scores WHERE contest = ? AND entrant = ?", {contest, entrant});
}

void addScore(Call& call, int contest, int entrant, std::int64_t points) {
    // The third `?` is parameter 3, so `?3` adds the same points where the row is already there.
    call.db.run("INSERT INTO contest_scores VALUES (?, ?, ?) ON CONFLICT DO UPDATE SET score = score + ?3",
                {contest, entrant, points});
}

std::int64_t yellsToday(Call& call, UserId user, int contest, int entrant) {
    return dayYells(call, user, contest, entrant);
}

void recordYell(Call& call, UserId user, int contest, int entrant) {
    addScore(call, contest, entrant, 1);
    addDayYell(call, user, contest, entrant);
    // The insert trigger raises the entrant's voter count only when the row is new, so a voter's
    // second yell changes `yells` and not the count. A voter without a user row is seen at 0.
    call.db.run(
        "INSERT INTO contest_voters VALUES (?1, ?2, ?3, 1, IFNULL((SELECT last_login FROM users WHERE id = ?3), 0)) "
        "ON CONFLICT DO UPDATE SET yells = yells + 1",
        {contest, entrant, user});
}

/// The first price row is the one on offer.
void describeSeriousYell(Call& call) {
    const Json& costs = call.content.rows("ranking_cost");
    if (costs.empty()) return;
    call.reply["serious_yell_info"] = {{"score", costs[0].value("score", 0)}, {"price", costs[0].value("cost", 0)}};
}

void rewardYell(Call& call, const std::vector<UserId>& members, std::int64_t friendship) {
    call.reply["kexp"] = kYellExp;
    if (Json levelUp = gainMarriageExp(call, call.user, kYellExp); !levelUp.is_null()) call.reply["klevelup"] = levelUp;
    // In a couple each member who is a friend gains the full amount, while the reply names it once
    // and not as a sum.
    for (const UserId member : members) {
        if (!areFriends(call, call.user, member)) continue;
        befriend(call, call.user, member, friendship);
        call.reply["friendship"] = friendship;
    }
}

void voteInContest(Call& call) {
    const Shown shown = contestAsked(call);
    require(contestPeriod(call, shown.id).runs(call.now), kNotRunning);
    const int entrant = call.form.integer("tid");
    const std::vector<UserId> members = membersOfEntrant(call, shown.id, entrant);
    // In the room contest `hasEntered` is true for everyone, so there the members alone tell
    // whether the entrant exists.
    require(!members.empty() && hasEntered(call, shown.id, entrant), kNoSuchEntrant);
    // Neither of a couple's two may yell for it.
    require(std::ranges::count(members, call.user) == 0, kOwnEntrant);
    require(loadUser(call, call.user).level >= call.content.constant("PLAYER_BEGINNER_LEVEL"), kLevelTooLow);
    if (call.form.has("serious")) {
        seriousYell(call, shown.id, entrant);
    } else {
        plainYell(call, shown.id, entrant, members);
    }
    // Read after the yell, so that a ticket just spent is already off.
    call.reply["ticket"] = contestTickets(call, shown.id);
}

void describeRoomContest(Call& call, UserId owner) {
    if (!contestPeriod(call, kRoomContest).runs(call.now)) return;
    call.reply["contest"] = {{"id", kRoomContest},
                             {"ticket", contestTickets(call, kRoomContest)},
                             {"ticket_price", kContestTicketPrice},
                             {"day_ticket", kContestDayTickets},
                             {"score", scoreOf(call, kRoomContest, owner)},
                             {"limit", yellsToday(call, call.user, kRoomContest, owner)}};
    describeSeriousYell(call);
}

} // namespace grelo::server

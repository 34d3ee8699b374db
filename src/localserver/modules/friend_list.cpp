/*
 * Builds the reply to "friend.list": the player's status, a row for the player and one for each
 * friend, the price of more friend space, the proposal sent and the counts of board news. It
 * stores nothing itself and gathers everything from the modules that keep it. Each row makes its
 * own queries, so the cost grows with the number of friends. The divorce module extends the same
 * command with a notice of its own.
 */
#include "localserver/core/registry.h"
#include "localserver/modules/boards.h"
#include "localserver/modules/contacts.h"
#include "localserver/modules/friend_requests.h"
#include "localserver/modules/friend_spaces.h"
#include "localserver/modules/gift_box.h"
#include "localserver/modules/proposals.h"
#include "localserver/modules/relations.h"
#include "localserver/modules/user_rows.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

bool mayGiveGood(Call& call, UserId target) {
    return target != call.user && !gaveGoodToday(call, target);
}

/// A birthday without its year unless the user shows it.
std::string birthdayShown(const User& user) {
    // Drops the first five characters, so "1990-04-12" becomes "04-12". Shorter text is returned
    // whole, since `substr` would throw on it.
    return user.showsBirthYear || user.birthday.size() < 5 ? user.birthday : user.birthday.substr(5);
}

/// The player's own row and each friend's, as the friend list shows them.
Json listRow(Call& call, UserId id) {
    const User user = loadUser(call, id);
    const bool own = id == call.user;
    // Without a fountain the maximum is null and becomes 0, which the row reports as an `fstate`
    // of -1.
    const int fountain =
        static_cast<int>(call.db.number("SELECT IFNULL(MAX(object), 0) FROM fountains WHERE owner = ?", {id}));
    Json row = userRow(call, id);
    const Time lastPresent = own ? 0 : lastPresentSent(call, call.user, id);
    // With an interval of 3600, a present sent 600 seconds ago still blocks the next one; at
    // exactly 3600 it no longer does. A time of 0 means none was sent.
    const bool presentWaits = lastPresent > 0 && call.now - lastPresent < call.content.constant("PRESENT_INTERVAL");
    // These fields replace any of the same name from `userRow`. In the player's own row the friend
    // date is the day of registration, and friendship and present status are 0.
    row.update({
        {"friend_dttm", formatTime(own ? user.registered : friendsSince(call, call.user, id))},
        {"friendship", own ? 0 : std::max<std::int64_t>(0, friendship(call, call.user, id))},
        {"proposal_cnt", pendingProposalsTo(call, id).size()},
        {"present_dttm", formatTime(lastPresent)},
        {"present_status", own || presentWaits ? 0 : 1},
        {"new_reply", 0},
        {"new_idx", 0},
        {"birth_public", user.showsBirthYear ? 1 : 0},
        {"birth_dt", birthdayShown(user)},
        {"good_num", goodsReceived(call, id)},
        {"avatar_can_good", mayGiveGood(call, id) ? 1 : 0},
        {"fstate", fountain != 0 ? 0 : -1},
        {"fountain_object_id", fountain},
    });
    addProposalFields(call, call.user, id, row);
    return row;
}

void friendList(Call& call) {
    Json status = friendStatusBlock(call, call.user);
    status["good_num"] = goodsReceived(call, call.user);
    call.reply["status"] = status;

    // The player's own row comes first, ahead of the friends.
    call.reply["friends"] = Json::array({listRow(call, call.user)});
    for (const UserId id : friendsOf(call, call.user)) call.reply["friends"].push_back(listRow(call, id));

    // Left out of the reply when there is no further grade to buy.
    if (const auto next = friendSlots(call, call.user).next) {
        call.reply["next_friend_space"] = {{"grade", next->grade}, {"cap", next->cap}, {"price", next->price}};
    }
    // Of several proposals the one that expires last is reported, whatever its status.
    const Json proposal =
        call.db.row("SELECT status, expiry FROM proposals WHERE sender = ? ORDER BY expiry DESC", {call.user});
    if (!proposal.is_null()) {
        call.reply["send_proposal"] = {{"status", proposal.at("status")},
                                       {"expiry_dttm", formatTime(proposal.at("expiry"))}};
    }
    call.reply["common_board_new_reply"] = commonBoardNewReplies(call, call.user);
    call.reply["self_board_new_reply"] = ownBoardNewReplies(call, call.user);
    call.reply["self_board_new_topic"] = ownBoardNewTopics(call, call.user);
    // Nobody writes in the couple chat yet.
    call.reply["new_chat"] = "false";
    call.reply["all_couples"] = std::to_string(countOf(call, Relation::Couples));
    // Each friendship is counted from both sides, so a count of 10 is sent as "5".
    call.reply["all_friends"] = std::to_string(countOf(call, Relation::Friendships) / 2);
}

} // namespace

void addFriendListModule(Registry& registry) {
    registry.command("friend.list", friendList);
}

} // namespace grelo::server

#include "localserver/modules/friend_requests.h"

#include <ranges>

#include "localserver/core/registry.h"
#include "localserver/modules/blacklists.h"
#include "localserver/modules/friend_spaces.h"
#include "localserver/modules/play_history.h"
#include "localserver/modules/relations.h"
#include "localserver/modules/user_rows.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

constexpr int kMostOpenRequests = 20;
/// Requests waiting for one player, so that a popular player's lists and counts stay short.
constexpr int kMostWaitingRequests = 100;
constexpr int kRowsPerPage = 20;
/// How long a neighbour takes to answer a request.
constexpr Time kNeighbourPatience = 30 * kMinute;
/// They ask every newcomer to be friends.
constexpr UserId kAskingNeighbours[] = {50, 57, 66};

enum Code {
    kAllowed,
    kNoSuchUser,
    kSelf,
    kFriendsAlready,
    kAskedAlready,
    kAskedByThem,
    kOwnListFull,
    kTheirListFull,
    kTooManyOpen = 10,
    kOnOwnBlackList = 11,
    kOnTheirBlackList = 12,
    kNobodyToAsk = 13,
};

/// The answers to a request that the player has received.
enum ReplyCode {
    kReplied,
    kReplyNoSuchUser,
    kNotAsked,
    kReplyFriendsAlready,
    kReplyOwnListFull,
    kReplyTheirListFull = 10,
};

/// A neighbour is every newcomer's friend, or asks every newcomer to be one, so its list takes everyone: a bound on
/// it would close it to the players who came later.
bool isFull(Call& call, UserId user) {
    return user >= kFirstPlayerId && friendCount(call, user) >= friendCapacity(call, user);
}

/// The answer of a neighbour asked by `sender`: every fourth says no.
void neighbourAnswers(Call& call, UserId sender, UserId neighbour) {
    if (neighbour % 4 != 0 && !isFull(call, sender)) befriend(call, sender, neighbour);
    call.db.run("DELETE FROM friend_requests WHERE sender = ? AND receiver = ?", {sender, neighbour});
}

/// A neighbour whose waiting requests have reached their bound reads those it has let wait, as a player who plays
/// every day would: those of players who never came back to see the answer too.
void answerWaitingRequests(Call& call, UserId neighbour) {
    const Json due =
        call.db.rows("SELECT sender FROM friend_requests WHERE receiver = ? AND sent <= ? ORDER BY sent LIMIT ?",
                     {neighbour, call.now - kNeighbourPatience, kMostWaitingRequests});
    for (const Json& row : due) neighbourAnswers(call, row.at("sender"), neighbour);
}

Code ask(Call& call, UserId target) {
    if (!userExists(call, target)) return kNoSuchUser;
    if (target == call.user) return kSelf;
    if (areFriends(call, call.user, target)) return kFriendsAlready;
    if (hasAsked(call, call.user, target)) return kAskedAlready;
    if (hasAsked(call, target, call.user)) return kAskedByThem;
    if (hasBlocked(call, call.user, target)) return kOnOwnBlackList;
    if (hasBlocked(call, target, call.user)) return kOnTheirBlackList;
    if (isFull(call, call.user)) return kOwnListFull;
    if (isFull(call, target)) return kTheirListFull;
    if (call.db.number("SELECT COUNT(*) FROM friend_requests WHERE sender = ?", {call.user}) >= kMostOpenRequests) {
        return kTooManyOpen;
    }
    const auto waitingFull = [&] {
        return call.db.number("SELECT COUNT(*) FROM (SELECT 1 FROM friend_requests WHERE receiver = ? LIMIT ?)",
                              {target, kMostWaitingRequests}) >= kMostWaitingRequests;
    };
    if (waitingFull() && target < kFirstPlayerId) answerWaitingRequests(call, target);
    if (waitingFull()) return kTheirListFull;
    call.db.run("INSERT INTO friend_requests VALUES (?, ?, ?)", {call.user, target, call.now});
    return kAllowed;
}

void forget(Call& call, UserId sender, UserId receiver) {
    call.db.run("DELETE FROM friend_requests WHERE sender = ? AND receiver = ?", {sender, receiver});
}

void requestOne(Call& call) {
    const Code code = ask(call, call.form.integer("tuid"));
    require(code == kAllowed, code);
}

/// Those who cannot be asked are left out.
void requestSeveral(Call& call) {
    int asked = 0;
    for (const UserId target : call.form.ids("applicationList")) {
        if (ask(call, target) == kAllowed) ++asked;
    }
    require(asked > 0, kNobodyToAsk);
    call.reply["num"] = asked;
}

void cancelRequest(Call& call) {
    enum { kNoRequest = 2 };
    const UserId target = call.form.integer("tuid");
    require(userExists(call, target), kNoSuchUser);
    require(hasAsked(call, call.user, target), kNoRequest);
    forget(call, call.user, target);
}

ReplyCode answer(Call& call, UserId sender, bool approves) {
    if (!userExists(call, sender)) return kReplyNoSuchUser;
    // A listing forgets the request; a request from before one is no request either.
    if (!hasAsked(call, sender, call.user) || eitherBlocked(call, sender, call.user)) return kNotAsked;
    if (approves) {
        if (areFriends(call, sender, call.user)) return kReplyFriendsAlready;
        if (isFull(call, call.user)) return kReplyOwnListFull;
        if (isFull(call, sender)) return kReplyTheirListFull;
        befriend(call, sender, call.user);
        appendHistory(call, sender, call.user, loadUser(call, call.user).name + "接受了你的好友申請。");
    }
    forget(call, sender, call.user);
    return kReplied;
}

void replyOne(Call& call) {
    const bool approves = call.form.integer("reply", 0, 1) == 1;
    const ReplyCode code = answer(call, call.form.integer("tuid"), approves);
    require(code == kReplied, code);
    call.reply["num"] = approves ? 1 : 0;
    call.reply["status"] = friendStatusBlock(call, call.user);
}

/// Approves in order while there is room; those who cannot be approved are left out.
void replySeveral(Call& call) {
    require(call.form.integer("reply", 0, 1) == 1, kBadRequest);
    int approved = 0;
    ReplyCode first = kNotAsked;
    for (const UserId sender : call.form.ids("approvalList")) {
        const ReplyCode code = answer(call, sender, true);
        if (code == kReplied)
            ++approved;
        else if (first == kNotAsked)
            first = code;
    }
    require(approved > 0, first);
    call.reply["num"] = approved;
    call.reply["status"] = friendStatusBlock(call, call.user);
}

void requestList(Call& call) {
    const bool sent = call.form.integer("type", 0, 1) == 1;
    // Past the last page there is nothing to read, whatever page is asked for.
    const int page = call.form.integer("p", 0, kMostWaitingRequests / kRowsPerPage + 1);
    // Newest first, and of one second the later arrival first: the clock counts whole seconds, and a request that
    // came just after a neighbour's is the newer one all the same.
    const char* sql = sent ? "SELECT receiver FROM friend_requests WHERE sender = ? ORDER BY sent DESC, rowid DESC "
                             "LIMIT ? OFFSET ?"
                           : "SELECT sender FROM friend_requests WHERE receiver = ? ORDER BY sent DESC, rowid DESC "
                             "LIMIT ? OFFSET ?";
    const std::int64_t total = call.db.number(sent ? "SELECT COUNT(*) FROM friend_requests WHERE sender = ?"
                                                   : "SELECT COUNT(*) FROM friend_requests WHERE receiver = ?",
                                              {call.user});
    const int pages = static_cast<int>((total + kRowsPerPage - 1) / kRowsPerPage);
    call.reply["request_users"] = Json::array();
    for (const int user : call.db.numbers(sql, {call.user, kRowsPerPage, page * kRowsPerPage})) {
        call.reply["request_users"].push_back(friendRow(call, user));
    }
    call.reply["total_results"] = total;
    call.reply["total_pages"] = pages;
    call.reply["page"] = page;
    call.reply["status"] = friendStatusBlock(call, call.user);
}

/// Neighbours answer the requests that have waited long enough; every fourth of them says no.
void neighboursAnswer(Call& call) {
    if (call.user == 0) return;
    const Json due =
        call.db.rows("SELECT receiver FROM friend_requests WHERE sender = ? AND receiver < ? AND sent <= ?",
                     {call.user, kFirstPlayerId, call.now - kNeighbourPatience});
    for (const Json& row : due) neighbourAnswers(call, call.user, row.at("receiver"));
}

void askNewcomer(Call& call, const Deed& deed) {
    if (deed.kind != Deed::Kind::Register) return;
    // They ask at once; the last asked is listed first, so that the newcomer reads them by id.
    for (const UserId neighbour : kAskingNeighbours | std::views::reverse) {
        if (!areFriends(call, neighbour, deed.user)) {
            call.db.run("INSERT OR IGNORE INTO friend_requests VALUES (?, ?, ?)", {neighbour, deed.user, call.now});
        }
    }
}

void setUpRequestFrom(Call& call) {
    const UserId sender = call.form.integer("user");
    require(userExists(call, sender), kNoSuchUser);
    call.db.run("INSERT OR REPLACE INTO friend_requests VALUES (?, ?, ?)", {sender, call.user, call.now});
}

void setUpGreeting(Call& call) {
    setGreeting(call, call.form.integer("user"),
                {.comment = call.form.text("comment"), .stance = call.form.integerOr("stance", 2)});
}

/// The neighbours say a little about themselves.
void seedGreetings(Call& call) {
    static const char* const comments[] = {"一起種田吧！", "歡迎來我的農場玩", "每天都會上線喔",
                                           "喜歡花花草草", "請多指教！",       "找人一起收成"};
    for (UserId id = 41; id < 70; ++id) {
        setGreeting(call, id, {.comment = comments[id % std::size(comments)], .colour = id % 4, .stance = id % 14});
    }
}

} // namespace

int friendCapacity(Call& call, UserId user) {
    return friendSlots(call, user).total();
}

bool hasAsked(Call& call, UserId sender, UserId receiver) {
    return call.db.number("SELECT COUNT(*) FROM friend_requests WHERE sender = ? AND receiver = ?",
                          {sender, receiver}) > 0;
}

void forgetRequestsBetween(Call& call, UserId one, UserId other) {
    call.db.run("DELETE FROM friend_requests WHERE (sender = ?1 AND receiver = ?2) OR (sender = ?2 AND receiver = ?1)",
                {one, other});
}

Json friendStatusBlock(Call& call, UserId user) {
    const auto couple = coupleOf(call, user);
    const FriendSlots slots = friendSlots(call, user);
    const auto count = [&](const char* sql) { return call.db.number(sql, {user}); };
    return {
        {"friend_num", friendCount(call, user)},
        {"friend_pow", slots.pow},
        {"friend_cap", slots.cap},
        {"friend_space_grade", slots.grade},
        // A player has at most its bound open; a neighbour asks every newcomer, and would have them all counted.
        {"send_friend_request",
         call.db.number("SELECT COUNT(*) FROM (SELECT 1 FROM friend_requests WHERE sender = ? LIMIT ?)",
                        {user, kMostOpenRequests})},
        {"recv_friend_request", count("SELECT COUNT(*) FROM friend_requests WHERE receiver = ?")},
        // The answered ones stay until closed, but the sent tab shows and counts only the newest.
        {"send_proposal", count("SELECT COUNT(*) FROM (SELECT 1 FROM proposals WHERE sender = ? LIMIT 1)")},
        {"recv_proposal", count("SELECT COUNT(*) FROM proposals WHERE receiver = ? AND status = 1")},
        {"couple_idx", couple ? couple->id : -1},
        {"couple_st_dttm", couple ? formatTime(couple->married) : ""},
        {"couple_love", 0},
        {"divorce_dttm", formatTime(0)},
        {"divorce_user_id", 0},
        {"divorce_num", 0},
        {"color_id", greetingOf(call, user).colour},
    };
}

Json friendRow(Call& call, UserId id) {
    const int fountain =
        static_cast<int>(call.db.number("SELECT IFNULL(MAX(object), 0) FROM fountains WHERE owner = ?", {id}));
    Json row = friendStatusBlock(call, id);
    row.update(userRow(call, id));
    row.update({
        {"fstate", fountain != 0 ? 0 : -1},
        {"fountain_object_id", fountain},
        {"frinedRequest", hasAsked(call, id, call.user)},
    });
    return row;
}

Greeting greetingOf(Call& call, UserId user) {
    const Json row = call.db.row("SELECT * FROM greetings WHERE user = ?", {user});
    if (row.is_null()) return {};
    return {.comment = row.at("comment"), .colour = row.at("colour"), .stance = row.at("stance")};
}

void setGreeting(Call& call, UserId user, const Greeting& greeting) {
    call.db.run("INSERT OR REPLACE INTO greetings VALUES (?, ?, ?, ?)",
                {user, greeting.comment, greeting.colour, greeting.stance});
}

void addFriendRequestModule(Registry& registry) {
    registry.tables(R"(
        CREATE TABLE IF NOT EXISTS friend_requests (
            sender INTEGER, receiver INTEGER, sent INTEGER, PRIMARY KEY (sender, receiver));
        CREATE TABLE IF NOT EXISTS greetings (user INTEGER PRIMARY KEY, comment TEXT, colour INTEGER, stance INTEGER))");
    // Every friend row counts the requests a player has had, and the list reads them newest first: backwards, by
    // the second and then by the row's arrival, which every index ends in.
    registry.index("friend_requests", "receiver, sent");
    registry.seed("greetings", seedGreetings);
    registry.guard(neighboursAnswer);
    registry.listen(askNewcomer);
    registry.command("friend.request", requestOne);
    registry.command("friend.request_multiple", requestSeveral);
    registry.command("friend.cancel_request", cancelRequest);
    registry.command("friend.reply_request", replyOne);
    registry.command("friend.reply_request_multiple", replySeveral);
    registry.command("friend.request_list", requestList);
    registry.setUp("friend_request", "user", setUpRequestFrom);
    registry.setUp("greeting", "user stance comment...", setUpGreeting);
}

} // namespace grelo::server

#include "localserver/core/registry.h"
#include "localserver/modules/relations.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

constexpr int kFirstFriendCapacity = 20;
constexpr int kMostOpenRequests = 20;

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
    kNobodyToAsk = 13,
};

bool hasAsked(Call& call, UserId sender, UserId receiver) {
    return call.db.number("SELECT COUNT(*) FROM friend_requests WHERE sender = ? AND receiver = ?",
                          {sender, receiver}) > 0;
}

bool isFull(Call& call, UserId user) {
    const int capacity = kFirstFriendCapacity + (loadUser(call, user).marriageLevel - 1) * kFriendPowerPerLevel;
    return std::ssize(friendsOf(call, user)) >= capacity;
}

Code ask(Call& call, UserId target) {
    if (!userExists(call, target)) return kNoSuchUser;
    if (target == call.user) return kSelf;
    if (areFriends(call, call.user, target)) return kFriendsAlready;
    if (hasAsked(call, call.user, target)) return kAskedAlready;
    if (hasAsked(call, target, call.user)) return kAskedByThem;
    if (isFull(call, call.user)) return kOwnListFull;
    if (isFull(call, target)) return kTheirListFull;
    if (call.db.number("SELECT COUNT(*) FROM friend_requests WHERE sender = ?", {call.user}) >= kMostOpenRequests) {
        return kTooManyOpen;
    }
    call.db.run("INSERT INTO friend_requests VALUES (?, ?, ?)", {call.user, target, call.now});
    return kAllowed;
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

} // namespace

void addFriendRequestModule(Registry& registry) {
    registry.tables(R"(CREATE TABLE IF NOT EXISTS friend_requests (
        sender INTEGER, receiver INTEGER, sent INTEGER, PRIMARY KEY (sender, receiver)))");
    registry.command("friend.request", requestOne);
    registry.command("friend.request_multiple", requestSeveral);
}

} // namespace grelo::server

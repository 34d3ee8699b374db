/*
 * Sells friend slots grade by grade and works out how many friends a user may have. The grade
 * stored in friend_spaces picks a row of kLadder, and a user without a stored row counts as grade
 * 0. upgradeSpace moves the caller up one grade for gold, while friendSlots adds the share that
 * comes with the marriage level and names the next step on offer.
 */
#include "localserver/modules/friend_spaces.h"

#include <algorithm>

#include "localserver/core/registry.h"
#include "localserver/modules/consumption.h"
#include "localserver/modules/inventory.h"
#include "localserver/modules/relations.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

struct Step {
    int cap;
    int price;
};

/// Grade 0 is what everyone starts with; each later one is bought in turn.
constexpr Step kLadder[] = {{20, 0}, {30, 100}, {40, 200}, {50, 300}, {70, 500}, {100, 800}};
constexpr int kTopGrade = static_cast<int>(std::size(kLadder)) - 1;
/// Whatever the marriage level, so that the lists that show every friend stay short.
constexpr int kMostFriends = 300;

int gradeOf(Call& call, UserId user) {
    return static_cast<int>(call.db.number("SELECT IFNULL(MAX(grade), 0) FROM friend_spaces WHERE user = ?", {user}));
}

void upgradeSpace(Call& call) {
    enum { kAtTop = 1, kGoldShort };
    const int grade = gradeOf(call, call.user);
    // The top grade has no row after it, so this check has to come before kLadder is read at grade
    // + 1.
    require(grade < kTopGrade, kAtTop);
    const Step next = kLadder[grade + 1];
    require(pay(call, call.user, {ItemKind::Gold, 0, next.price}, ConsumeType::FriendSpaceUpgrade), kGoldShort);
    call.db.run("INSERT OR REPLACE INTO friend_spaces VALUES (?, ?)", {call.user, grade + 1});
}

void setUpGrade(Call& call) {
    call.db.run("INSERT OR REPLACE INTO friend_spaces VALUES (?, ?)",
                {call.user, call.form.integer("grade", 0, kTopGrade)});
}

} // namespace

FriendSlots friendSlots(Call& call, UserId user) {
    const int grade = gradeOf(call, user);
    // Marriage level 1 adds nothing. The bonus is cut below so that cap and pow together stay
    // within 300: at most 280 at grade 0, where cap is 20, and 200 at grade 5, where cap is 100.
    const int pow = (loadUser(call, user).marriageLevel - 1) * kFriendPowerPerLevel;
    FriendSlots capacity{
        .cap = kLadder[grade].cap, .pow = std::min(pow, kMostFriends - kLadder[grade].cap), .grade = grade};
    if (grade < kTopGrade) {
        const Step next = kLadder[grade + 1];
        capacity.next = FriendSpaceOffer{.grade = grade + 1, .cap = next.cap, .price = next.price};
    }
    return capacity;
}

void addFriendSpaceModule(Registry& registry) {
    registry.tables("CREATE TABLE IF NOT EXISTS friend_spaces (user INTEGER PRIMARY KEY, grade INTEGER)");
    registry.command("friend.upgrade_space", upgradeSpace);
    registry.setUp("friend_space", "grade", setUpGrade);
}

} // namespace grelo::server

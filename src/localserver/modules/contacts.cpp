/*
 * Handles what stands between the player and one other user: the contact card, the daily good
 * mark, the showing of warehouses and the end of a friendship. The card is built from the same
 * tests that the commands enforce, so what it offers is what they accept. Whether a warehouse is
 * shown follows from the id for the users below kFirstPlayerId and from stored rows for the
 * others, with friendship required in both cases. The marks in `goods` are counted into
 * `good_counts` by triggers, so no handler updates the counts itself. Seeds and preparation fill
 * the warehouses of users whom the server plays.
 */
#include "localserver/modules/contacts.h"

#include "localserver/core/own_days.h"
#include "localserver/core/registry.h"
#include "localserver/modules/blacklists.h"
#include "localserver/modules/friend_requests.h"
#include "localserver/modules/interior.h"
#include "localserver/modules/inventory.h"
#include "localserver/modules/neighbours.h"
#include "localserver/modules/outfits.h"
#include "localserver/modules/proposals.h"
#include "localserver/modules/relations.h"
#include "localserver/modules/user_rows.h"
#include "localserver/modules/users.h"
#include "localserver/modules/warehouse_releases.h"

namespace grelo::server {

// A mark counts as today's by its day number or by the time it was given; either is enough. The
// card and giveGood both ask here, so they cannot disagree on whether another mark is allowed.
bool gaveGoodToday(Call& call, UserId target) {
    return call.db.number("SELECT COUNT(*) FROM goods WHERE giver = ? AND target = ? AND (day = ? OR given >= ?)",
                          {call.user, target, dayOf(call.now), earliestOfToday(call)}) > 0;
}

namespace {

constexpr std::int64_t kGoodFriendship = 5;
constexpr std::int64_t kGoodMarriageExp = 10;

// Sent to the client as the card's "friend" field, 0 to 3, so the order is fixed.
enum Relation { kStrangers, kFriends, kAsked, kAskedByThem };

/// Neighbours of even ids show their warehouse to every friend; players choose.
bool showsWarehouse(UserId neighbour) {
    return neighbour % 2 == 0;
}

/// Someone the server plays who shows their warehouse has something to show: a few pages of crops of every rank and
/// of clothes that suit them, and a little of the rest. What each holds follows from their id alone.
void stockWarehouse(Call& call, UserId id) {
    constexpr int kCropKinds = 18, kObjectKinds = 6, kSupportKinds = 4, kInteriorItems = 5, kClothesStep = 3;
    int crops = 0;
    for (const Json& crop : call.content.rows("crop")) {
        const int cropId = crop.at("id");
        // Only crops that are taken count towards the limit. User 6 skips crop 2, as 8 divides by
        // 4, and takes crop 3.
        if (crops >= kCropKinds || (cropId + id) % 4 == 0) continue;
        ++crops;
        // Between 2 and 26 of each: for user 6, crop 3 gives 2 + 27 % 25 = 4. The better ranks
        // come to fewer crops: that same crop 3 has no B, being odd, but 1 + 3 % 5 = 4 of rank A.
        give(call, id, {ItemKind::Crop, cropId, 2 + (cropId * 7 + id) % 25});
        if (cropId % 2 == 0) give(call, id, {ItemKind::CropB, cropId, 1 + cropId % 9});
        if (cropId % 3 == 0) give(call, id, {ItemKind::CropA, cropId, 1 + cropId % 5});
        if (cropId % 5 == 0) give(call, id, {ItemKind::CropS, cropId, 1});
    }
    // The master's "sex": 0 for both, 1 for men, 2 for women.
    const int ownSex = loadUser(call, id).sex == Sex::Man ? 1 : 2;
    int clothes = 0;
    for (const Json& item : call.content.rows("avatar_item")) {
        const int sex = item.at("sex");
        // The counter moves on only for clothes that suit, because && stops before it otherwise.
        // So each user gets every third suitable item: user 6 the 1st, 4th and 7th, user 7 the
        // 2nd, 5th and 8th.
        if ((sex == 0 || sex == ownSex) && clothes++ % kClothesStep == id % kClothesStep) {
            // The counter has already moved on, so it is the item's place counted from 1: for user
            // 6 the 4th item comes twice, the 1st and 7th once.
            give(call, id, {ItemKind::Avatar, item.at("id"), 1 + (clothes % 4 == 0 ? 1 : 0)});
        }
    }
    // What the user wears must be in the warehouse too; pieces that the loop above happened to
    // give are not doubled.
    for (const int worn : outfitOf(call, id).items) {
        if (held(call, id, ItemKind::Avatar, worn) == 0) give(call, id, {ItemKind::Avatar, worn, 1});
    }
    const auto firstOf = [&call, id](const char* category, ItemKind kind, int count) {
        for (const Json& item : call.content.rows(category)) {
            if (count <= 0) return;
            // A row without the field counts as salable. Skipped rows do not use up the count.
            if (item.value("unsalable", 0) == 1) continue;
            // The falling count varies the amounts: user 6 gets 1, 3 and 2 of the first three
            // objects, with the count at 6, 5 and 4.
            give(call, id, {kind, item.at("id"), 1 + (id + count) % 3});
            --count;
        }
    };
    firstOf("object", ItemKind::Object, kObjectKinds);
    firstOf("support_item", ItemKind::Support, kSupportKinds);
    firstOf("interior_item", ItemKind::Interior, kInteriorItems);
}

void stockNeighbourWarehouses(Call& call) {
    for (const Json& row : call.db.rows("SELECT id FROM users WHERE id < ?", {kFirstPlayerId})) {
        if (showsWarehouse(row.at("id"))) stockWarehouse(call, row.at("id"));
    }
}

/// A prepared player's spouse, whom the server plays, shows the player their warehouse.
void prepareSpouseWarehouse(Call& call, Preset) {
    const auto couple = coupleOf(call, call.user);
    if (!couple) return;
    const UserId spouse = couple->spouseOf(call.user);
    if (!isNeighbour(call, spouse)) return;
    call.db.run("INSERT OR IGNORE INTO warehouse_releases VALUES (?, ?)", {spouse, call.user});
    stockWarehouse(call, spouse);
}

// Friendship is asked first, then the player's own request, so if both have asked each other the
// card shows the player's.
Relation relationOf(Call& call, UserId other) {
    if (areFriends(call, call.user, other)) return kFriends;
    if (hasAsked(call, call.user, other)) return kAsked;
    if (hasAsked(call, other, call.user)) return kAskedByThem;
    return kStrangers;
}

void getContact(Call& call) {
    enum { kNoSuchUser = 1 };
    const UserId id = call.form.integer("tuid");
    require(userExists(call, id), kNoSuchUser);
    const Time lastGood = lastGoodGiven(call, call.user, id);
    // The player may open their own card; it reads as a stranger's, which also keeps the good mark
    // from being offered on it.
    const Relation relation = id == call.user ? kStrangers : relationOf(call, id);
    const std::int64_t points = friendship(call, call.user, id);
    const Time lastPresent =
        call.db.number("SELECT sent FROM present_last WHERE sender = ? AND receiver = ?", {call.user, id});
    // The wait ends exactly PRESENT_INTERVAL after the last present. Without the test for 0, a
    // pair with no present yet would be measured from time 0.
    const bool presentWaits = lastPresent > 0 && call.now - lastPresent < call.content.constant("PRESENT_INTERVAL");

    // A reference into the reply, so that the update below adds to the user's row in place and
    // overrides fields of the same name.
    Json& row = call.reply["user"] = userRow(call, id);
    // The two warehouse fields look in opposite directions: "warehouse_release" is whether the
    // player shows theirs to this user, "warehouse_view" whether this user shows theirs to the
    // player. "avatar_good_status" is 1 only while giveGood would accept a mark.
    row.update({
        {"friendship", points < 0 ? 0 : points},
        {"friend", relation},
        {"good_num", goodsReceived(call, id)},
        {"avatar_good_dttm", lastGood == 0 ? "" : formatTime(lastGood)},
        {"avatar_good_status", relation == kFriends && !gaveGoodToday(call, id) ? 1 : 0},
        {"warehouse_release", releasesWarehouse(call, call.user, id) ? 1 : 0},
        {"warehouse_view", releasesWarehouse(call, id, call.user) ? 1 : 0},
        {"present_ticket", 0},
        {"present_dttm", formatTime(lastPresent)},
        {"present_status", presentWaits ? 0 : 1},
        {"black", hasBlocked(call, call.user, id) ? 1 : 0},
        {"new_topic", 0},
    });
    call.reply["user"]["interior"] = userRoom(call, id);
}

void giveGood(Call& call) {
    enum { kNoSuchUser = 1, kNotFriends, kGivenToday };
    const UserId id = call.form.integer("tuid");
    require(userExists(call, id), kNoSuchUser);
    require(id != call.user && areFriends(call, call.user, id), kNotFriends);
    require(!gaveGoodToday(call, id), kGivenToday);
    // Inserting is all it takes to raise the target's total, as the trigger on `goods` does the
    // counting.
    call.db.run("INSERT INTO goods VALUES (?, ?, ?, ?)", {call.user, id, dayOf(call.now), call.now});
    befriend(call, call.user, id, kGoodFriendship);
    // The points of this mark, not the pair's total, which is what the card has under the same
    // name.
    call.reply["friendship"] = kGoodFriendship;
    call.reply["kexp"] = kGoodMarriageExp;
    // The field is left out when no level was gained.
    if (const Json levelUp = gainMarriageExp(call, call.user, kGoodMarriageExp); !levelUp.is_null()) {
        call.reply["klevelup"] = levelUp;
    }
}

void setWarehouseRelease(Call& call) {
    enum { kNotFriends = 1 };
    const UserId id = call.form.integer("tuid");
    const int status = call.form.integer("status", 0, 1);
    require(id != call.user && areFriends(call, call.user, id), kNotFriends);
    if (status == 1) {
        // Repeating either setting does no harm: the primary key makes a second release a no-op,
        // and deleting an absent one removes nothing.
        call.db.run("INSERT OR IGNORE INTO warehouse_releases VALUES (?, ?)", {call.user, id});
    } else {
        call.db.run("DELETE FROM warehouse_releases WHERE owner = ? AND viewer = ?", {call.user, id});
    }
    call.reply["tuid"] = id;
    call.reply["status"] = status;
}

/// Whether the user shows the player their warehouse, with the avatar items that it then holds.
void getWarehouseReleaseStatus(Call& call) {
    enum { kNoSuchUser = 1 };
    const UserId owner = call.form.integer("tuid");
    require(userExists(call, owner), kNoSuchUser);
    const bool released = releasesWarehouse(call, owner, call.user);
    call.reply["warehouse_release_status"] = released ? 1 : 0;
    // The client then gets the status 0 and no "avatar_item" field, which differs from a warehouse
    // that is shown but holds no clothes.
    if (!released) return;
    call.reply["avatar_item"] = call.db.rows(R"(
        SELECT h.item AS avatar_item_id, h.num, (l.item IS NOT NULL) AS lock_flg, dttm(h.updated) AS update_dttm
        FROM holdings h LEFT JOIN locks l ON l.user = h.user AND l.kind = h.kind AND l.item = h.item
        WHERE h.user = ? AND h.kind = ? AND h.num > 0 ORDER BY h.item)",
                                             {owner, 2});
    // A neighbour keeps no wardrobe beyond what it wears.
    if (owner < kFirstPlayerId && call.reply["avatar_item"].empty()) {
        // The outfit stands in for the empty list: one of each piece, unlocked, with time 0 as its
        // last change.
        for (const int item : outfitOf(call, owner).items) {
            call.reply["avatar_item"].push_back(
                {{"avatar_item_id", item}, {"num", 1}, {"lock_flg", 0}, {"update_dttm", formatTime(0)}});
        }
    }
}

/// Ends the friendship with what stood on it: the warehouses shown and the proposals either way.
void endFriendship(Call& call, UserId one, UserId other) {
    // The numbered parameters let one statement remove the friendship in both directions.
    call.db.run("DELETE FROM friendships WHERE (user = ?1 AND friend = ?2) OR (user = ?2 AND friend = ?1)",
                {one, other});
    // A release left behind would have no effect while the two are not friends, but would come
    // back by itself if they became friends again. The marks in `goods` do stay, so leaving and
    // befriending again does not allow a second mark on the same day.
    call.db.run("DELETE FROM warehouse_releases WHERE (owner = ?1 AND viewer = ?2) OR (owner = ?2 AND viewer = ?1)",
                {one, other});
    endProposalsBetween(call, one, other);
}

void leave(Call& call) {
    enum { kNotFriends = 1, kSpouse };
    const UserId id = call.form.integer("tuid");
    require(id != call.user && areFriends(call, call.user, id), kNotFriends);
    const auto couple = coupleOf(call, call.user);
    // Spouses cannot part this way; the marriage has to end first.
    require(!couple || !couple->includes(id), kSpouse);
    endFriendship(call, call.user, id);
}

/// In a journey: server set leaves 41. The friend ends the friendship with the player, as "friend.leave" would.
void setUpLeaving(Call& call) {
    const UserId other = call.form.integer("user");
    const auto couple = coupleOf(call, other);
    // The same conditions as in leave, seen from the other user's side, but refused as a malformed
    // set-up since no client is there to read a result code.
    if (other == call.user || !areFriends(call, other, call.user) || (couple && couple->includes(call.user))) {
        refuseMalformed("user");
    }
    endFriendship(call, other, call.user);
}

} // namespace

// Argument order matters: the owner is the one whose warehouse is shown. For the users below
// kFirstPlayerId an even id and a friendship are enough, and stored releases are not consulted.
bool releasesWarehouse(Call& call, UserId owner, UserId viewer) {
    if (owner < kFirstPlayerId) return showsWarehouse(owner) && areFriends(call, owner, viewer);
    // A release stands only between friends.
    return areFriends(call, owner, viewer) &&
           call.db.number("SELECT COUNT(*) FROM warehouse_releases WHERE owner = ? AND viewer = ?", {owner, viewer}) >
               0;
}

// Callers read 0 as no mark ever given.
Time lastGoodGiven(Call& call, UserId giver, UserId target) {
    // The latest day first, by the index, rather than every mark of the pair: there is one a day.
    return call.db.number(
        "SELECT given FROM goods WHERE giver = ? AND target = ? ORDER BY day DESC, given DESC LIMIT 1",
        {giver, target});
}

std::int64_t goodsReceived(Call& call, UserId user) {
    return call.db.number("SELECT count FROM good_counts WHERE target = ?", {user});
}

namespace {

/// A world saved before the counts were kept counts its marks once.
void countGoods(Call& call) {
    // Replaces rather than adds, so totals that the triggers have already begun are overwritten
    // with the full count, not counted twice.
    call.db.run("INSERT OR REPLACE INTO good_counts SELECT target, COUNT(*) FROM goods GROUP BY target");
}

} // namespace

void addContactModule(Registry& registry) {
    // The first mark for a target creates its count at 1 and later ones add to it. Code that
    // changes the target of an existing mark would bypass both triggers, which fire only on insert
    // and delete.
    registry.tables(R"(
        CREATE TABLE IF NOT EXISTS goods (giver INTEGER, target INTEGER, day INTEGER, given INTEGER);
        CREATE TABLE IF NOT EXISTS good_counts (target INTEGER PRIMARY KEY, count INTEGER NOT NULL);
        CREATE TRIGGER IF NOT EXISTS goods_counted AFTER INSERT ON goods BEGIN
            INSERT INTO good_counts VALUES (new.target, 1) ON CONFLICT (target) DO UPDATE SET count = count + 1;
        END;
        CREATE TRIGGER IF NOT EXISTS goods_uncounted AFTER DELETE ON goods BEGIN
            UPDATE good_counts SET count = count - 1 WHERE target = old.target;
        END;
        CREATE TABLE IF NOT EXISTS warehouse_releases (owner INTEGER, viewer INTEGER, PRIMARY KEY (owner, viewer)))");
    registry.index("goods", "target");
    // What the friend list, the card, the profile and a mark ask of each friend: found alike however many marks the
    // friend has had from others.
    registry.index("goods", "giver, target, day, given");
    registry.seed("neighbour_warehouses", stockNeighbourWarehouses);
    registry.seed("good_counts", countGoods);
    registry.prepare(prepareSpouseWarehouse);
    registry.command("user.get_contact", getContact);
    registry.command("user.good", giveGood);
    registry.command("user.set_warehouse_release", setWarehouseRelease);
    registry.command("user.get_warehouse_release_status", getWarehouseReleaseStatus);
    registry.command("friend.leave", leave);
    registry.setUp("leaves", "user", setUpLeaving);
}

} // namespace grelo::server

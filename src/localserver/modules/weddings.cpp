#include "localserver/modules/weddings.h"

#include "localserver/core/registry.h"
#include "localserver/modules/inventory.h"
#include "localserver/modules/proposals.h"
#include "localserver/modules/relations.h"
#include "localserver/modules/user_rows.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

/// Two welcoming neighbours marry two days after the world's first player came, so that every player sees one
/// wedding.
constexpr UserId kGroom = 77;
constexpr UserId kBride = 42;
constexpr Time kNeighbourWeddingDelay = 2 * kDay;
constexpr int kNeighbourCoupleLevel = 1;

/// What the fullest friend list of a player holds.
constexpr int kMostToldByANeighbour = 300;

constexpr std::int64_t kBlessingFriendship = 10;
constexpr std::int64_t kBlessingMarriageExp = 20;
/// Money to start the couple's life with, and a fence for the new farm.
const Item kWeddingGifts[] = {{ItemKind::Money, 0, 3000}, {ItemKind::Object, 1, 1}};

Json noticeOf(Call& call, const Couple& couple) {
    return {{"couple_idx", couple.id},
            {"name_0", loadUser(call, couple.husband).name},
            {"name_1", loadUser(call, couple.wife).name},
            {"part_0", 0},
            {"part_1", 1}};
}

/// The world's time, not the caller's, so that whoever's command comes, a player's or none, it falls due alike: two
/// days after the first player came (found by the ids, which grow as players come), and not within either
/// neighbour's days after a divorce.
std::optional<Time> neighboursWeddingDue(Call& call) {
    // A world edited by hand may have lost one of them.
    if (!userExists(call, kGroom) || !userExists(call, kBride)) return std::nullopt;
    if (coupleOf(call, kGroom) || coupleOf(call, kBride)) return std::nullopt;
    const Json first = call.db.row(
        "SELECT registered FROM users u WHERE id >= ? AND EXISTS (SELECT 1 FROM devices d WHERE d.user = u.id) "
        "ORDER BY id LIMIT 1",
        {kFirstPlayerId});
    if (first.is_null()) return std::nullopt;
    Time due = first.at("registered").get<Time>() + kNeighbourWeddingDelay;
    for (const UserId spouse : {kGroom, kBride}) {
        if (const Time divorced = lastDivorce(call, spouse); divorced != 0)
            due = std::max<Time>(due, divorced + call.content.constant("PROPOSE_INTERVAl"));
    }
    return due;
}

void marryNeighbours(Call& call, Time) {
    const std::optional<Time> due = neighboursWeddingDue(call);
    if (due && *due <= call.now) announceWedding(call, marry(call, kGroom, kBride, kNeighbourCoupleLevel));
}

/// The oldest wedding that the caller has not answered, while the couple lasts. A guest's notice stands while the
/// guest is still a friend of either spouse, as "friend.attend_wedding" asks.
void addWeddingNotice(Call& call) {
    const auto couples = call.db.numbers(
        "SELECT n.couple FROM wedding_notices n JOIN couples c ON c.id = n.couple WHERE n.user = ?1 AND NOT n.answered "
        "AND (?1 IN (c.husband, c.wife) OR EXISTS (SELECT 1 FROM friendships f WHERE f.user = ?1 AND f.friend IN "
        "(c.husband, c.wife))) ORDER BY n.couple LIMIT 1",
        {call.user});
    if (couples.empty()) return;
    call.reply["wedding"] = noticeOf(call, *findCouple(call, couples.front()));
}

void attendWedding(Call& call) {
    enum { kNoSuchWedding = 1, kAnsweredAlready, kMarriageOver };
    const int coupleId = call.form.integer("couple");
    const Json notice =
        call.db.row("SELECT answered FROM wedding_notices WHERE couple = ? AND user = ?", {coupleId, call.user});
    require(!notice.is_null(), kNoSuchWedding);
    require(notice.at("answered") == 0, kAnsweredAlready);
    const auto couple = findCouple(call, coupleId);
    require(couple.has_value(), kMarriageOver);
    // Ending the friendship since takes the invitation back.
    require(couple->includes(call.user) || areFriends(call, call.user, couple->husband) ||
                areFriends(call, call.user, couple->wife),
            kNoSuchWedding);
    call.db.run("UPDATE wedding_notices SET answered = 1 WHERE couple = ? AND user = ?", {coupleId, call.user});

    if (couple->includes(call.user)) {
        call.reply["items"] = giveWeddingGifts(call, call.user);
        call.reply["users"] = {userRow(call, couple->husband), userRow(call, couple->wife)};
        call.reply["sns_text"] = loadUser(call, couple->husband).name + "&" + loadUser(call, couple->wife).name;
        return;
    }
    if (call.form.integer("bless", 0, 1) == 0) return;
    for (const UserId spouse : {couple->husband, couple->wife}) {
        if (areFriends(call, call.user, spouse)) befriend(call, call.user, spouse, kBlessingFriendship);
    }
    if (const Json levelUp = gainMarriageExp(call, call.user, kBlessingMarriageExp); !levelUp.is_null()) {
        call.reply["klevelup"] = levelUp;
    }
}

/// A spouse's wedding gifts wait in the notice until the spouse opens it. A marriage that ends first pays them, as it
/// gives back the farm's and the room's pieces, into the gift box where the warehouse is full; then its notices go.
/// The spouses are the couple's rows of `divorces`, written before the end is announced.
void endNotices(Call& call, const Deed& deed) {
    if (deed.kind != Deed::Kind::EndMarriage) return;
    for (const UserId spouse :
         call.db.numbers("SELECT n.user FROM wedding_notices n JOIN divorces d ON d.couple = n.couple AND d.user = "
                         "n.user WHERE n.couple = ? AND NOT n.answered ORDER BY n.user",
                         {deed.subject})) {
        for (const Item& gift : kWeddingGifts) award(call, spouse, gift, "結婚禮物");
    }
    call.db.run("DELETE FROM wedding_notices WHERE couple = ?", {deed.subject});
}

void setUpWedding(Call& call) {
    const UserId husband = call.form.integer("husband");
    const UserId wife = call.form.integer("wife");
    require(!coupleOf(call, husband) && !coupleOf(call, wife), 1);
    announceWedding(call, marry(call, husband, wife));
}

} // namespace

void announceWedding(Call& call, int coupleId) {
    const auto couple = findCouple(call, coupleId);
    if (!couple) return;
    std::vector<UserId> told = {couple->husband, couple->wife};
    for (const UserId spouse : {couple->husband, couple->wife}) {
        // A neighbour is a friend of every player: it tells as many as a player's list holds, those who came last,
        // so that a wedding costs no more in a crowded world.
        const std::vector<UserId> friends =
            spouse >= kFirstPlayerId
                ? friendsOf(call, spouse)
                : call.db.numbers("SELECT friend FROM friendships WHERE user = ? ORDER BY friend DESC LIMIT ?",
                                  {spouse, kMostToldByANeighbour});
        told.insert(told.end(), friends.begin(), friends.end());
    }
    for (const UserId user : told) {
        call.db.run("INSERT OR IGNORE INTO wedding_notices VALUES (?, ?, 0)", {coupleId, user});
    }
}

Json weddingGifts() {
    Json listed = Json::array();
    for (const Item& gift : kWeddingGifts) listed.push_back(gift);
    return listed;
}

Json giveWeddingGifts(Call& call, UserId spouse) {
    for (const Item& gift : kWeddingGifts) give(call, spouse, gift);
    return weddingGifts();
}

void markWeddingSeen(Call& call, int coupleId, UserId spouse) {
    call.db.run("UPDATE wedding_notices SET answered = 1 WHERE couple = ? AND user = ?", {coupleId, spouse});
}

void addWeddingModule(Registry& registry) {
    registry.tables(R"(CREATE TABLE IF NOT EXISTS wedding_notices (
        couple INTEGER, user INTEGER, answered INTEGER, PRIMARY KEY (couple, user)))");
    // A friend list asks for the player's first notice, which must not walk every couple's.
    registry.index("wedding_notices", "user, couple");
    registry.due({"the neighbours' wedding", DueOrder::Happening, neighboursWeddingDue, marryNeighbours});
    registry.listen(endNotices);
    registry.command("friend.attend_wedding", attendWedding);
    registry.extend("friend.list", addWeddingNotice);
    registry.setUp("wedding", "husband wife", setUpWedding);
}

} // namespace grelo::server

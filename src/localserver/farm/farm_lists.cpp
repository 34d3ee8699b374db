/*
 * Answers the lists of farms a player can visit and keeps the player's favourites. A favourite is
 * either a user's single farm or a couple's farm, and the flag and the id together identify it,
 * since user ids and couple ids may coincide. The list command picks ids by tab and lets
 * listUser() and listCouple() fill the reply. Favourites are also marked on the farm status reply,
 * and a couple's farm is dropped from everybody's favourites when the marriage ends.
 */
#include "localserver/farm/farm_lists.h"

#include "localserver/core/registry.h"
#include "localserver/modules/outfits.h"
#include "localserver/modules/relations.h"

namespace grelo::server {
namespace {

enum FavouriteCode { kNoSuchUser = 1, kUnchanged = 2, kOwnFarm = 3, kNotMarried = 4, kTooMany = 5 };

// Applies to single farms and couples' farms separately, so a player can keep twenty of each.
constexpr int kMostFavourites = 20;

/// A user's single farm, or a couple's farm.
struct Favourite {
    bool isCouple;
    int id;
};

// Ordering by rowid gives the oldest favourite first. Couples that no longer exist are left out,
// so they do not count towards the limit either.
std::vector<int> favourites(Call& call, bool couples) {
    return call.db.numbers(
        "SELECT target FROM favourites WHERE user = ? AND is_couple = ? "
        "AND (NOT is_couple OR target IN (SELECT id FROM couples)) ORDER BY rowid",
        {call.user, couples});
}

// False means that the farm was a favourite already: the table's UNIQUE key makes the insert do
// nothing.
bool add(Call& call, Favourite farm) {
    return call.db.run("INSERT OR IGNORE INTO favourites VALUES (?, ?, ?)", {call.user, farm.isCouple, farm.id}) > 0;
}

bool drop(Call& call, Favourite farm) {
    return call.db.run("DELETE FROM favourites WHERE user = ? AND is_couple = ? AND target = ?",
                       {call.user, farm.isCouple, farm.id}) > 0;
}

// DISTINCT is needed because a couple joins twice when both of its members are friends of the
// player.
std::vector<int> friendsCouples(Call& call) {
    return call.db.numbers(
        "SELECT DISTINCT couples.id FROM friendships JOIN couples ON husband = friend OR wife = friend "
        "WHERE user = ? ORDER BY couples.id",
        {call.user});
}

void friendList(Call& call) {
    using enum FarmListTab;
    const auto tab = FarmListTab(call.form.integer("disp", 0, static_cast<int>(FavouriteCouples)));
    // Set before the tab is looked at, so a tab with nothing to show, such as the two contest
    // tabs, still answers with empty lists.
    for (const char* list : {"users", "couples", "friendships"}) call.reply[list] = Json::array();
    call.reply["contest_user"] = false;
    call.reply["contest_couple"] = false;
    if (tab == Friends || tab == Favourites) {
        for (const UserId user : tab == Friends ? friendsOf(call, call.user) : favourites(call, false))
            listUser(call, user);
    } else if (tab == FriendCouples || tab == FavouriteCouples) {
        for (const int id : tab == FriendCouples ? friendsCouples(call) : favourites(call, true)) listCouple(call, id);
    }
}

// The client names a farm by one of its users, also when it means the couple's. Either spouse
// therefore leads to the same favourite, which is stored under the couple's id.
Favourite namedFarm(Call& call) {
    const UserId owner = call.form.integer("ouid");
    const bool isCouple = call.form.integer("couple", 0, 1) == 1;
    require(userExists(call, owner), kNoSuchUser);
    require(owner != call.user, kOwnFarm);
    if (!isCouple) return {false, owner};
    const auto couple = coupleOf(call, owner);
    require(couple.has_value(), kNotMarried);
    // The player's spouse passes the check above, but their couple's farm is the player's own.
    require(!couple->includes(call.user), kOwnFarm);
    return {true, couple->id};
}

void registerFavourite(Call& call) {
    const Favourite farm = namedFarm(call);
    require(add(call, farm), kUnchanged);
    // Counted with the new row included: the twentieth favourite passes and the twenty-first is
    // refused. A farm that is a favourite already has been refused before this, even when the list
    // is full.
    require(std::ssize(favourites(call, farm.isCouple)) <= kMostFavourites, kTooMany);
    announce(call, Deed::Kind::AddFavourite);
}

void unregisterFavourite(Call& call) {
    require(drop(call, namedFarm(call)), kUnchanged);
}

void unregisterFavourites(Call& call) {
    call.reply["value"] = Json::array();
    for (const bool isCouple : {false, true}) {
        // Here the couples are named by their own ids, not by a user as in namedFarm(). The first
        // id that is not a favourite ends the command with a refusal.
        for (const int id : call.form.ids(isCouple ? "coupleFarmList" : "singleFarmList")) {
            require(drop(call, {isCouple, id}), kUnchanged);
            call.reply["value"].push_back({{"id", id}, {"is_couple", isCouple ? 1 : 0}});
        }
    }
}

// Runs on the reply of "farm.get_status2", so it depends on that command having set "owner_id",
// and "owner_couple" only for a couple's farm.
void markFavourite(Call& call) {
    const bool isCouple = call.reply.contains("owner_couple");
    const int id = isCouple ? call.reply["owner_couple"].at("couple_idx") : call.reply.at("owner_id");
    call.reply["is_favorite_farm"] = std::ranges::count(favourites(call, isCouple), id) > 0;
}

void prepareFavourites(Call& call, Preset preset) {
    if (preset == Preset::New) return;
    // Goes straight to the table, without the checks of registerFavourite(). Running it again adds
    // nothing, because existing rows are ignored.
    for (const Favourite farm : {Favourite{false, 42}, {false, 55}, {false, 64}, {true, 1}, {true, 5}}) add(call, farm);
}

} // namespace

void listUser(Call& call, UserId id) {
    const User user = loadUser(call, id);
    const auto couple = coupleOf(call, id);
    const std::int64_t points = friendship(call, call.user, id);
    // An unmarried user is sent with -1 for both the couple and the part. The friendship is the
    // one between the player and this user.
    call.reply["users"].push_back({{"user_id", id},
                                   {"name", user.name},
                                   {"sex", user.sex},
                                   {"couple_idx", couple ? couple->id : -1},
                                   {"part", couple ? couple->partOf(id) : -1},
                                   {"last_login_dttm", formatTime(user.lastLogin)},
                                   {"avatar", outfitBlock(call, id)}});
    call.reply["friendships"].push_back({{"user_id", id}, {"friendship", points}});
}

void listCouple(Call& call, int coupleId) {
    const auto couple = findCouple(call, coupleId);
    // A couple that is not found adds nothing to any of the lists.
    if (!couple) return;
    call.reply["couples"].push_back({{"couple_idx", coupleId}});
    listUser(call, couple->husband);
    listUser(call, couple->wife);
}

void addFarmListModule(Registry& registry) {
    registry.tables(R"(CREATE TABLE IF NOT EXISTS favourites (
        user INTEGER, is_couple INTEGER, target INTEGER, UNIQUE (user, is_couple, target)))");
    // Who kept a couple's farm, for when the couple ends.
    registry.index("favourites", "target", "is_couple = 1");
    // The UNIQUE key starts with the user, so it is no help in a search by target alone. The
    // literal is_couple = 1 repeats the index's condition, which SQLite needs to see before it
    // uses a partial index.
    registry.listen([](Call& call, const Deed& deed) {
        if (deed.kind == Deed::Kind::EndMarriage)
            call.db.run("DELETE FROM favourites WHERE is_couple = 1 AND target = ?", {deed.subject});
    });
    registry.command("farm.friend_list", friendList);
    registry.command("farm.register", registerFavourite);
    registry.command("farm.unregister", unregisterFavourite);
    registry.command("farm.unregister_multiple", unregisterFavourites);
    registry.extend("farm.get_status2", markFavourite);
    registry.prepare(prepareFavourites);
}

} // namespace grelo::server

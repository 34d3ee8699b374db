/*
 * Answers the profile commands: it shows one player's profile to another or to themselves, and
 * lets callers change their birthday setting and stance or pay to have a divorce forgiven.
 * Everything shown is gathered afresh for each request from other modules and the database, from
 * the viewer's side. The one table created here keeps a per-user correction to the divorce count,
 * which the paid command and the journey set-up both write and the profile reads back.
 */
#include "localserver/core/registry.h"
#include "localserver/modules/blacklists.h"
#include "localserver/modules/consumption.h"
#include "localserver/modules/contacts.h"
#include "localserver/modules/events.h"
#include "localserver/modules/friend_requests.h"
#include "localserver/modules/inventory.h"
#include "localserver/modules/outfits.h"
#include "localserver/modules/proposals.h"
#include "localserver/modules/relations.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

// Stances run from 0 to 13; the value bounds what setStance accepts.
constexpr int kStances = 14;

// Refusal codes belong to their own command: 1 here and 1 in ProfileCode mean different things.
enum DivorceCode { kNoDivorces = 1, kGoldShort = 2 };
enum ProfileCode { kUnknownUser = 1 };

/// Bought-off divorces count against those on record.
int divorceCount(Call& call, UserId user) {
    const std::int64_t divorces = call.db.number("SELECT COUNT(*) FROM divorces WHERE user = ?", {user});
    const std::int64_t forgiven = call.db.number("SELECT forgiven FROM divorce_records WHERE user = ?", {user});
    // With 3 divorces on record and 1 forgiven the result is 2; with none on record and forgiven
    // at -2 it is 2 as well. The floor keeps the count from going below zero.
    return static_cast<int>(std::max<std::int64_t>(divorces - forgiven, 0));
}

// Gives 1 for friends, 2 when the viewer has asked, 3 when the shown player has asked, and 0
// otherwise. The first match wins, so friendship hides any request, and the viewer's own request
// comes before the other's.
int friendState(Call& call, UserId viewer, UserId shown) {
    if (areFriends(call, viewer, shown)) return 1;
    if (hasAsked(call, viewer, shown)) return 2;
    if (hasAsked(call, shown, viewer)) return 3;
    return 0;
}

/// As `viewer` sees `shown`: a private birthday keeps its year from others.
Json profileBlock(Call& call, UserId viewer, UserId shown) {
    const User user = loadUser(call, shown);
    const Greeting greeting = greetingOf(call, shown);
    const auto couple = coupleOf(call, shown);
    const bool own = viewer == shown;
    const bool friends = !own && areFriends(call, viewer, shown);
    // The year is cut by dropping the first five characters, so a text such as 1990-04-12 becomes
    // 04-12. Anything of five characters or fewer is left whole, which also keeps substr within
    // its range.
    const bool hidesYear = !own && !user.showsBirthYear && user.birthday.size() > 5;
    const Time lastPresent =
        call.db.number("SELECT sent FROM present_last WHERE sender = ? AND receiver = ?", {viewer, shown});
    // A time of 0 counts as no present sent. The wait ends exactly when the interval has passed,
    // and present_status is 0 during it and 1 otherwise.
    const bool presentWaits = lastPresent > 0 && call.now - lastPresent < call.content.constant("PRESENT_INTERVAL");
    const Time lastGood = lastGoodGiven(call, viewer, shown);
    Json block = {
        {"user_id", user.id},
        {"name", user.name},
        {"sex", user.sex},
        {"code", statusBlock(user).at("code")},
        {"level", user.level},
        {"exp_now", user.exp},
        {"exp_next", expForNextLevel(user.level)},
        {"klevel", user.marriageLevel},
        {"kexp_now", user.marriageExp},
        {"kexp_next", expForNextLevel(user.marriageLevel)},
        {"str", user.strength},
        {"int", user.intelligence},
        {"ap_max", user.apMax},
        {"couple_idx", couple ? couple->id : -1},
        {"divorce_num", divorceCount(call, shown)},
        {"divorce_dttm", formatTime(lastDivorce(call, shown))},
        {"birth_public", user.showsBirthYear ? 1 : 0},
        {"birth_dt", hidesYear ? user.birthday.substr(5) : user.birthday},
        {"kstate", greeting.stance},
        {"comment", greeting.comment},
        {"color_id", greeting.colour},
        {"good_num", goodsReceived(call, shown)},
        {"proposal_cnt", pendingProposalsTo(call, shown).size()},
        {"last_login_dttm", formatTime(user.lastLogin)},
        {"status", 0},
        {"friend", own ? 0 : friendState(call, viewer, shown)},
        {"friendship", friends ? friendship(call, viewer, shown) : 0},
        {"black", !own && hasBlocked(call, viewer, shown) ? 1 : 0},
        {"present_status", presentWaits ? 0 : 1},
        {"present_dttm", formatTime(lastPresent)},
        {"avatar_good_dttm", formatTime(lastGood)},
    };
    // Adds status and expiry for a proposal in each direction, as seen by the viewer; a direction
    // without a proposal gets status 0.
    addProposalFields(call, viewer, shown, block);
    return block;
}

void getProfile(Call& call) {
    // Without a tuid the caller sees their own profile, with the full birthday.
    const UserId shown = call.form.has("tuid") ? call.form.integer("tuid") : call.user;
    require(userExists(call, shown), kUnknownUser);
    call.reply["profile"] = profileBlock(call, call.user, shown);
    call.reply["avatar"] = outfitBlock(call, shown);
}

void setBirthPublic(Call& call) {
    call.db.run("UPDATE users SET shows_birth_year = ? WHERE id = ?", {call.form.integer("bp", 0, 1), call.user});
}

void setStance(Call& call) {
    // setGreeting takes the whole greeting, so the current one is read first to keep its comment
    // and colour.
    Greeting greeting = greetingOf(call, call.user);
    greeting.stance = call.form.integer("kstate", 0, kStances - 1);
    setGreeting(call, call.user, greeting);
}

/// Buys one divorce off the record.
void reduceDivorces(Call& call) {
    // Checked before payment, so that nobody is charged with no divorce left to forgive.
    require(divorceCount(call, call.user) > 0, kNoDivorces);
    const int price = call.content.constant("DEC_DIVORCE_PRICE");
    require(pay(call, call.user, {ItemKind::Gold, 0, price}, ConsumeType::DecDivorce), kGoldShort);
    // The first purchase creates the row with 1 and later ones add to it. A set-up row of -2
    // becomes -1, which still lowers the count by one.
    call.db.run("INSERT INTO divorce_records VALUES (?, 1) ON CONFLICT DO UPDATE SET forgiven = forgiven + 1",
                {call.user});
    drawComebackRefund(call, price);
}

void preparePlayer(Call& call, Preset preset) {
    const bool married = preset == Preset::Married || preset == Preset::Veteran;
    setGreeting(call, call.user,
                {.comment = "歡迎來我的農場玩！每天都會上線喔～", .colour = 8, .stance = married ? 6 : 7});
}

/// In a journey: server set divorces 2
void setUpDivorces(Call& call) {
    const int wanted = call.form.integer("count", 0, 99);
    const std::int64_t divorces = call.db.number("SELECT COUNT(*) FROM divorces WHERE user = ?", {call.user});
    // Solves divorceCount for the wanted number: with 3 on record and 2 wanted, forgiven becomes
    // 1; with none on record it becomes -2. Earlier purchases are overwritten.
    call.db.run("INSERT OR REPLACE INTO divorce_records VALUES (?, ?)", {call.user, divorces - wanted});
}

/// In a journey: server set good_given 42, as if today's mark had been given already.
void setUpGoodGiven(Call& call) {
    const UserId receiver = call.form.integer("user");
    if (!userExists(call, receiver)) refuseMalformed("user");
    call.db.run("INSERT INTO goods VALUES (?, ?, ?, ?)", {call.user, receiver, dayOf(call.now), call.now});
}

} // namespace

void addProfileModule(Registry& registry) {
    // `forgiven` may be negative, for a record of divorces made in a set-up.
    registry.tables("CREATE TABLE IF NOT EXISTS divorce_records (user INTEGER PRIMARY KEY, forgiven INTEGER)");
    registry.prepare(preparePlayer);
    registry.command("user.get_profile", getProfile);
    registry.command("user.set_birth", setBirthPublic);
    registry.command("user.set_kstate", setStance);
    registry.command("user.dec_divorce", reduceDivorces);
    registry.setUp("divorces", "count", setUpDivorces);
    registry.setUp("good_given", "user", setUpGoodGiven);
}

} // namespace grelo::server

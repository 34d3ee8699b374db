/*
 * Holds the player record and the rules for levels, experience, AP and status points. The table
 * keeps only base values; loadUser adds what follows from level, outfit and bought steps, then
 * credits the AP regained since the stored time. Code that changes a player loads this full view,
 * writes single columns back and loads again where the reply must show the result. Nearly every
 * reply also carries a summary of the caller, built the same way.
 */
#include "localserver/modules/users.h"

#include "engine/io/strings.h"
#include "localserver/core/registry.h"
#include "localserver/modules/friend_spaces.h"
#include "localserver/modules/inventory.h"
#include "localserver/modules/outfits.h"
#include "localserver/modules/proposals.h"
#include "localserver/modules/quest_book.h"
#include "localserver/modules/relations.h"

namespace grelo::server {
namespace {

constexpr int kFirstAp = 50;
constexpr int kApPerLevel = 2;
constexpr int kHighestBaseAp = 400;
// The ceiling for stored AP, apart from a player's own apMax: level-ups and gifts may lift AP
// above apMax, but not above this.
constexpr int kMostAp = 999;
constexpr int kApInterval = kMinute;
constexpr int kFirstStatus = 5;
constexpr int kStatusPointsPerLevel = 3;
constexpr int kFirstFields = 6;
constexpr int kFieldsPerLevel = 2;
constexpr int kFirstCapacity = 30;
constexpr int kUserCodeBase = 700'000'000;

// These are bits joined into one flag value, so a new one must be the next power of two.
enum AccountFlag { kTutorialDone = 1, kMayBuyFarmLevels = 2 };
enum StatusCode { kTooFewPoints = 1, kStatusAtMaximum = 2 };

// Needs the id, level, base values and steps already filled in, and must run before regainAp,
// which compares against apMax.
void deriveValues(Call& call, User& user) {
    const OutfitBonus bonus = outfitBonus(call, user.id);
    // Level 20 gives 50 + 2 * 19 = 88, and the cap of 400 is reached at level 176. The outfit's
    // bonus is added after the cap, so apMax can exceed it.
    user.baseAp = std::min(kFirstAp + kApPerLevel * (user.level - 1), kHighestBaseAp);
    user.apMax = user.baseAp + bonus.ap;
    user.strength = user.baseStrength + bonus.strength;
    user.intelligence = user.baseIntelligence + bonus.intelligence;
    const int boughtFields = user.fieldSteps * call.content.constant("HOUSE_ADDITIONAL_FARM_FIELD_PER_STEP");
    // The limit covers earned and bought fields together: level 10 earns 6 + 2 * 9 = 24, and
    // bought ones count only up to the maximum.
    user.fieldMax = std::min(kFirstFields + kFieldsPerLevel * (user.level - 1) + boughtFields,
                             call.content.constant("PLAYER_MAX_FIELD"));
    user.capacity = warehouseCapacity(call, user.id);
}

// Credits one point for each full interval since apTime. After two and a half minutes, 2 points
// are added and apTime moves on by two minutes, so the half minute still counts towards the next
// point. Once AP is full the clock restarts at now, and AP above apMax is kept but does not grow.
// A time that lies ahead of now counts as no time passed.
void regainAp(User& user, Time now) {
    const Time points = std::max<Time>(now - user.apTime, 0) / kApInterval;
    if (user.ap + points >= user.apMax) {
        user.ap = std::max(user.ap, user.apMax);
        user.apTime = now;
    } else {
        user.ap += static_cast<int>(points);
        user.apTime += points * kApInterval;
    }
}

// The amount and the time it was counted at belong together: a new amount with an old time would
// regain the same minutes twice.
void setAp(Call& call, UserId id, int ap, Time since) {
    call.db.run("UPDATE users SET ap = ?, ap_time = ? WHERE id = ?", {ap, since, id});
}

/// Houses are not bought: they grow with their owner's level.
int houseGradeAt(Call& call, int level) {
    int grade = 0;
    for (const Json& house : call.content.rows("house")) {
        // The last row that fits wins, so the house rows must come in rising order of need_level.
        // With no fitting row the grade is 0.
        if (house.at("need_level").get<int>() <= level) grade = house.at("grade");
    }
    return grade;
}

void addUserParam(Call& call) {
    // Calls without a player have no record to load, and loadUser would refuse them.
    if (call.user == 0) return;
    const User user = loadUser(call, call.user);
    const bool mayBuyLevels = user.level >= call.content.constant("FARM_REQUIRED_USER_LEVEL_FOR_LEVELUP_PURCHASE");
    call.reply["user_param"] = {
        {"user_id", user.id},
        {"name", user.name},
        {"sex", user.sex},
        {"ap_now", user.ap},
        {"ap_max", user.apMax},
        {"ap_interval", kApInterval},
        {"ap_update_dttm", formatTime(user.apTime)},
        {"level", user.level},
        {"klevel", user.marriageLevel},
        {"exp_now", user.exp},
        {"exp_next", expForNextLevel(user.level)},
        {"money", held(call, user.id, ItemKind::Money)},
        {"gold", held(call, user.id, ItemKind::Gold)},
        {"gold_chip", held(call, user.id, ItemKind::GoldChip)},
        {"present_ticket", held(call, user.id, ItemKind::Support, kPresentTicketId)},
        {"flag", (inFirstLessons(call, user.id) ? 0 : kTutorialDone) | (mayBuyLevels ? kMayBuyFarmLevels : 0)},
        {"couple_idx", coupleOf(call, user.id).value_or(Couple{.id = -1}).id},
        {"divorce_dttm", formatTime(lastDivorce(call, user.id))},
    };
}

void myRoom(Call& call) {
    call.reply["present"] = presentBlock(call, call.user);
    call.reply["sns"] = {{"description", "把農場的好消息分享給朋友吧！"},
                         {"post_text", "我正在 Grelo 種田、交朋友，一起來當鄰居吧！"}};
}

// Spends free points on the two base values. The maxima are checked against the base values alone,
// so an outfit's bonus does not use up room.
void raiseStatus(Call& call) {
    const int mostStrength = call.content.constant("PLAYER_MAX_STR");
    const int mostIntelligence = call.content.constant("PLAYER_MAX_INT");
    const int strength = call.form.integer("str", 0, mostStrength);
    const int intelligence = call.form.integer("int", 0, mostIntelligence);
    const int points = strength + intelligence;
    const User user = loadUser(call, call.user);
    // A request that raises nothing gets the same refusal as one that asks for more points than
    // are left.
    require(points > 0 && points <= user.statusPoints, kTooFewPoints);
    require(user.baseStrength + strength <= mostStrength, kStatusAtMaximum);
    require(user.baseIntelligence + intelligence <= mostIntelligence, kStatusAtMaximum);
    call.db.run(
        "UPDATE users SET strength = strength + ?, intelligence = intelligence + ?, "
        "status_points = status_points - ? WHERE id = ?",
        {strength, intelligence, points, user.id});
    announce(call, Deed::Kind::RaiseStatus, points);
    // Loaded again because the earlier copy still has the values from before the update.
    call.reply["user"] = statusBlock(loadUser(call, user.id));
}

void prepareUser(Call& call, Preset preset) {
    // The preset's number is the index here, so this list must keep the order and length of the
    // Preset values.
    constexpr int kLevels[] = {1, 20, 26, 150};
    setLevel(call, call.user, kLevels[static_cast<int>(preset)]);
}

void setUpAp(Call& call) {
    // Loading the user first refuses an unknown one, where the update alone would change no row
    // and say nothing.
    setAp(call, loadUser(call, call.user).id, call.form.integer("amount", 0, kMostAp), call.now);
}

void setUpLevel(Call& call) {
    setLevel(call, call.user, call.form.integer("level", 1, call.content.constant("PLAYER_MAX_LEVEL")));
}

// Sets experience so that the given amount is missing to the next level. Level 10 needs 600, so an
// amount of 1 stores 599 and an amount of 600 stores 0.
void setUpExpToGo(Call& call) {
    const auto next = static_cast<int>(expForNextLevel(loadUser(call, call.user).level));
    call.db.run("UPDATE users SET exp = ? WHERE id = ?", {next - call.form.integer("amount", 1, next), call.user});
}

void setUpMarriageExpToGo(Call& call) {
    const auto next = static_cast<int>(expForNextLevel(loadUser(call, call.user).marriageLevel));
    call.db.run("UPDATE users SET marriage_exp = ? WHERE id = ?",
                {next - call.form.integer("amount", 1, next), call.user});
}

// Writes each name back unchanged through renameUser, which computes its folded form anew. The
// query must return id and name.
void foldNames(Call& call, const char* select) {
    for (const Json& user : call.db.rows(select)) renameUser(call, user.at("id"), user.at("name").get<std::string>());
}

/// Worlds saved before names were kept folded get them at their next start; later starts find nothing to fill.
void foldUnfoldedNames(Call& call) {
    foldNames(call, "SELECT id, name FROM users WHERE folded_name IS NULL");
}

/// Names were once folded only by their compatibility characters, and later kept their line breaks and marks typed
/// twice; a world saved then is folded again once for each.
void foldNamesByLook(Call& call) {
    foldNames(call, "SELECT id, name FROM users");
}

void setUpStatusPoints(Call& call) {
    call.db.run("UPDATE users SET status_points = ? WHERE id = ?",
                {call.form.integer("amount", 0), loadUser(call, call.user).id});
}

} // namespace

UserId createUser(Call& call, const Profile& profile, UserId id) {
    // An id of 0 asks for the next free one, which is one above the highest in use but not below
    // kFirstPlayerId.
    if (id == 0) id = std::max(static_cast<UserId>(call.db.number("SELECT MAX(id) + 1 FROM users")), kFirstPlayerId);
    // The numbered parameters are used more than once: ?8 fills both status values, and ?9 sets
    // the AP clock, registration and last login to the same moment.
    return call.db.insert(
        "INSERT INTO users (id, name, folded_name, sex, birthday, shows_birth_year, ap, strength, intelligence, "
        "ap_time, registered, last_login) VALUES (?, ?, ?, ?, ?, ?, ?, ?8, ?8, ?9, ?9, ?9)",
        {id, profile.name, lookAlikeKey(profile.name), profile.sex, profile.birthday, profile.showsBirthYear, kFirstAp,
         kFirstStatus, call.now});
}

// Both columns change together, so that searches by the folded name keep matching the shown one.
void renameUser(Call& call, UserId id, const std::string& name) {
    call.db.run("UPDATE users SET name = ?, folded_name = ? WHERE id = ?", {name, lookAlikeKey(name), id});
}

bool userExists(Call& call, UserId id) {
    return call.db.number("SELECT 1 FROM users WHERE id = ?", {id}) != 0;
}

// Returns the player as of now, and refuses the request if there is no such row. The regained AP
// exists only in the returned copy; the row keeps its old amount and time until something calls
// setAp, and the next load works out the same gain again.
User loadUser(Call& call, UserId id) {
    const Json row = call.db.row("SELECT * FROM users WHERE id = ?", {id});
    if (row.is_null()) refuseMalformed("user");
    User user{{row.at("name"), row.at("sex"), row.at("birthday"), row.at("shows_birth_year") == 1}};
    user.id = id;
    user.level = row.at("level");
    user.exp = row.at("exp");
    user.marriageLevel = row.at("marriage_level");
    user.marriageExp = row.at("marriage_exp");
    user.ap = row.at("ap");
    user.apTime = row.at("ap_time");
    user.baseStrength = row.at("strength");
    user.baseIntelligence = row.at("intelligence");
    user.statusPoints = row.at("status_points");
    user.houseGrade = houseGradeAt(call, user.level);
    user.capacitySteps = row.at("capacity_steps");
    user.fieldSteps = row.at("field_steps");
    user.registered = row.at("registered");
    user.lastLogin = row.at("last_login");
    deriveValues(call, user);
    regainAp(user, call.now);
    return user;
}

// Reads its one column directly. It must not call loadUser, which comes back here through
// deriveValues and would never end.
int warehouseCapacity(Call& call, UserId id) {
    const auto steps = static_cast<int>(call.db.number("SELECT capacity_steps FROM users WHERE id = ?", {id}));
    return kFirstCapacity + steps * call.content.constant("HOUSE_ADDITIONAL_ITEM_CAPACITY_PER_STEP");
}

// Adds or, with a negative amount, spends AP. If too little is there it returns false and writes
// nothing.
bool changeAp(Call& call, UserId id, int amount) {
    const User user = loadUser(call, id);
    if (user.ap + amount < 0) return false;
    // Stores the loaded apTime and not now, so that the started minute is not lost with each
    // change.
    setAp(call, id, std::min(user.ap + amount, kMostAp), user.apTime);
    return true;
}

// Level 1 needs 15, level 2 needs 40 and level 10 needs 600. Player levels and marriage levels
// share this curve.
std::int64_t expForNextLevel(int level) {
    return std::int64_t{5} * level * (level + 2);
}

// Returns the level reached and leaves in exp what remains of it. Level 1 with 60 pays 15 and then
// 40, and ends at level 3 with 5 left. At the highest level nothing more is paid, and exp stops at
// the amount a further level would need.
int climbLevels(Call& call, int level, std::int64_t& exp) {
    const int highest = call.content.constant("PLAYER_MAX_LEVEL");
    for (; level < highest && exp >= expForNextLevel(level); ++level) exp -= expForNextLevel(level);
    exp = std::min(exp, expForNextLevel(level));
    return level;
}

// Returns null while the level stays the same, though the experience is saved either way. On a
// rise it returns the new status block with the old level as blevel.
Json gainExp(Call& call, UserId id, std::int64_t exp) {
    const User before = loadUser(call, id);
    exp += before.exp;
    const int level = climbLevels(call, before.level, exp);
    call.db.run("UPDATE users SET level = ?, exp = ?, status_points = status_points + ? WHERE id = ?",
                {level, exp, (level - before.level) * kStatusPointsPerLevel, id});
    if (level == before.level) return nullptr;

    const User after = loadUser(call, id);
    // A level-up grants a full new apMax on top of what was left: 10 AP and a new maximum of 54
    // give 64. The user had to be loaded after the update to have that maximum.
    setAp(call, id, std::min(before.ap + after.apMax, kMostAp), call.now);
    // Each level passed is announced by itself, so a jump from 1 to 3 tells listeners of 2 and
    // then of 3.
    for (int reached = before.level + 1; reached <= level; ++reached) {
        call.registry.announce(call, {Deed::Kind::LevelUp, id, 1, reached});
    }
    Json block = statusBlock(after);
    block["blevel"] = before.level;
    return block;
}

// Works like gainExp on the marriage columns, with the same highest level, but grants no AP or
// status points and announces nothing.
Json gainMarriageExp(Call& call, UserId id, std::int64_t exp) {
    const User before = loadUser(call, id);
    exp += before.marriageExp;
    const int level = climbLevels(call, before.marriageLevel, exp);
    if (level == before.marriageLevel) {
        call.db.run("UPDATE users SET marriage_exp = ? WHERE id = ?", {exp, id});
        return nullptr;
    }
    // What the level adds as the player's friend slots have it, which stop at their ceiling.
    const int powBefore = friendSlots(call, id).pow;
    // Must stay between the two friendSlots calls, whose difference is what this level-up added.
    call.db.run("UPDATE users SET marriage_level = ?, marriage_exp = ? WHERE id = ?", {level, exp, id});
    return {
        {"klevel", level}, {"blevel", before.marriageLevel}, {"add_friend_pow", friendSlots(call, id).pow - powBefore}};
}

// Puts a player at a level as if the points earned on the way had been spent evenly, with none
// left over. Level 20 gives 5 + 19 * 3 / 2 = 33 for each status value, the division rounding down,
// and marriage level 11.
void setLevel(Call& call, UserId id, int level) {
    const int status = kFirstStatus + (level - 1) * kStatusPointsPerLevel / 2;
    // With no AP since the beginning of time, all of it has been regained.
    const int changed = call.db.run(
        "UPDATE users SET level = ?, exp = 0, marriage_level = ?, strength = ?3, "
        "intelligence = ?3, status_points = 0, ap = 0, ap_time = 0 WHERE id = ?",
        {level, 1 + level / 2, status, id});
    if (changed == 0) refuseMalformed("user");
}

// The plain status values include the outfit's bonus and the base_ ones do not. One warehouse
// capacity is reported for every kind of goods.
Json statusBlock(const User& user) {
    return {
        {"user_id", user.id},
        {"code", kUserCodeBase + user.id},
        {"level", user.level},
        {"str", user.strength},
        {"int", user.intelligence},
        {"base_ap", user.baseAp},
        {"base_str", user.baseStrength},
        {"base_int", user.baseIntelligence},
        {"status_pt", user.statusPoints},
        {"field_max", user.fieldMax},
        {"crop_cap", user.capacity},
        {"object_cap", user.capacity},
        {"avatar_item_cap", user.capacity},
        {"item_cap", user.capacity},
        {"support_item_cap", user.capacity},
        {"interior_item_cap", user.capacity},
    };
}

void addUserModule(Registry& registry) {
    registry.tables(R"(CREATE TABLE IF NOT EXISTS users (
        id INTEGER PRIMARY KEY, name TEXT, sex INTEGER, birthday TEXT, shows_birth_year INTEGER,
        level INTEGER DEFAULT 1, exp INTEGER DEFAULT 0, marriage_level INTEGER DEFAULT 1, marriage_exp INTEGER DEFAULT 0,
        ap INTEGER, ap_time INTEGER, strength INTEGER, intelligence INTEGER, status_points INTEGER DEFAULT 0,
        capacity_steps INTEGER DEFAULT 0, field_steps INTEGER DEFAULT 0, registered INTEGER, last_login INTEGER))");
    // The column is added apart from the table's definition and must exist before the index below
    // names it.
    registry.column("users", "folded_name", "TEXT");
    registry.index("users", "folded_name");
    registry.index("users", "last_login DESC, id");
    registry.seed("names by look", foldNamesByLook);
    registry.seed("names without breaks or repeated marks", foldNamesByLook);
    registry.onStart(foldUnfoldedNames);
    registry.command("user.myroom", myRoom);
    registry.command(
        "user.return", [](Call&) {}, Access::Session);
    registry.command("user.up_status", raiseStatus);
    registry.extendAll(addUserParam);
    registry.prepare(prepareUser);
    registry.setUp("ap", "amount", setUpAp);
    registry.setUp("level", "level", setUpLevel);
    registry.setUp("klevel", "level", [](Call& call) {
        call.db.run("UPDATE users SET marriage_level = ? WHERE id = ?", {call.form.integer("level", 1), call.user});
    });
    registry.setUp("exp_to_go", "amount", setUpExpToGo);
    registry.setUp("kexp_to_go", "amount", setUpMarriageExpToGo);
    registry.setUp("status_points", "amount", setUpStatusPoints);
}

} // namespace grelo::server

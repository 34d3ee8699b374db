/*
 * Builds the pages that show a farm: the player's own page, and the status of any farm the player
 * opens, whether named or drawn at random. The status request is first resolved to a visit, which
 * settles the farm, its host and, on a couple's farm, the couple; the reply is then filled from
 * it. A couple adds its own blocks on top, so that part has to run after the host's. Two small
 * commands deal with data common to the screens and with match-making achievements.
 */
#include "localserver/core/registry.h"
#include "localserver/farm/growth.h"
#include "localserver/farm/visit.h"
#include "localserver/modules/divorces.h"
#include "localserver/modules/outfits.h"
#include "localserver/modules/weather.h"

namespace grelo::server {
namespace {

enum StatusCode { kNoSuchUser = 1, kNotMarried = 2, kNoRandomFarm = 4 };

enum AchieveCode { kAnnouncedAlready = 1 };

/// Circle join and level join.
constexpr int kMatchmakingKinds = 2;

// Five characters: the four digits of the year and the hyphen after them.
constexpr std::size_t kYearLength = std::string_view("yyyy-").size();

void myPage(Call& call) {
    const User user = loadUser(call, call.user);
    // Loading brings the farm up to the present, but the page does not save it; a later load works
    // the passed time out again.
    const Farm farm = loadFarm(call, FarmKind::Single, user.id);
    Json& status = call.reply["user"] = statusBlock(user);
    status["farm_pt"] = farm.points;
    status["URItemNum"] = ultraRareItems(call, user.id);
    status["register_dttm"] = formatTime(user.registered);
    status["birth_public"] = user.showsBirthYear ? 1 : 0;
    // A hidden year is cut off, so "1990-04-17" is sent as "04-17". The stored text must be at
    // least five characters long, or substr throws.
    status["birth_dt"] = user.birthday.substr(user.showsBirthYear ? 0 : kYearLength);
    call.reply["avatar"] = outfitBlock(call, user.id);
    call.reply["present"] = presentBlock(call, user.id);
    call.reply["house"] = {
        {"grade", user.houseGrade}, {"ex_cap_step", user.capacitySteps}, {"ex_field_step", user.fieldSteps}};
    call.reply["farm"] = farmBlock(call, farm);
    call.reply["farm_levelup_price"] = farmLevelPrice(call, farm);
    call.reply["weather"] = forecast(call);
    call.reply["new_chat"] = false;
}

/// Tries ids drawn between the least and the greatest, each as likely as any other, so that a draw costs the same
/// however many there are; only where ids are sparse, as in a world of few players, are they all read.
UserId randomHost(Call& call, FarmKind kind, UserId seen) {
    constexpr int kDraws = 32;
    const bool couples = kind == FarmKind::Couple;
    // Each end by a query of its own: SQLite reads one end off the key, but both ends of one query from every row.
    const Json range =
        call.db.row(couples ? "SELECT (SELECT MIN(id) FROM couples) AS least, (SELECT MAX(id) FROM couples) AS most"
                            : "SELECT (SELECT MIN(id) FROM users) AS least, (SELECT MAX(id) FROM users) AS most");
    // Both ends are null when the table is empty; the draws are then skipped and the search below
    // ends in a refusal.
    if (!range.at("least").is_null()) {
        const int least = range.at("least");
        const int span = range.at("most").get<int>() - least + 1;
        for (int i = 0; i < kDraws; ++i) {
            // With ids from 10 to 14 the span is 5, and the draw gives 10 to 14. A miss is drawn
            // anew rather than moved to the next id, which would favour ids that follow a gap.
            const int id = least + call.dice.below(span);
            // Leaves out the player and the host seen last. For couples it is enough that either
            // of them is one of the spouses, and the husband stands as host.
            const Json host =
                call.db.row(couples ? "SELECT husband AS host FROM couples WHERE id = ?1 AND ?2 NOT IN (husband, wife) "
                                      "AND ?3 NOT IN (husband, wife)"
                                    : "SELECT id AS host FROM users WHERE id = ?1 AND id NOT IN (?2, ?3)",
                            {id, call.user, seen});
            if (!host.is_null()) return host.at("host");
        }
    }
    // Reached when all the draws have missed. It applies the same conditions, so a refusal means
    // that there really is no other farm.
    const std::vector<UserId> hosts =
        couples
            ? call.db.numbers("SELECT husband FROM couples WHERE ? NOT IN (husband, wife) AND ? NOT IN (husband, wife)",
                              {call.user, seen})
            : call.db.numbers("SELECT id FROM users WHERE id NOT IN (?, ?)", {call.user, seen});
    require(!hosts.empty(), kNoRandomFarm);
    return hosts[call.dice.below(static_cast<int>(hosts.size()))];
}

Visit requestedFarm(Call& call) {
    const auto kind = FarmKind(call.form.integer("farm", 0, 2));
    UserId host = call.form.integerOr("ouid", call.user);
    // For a random farm "ouid" is the host to avoid, not the one to visit; without it, that is the
    // player.
    if (call.form.integerOr("random_farm", 0) == 1) host = randomHost(call, kind, host);
    require(userExists(call, host), kNoSuchUser);
    auto visit = visitFarm(call, kind, host);
    require(visit.has_value(), kNotMarried);
    // The move is written out because *visit is not a local variable by name, and returning it
    // plainly would copy the farm.
    return std::move(*visit);
}

Json ownerRow(const User& user, int part) {
    return {{"user_id", user.id},
            {"name", user.name},
            {"level", user.level},
            {"sex", user.sex},
            {"house_grade", user.houseGrade},
            {"part", part}};
}

// Needs a visit with a couple, and a reply in which farmStatus() has already set "user" and the
// host's "owner_user" row. The spouse's row goes second.
void describeCouple(Call& call, const Visit& visit) {
    const Couple& couple = *visit.couple;
    const UserId spouse = couple.spouseOf(visit.host);
    call.reply["owner_user"].push_back(ownerRow(loadUser(call, spouse), couple.partOf(spouse)));
    const Json progress = {{"couple_idx", couple.id},
                           {"level", couple.level},
                           {"exp_now", couple.exp},
                           {"exp_next", expForNextLevel(couple.level)}};
    call.reply["owner_couple"] = progress;
    // Replaces the host's own maximum with the couple's, which is why "user" must be filled in
    // earlier.
    call.reply["user"]["field_max"] = coupleFieldMax(call, couple);
    // The "couple" block, with the divorce and the present, is only for the two who own the farm.
    if (!visit.isOwn) return;
    Json& own = call.reply["couple"] = progress;
    own["farm_pt"] = visit.farm.points;
    own["field_max"] = coupleFieldMax(call, couple);
    own["divorce_user_id"] = couple.divorceAskedBy;
    own["divorce_dttm"] = formatTime(divorceDeadline(couple));
    own["present"] = presentBlock(call, call.user);
}

void farmStatus(Call& call) {
    const Visit visit = requestedFarm(call);
    const User host = loadUser(call, visit.host);
    const auto marriage = coupleOf(call, call.user);
    call.reply["farm"] = farmBlock(call, visit.farm);
    // The client sends this back when it rearranges a couple's farm, to show that it has seen the
    // latest state.
    call.reply["update_dttm"] = formatTime(visit.farm.decorated);
    // The player's own, which the client keeps on every farm.
    call.reply["URItemNum"] = ultraRareItems(call, call.user);
    call.reply["weather"] = forecast(call);
    call.reply["owner_id"] = host.id;
    call.reply["user"] = {{"str", host.strength},
                          {"int", host.intelligence},
                          {"field_max", host.fieldMax},
                          {"farm_pt", visit.farm.points}};
    // The part is -1 on a farm that is not a couple's, even if the host is married.
    call.reply["owner_user"].push_back(ownerRow(host, visit.couple ? visit.couple->partOf(host.id) : -1));
    call.reply["is_friend"] = areFriends(call, call.user, host.id);
    // Compares the player's spouse with the host, so it is false for an unmarried player and on a
    // farm the player hosts.
    call.reply["is_spouse"] = marriage && marriage->spouseOf(call.user) == host.id;
    // Sent for a married host on every kind of farm, and left out for an unmarried one.
    if (const auto hosts = coupleOf(call, host.id)) call.reply["pertner_id"] = hosts->spouseOf(host.id);
    if (visit.couple) describeCouple(call, visit);
    if (!visit.isOwn) announce(call, Deed::Kind::VisitFarm, 1, host.id);
}

void commonData(Call& call) {
    call.reply["weather"] = forecast(call);
    call.reply["new_chat"] = false;
}

/// Each match-making achievement is announced once.
void announceAchievement(Call& call) {
    const int kind = call.form.integer("no", 0, kMatchmakingKinds - 1);
    // Looked up first, so that a repeat gets its own refusal code instead of running into the
    // table's primary key.
    require(call.db.row("SELECT 1 FROM machicom_announced WHERE user = ? AND kind = ?", {call.user, kind}).is_null(),
            kAnnouncedAlready);
    call.db.run("INSERT INTO machicom_announced VALUES (?, ?)", {call.user, kind});
}

} // namespace

void addFarmPageModule(Registry& registry) {
    registry.tables(
        "CREATE TABLE IF NOT EXISTS machicom_announced (user INTEGER, kind INTEGER, PRIMARY KEY (user, kind))");
    registry.command("user.mypage2", myPage);
    registry.command("farm.get_status2", farmStatus);
    registry.command("user.get_common_data", commonData);
    registry.command("machicom.achieve", announceAchievement);
}

} // namespace grelo::server

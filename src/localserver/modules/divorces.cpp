#include "localserver/modules/divorces.h"

#include <map>

#include "localserver/core/registry.h"
#include "localserver/farm/farm.h"
#include "localserver/modules/inventory.h"
#include "localserver/modules/neighbours.h"
#include "localserver/modules/proposals.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

constexpr Time kAnswerWindow = 3 * kDay;
/// How long a spouse whom the server plays takes to agree.
constexpr Time kNeighbourThought = 30 * kMinute;
/// For the spouse who did not ask.
constexpr int kCompensationPerLevel = 500;

enum { kNotMarried = 1, kNoRequest, kAskedAlready };

/// `user` is one of the two, who ended it.
void endMarriage(Call& call, int coupleId, UserId user) {
    call.registry.announce(call, {Deed::Kind::EndMarriage, user, 1, coupleId});
}

/// The farm ends with the marriage, and its decorations go back to those who placed them; the modules that keep more
/// of the couple hear of it and give back or end theirs. Only this table keeps the couple, as the divorce's record.
void dissolve(Call& call, const Couple& couple) {
    for (const Decoration& decoration : loadFarm(call, FarmKind::Couple, couple.id).decorations) {
        award(call, decoration.owner, {ItemKind::Object, decoration.objectId}, "夫妻農場的裝飾");
    }
    for (const UserId user : {couple.husband, couple.wife}) {
        recordDivorce(call, user);
        const int compensation = user == couple.divorceAskedBy ? 0 : couple.level * kCompensationPerLevel;
        call.db.run("INSERT INTO divorces VALUES (?, ?, ?, ?, 0)",
                    {couple.id, user, couple.spouseOf(user), compensation});
    }
    call.db.run("DELETE FROM couples WHERE id = ?", {couple.id});
    endMarriage(call, couple.id, call.user);
}

/// Divorces of an earlier server gave back only the farm's decorations and left the rest under the ended couple,
/// where nobody could reach it: the room's pieces, the scores and the farm. Their decorations are not given again.
/// Each end is told as done by one of the couple who still exists, or by nobody; one that fails is logged and left.
void endEarlierMarriages(Call& call) {
    std::map<int, UserId> ended;
    for (const Json& row : call.db.rows(
             "SELECT couple, IFNULL(MIN(IIF(user IN (SELECT id FROM users), user, NULL)), 0) AS user FROM divorces "
             "WHERE couple NOT IN (SELECT id FROM couples) GROUP BY couple UNION ALL "
             "SELECT owner, IFNULL(MIN(IIF(placer IN (SELECT id FROM users), placer, NULL)), 0) FROM placements "
             "WHERE scene = 1 AND owner NOT IN (SELECT id FROM couples) GROUP BY owner")) {
        UserId& user = ended[row.at("couple").get<int>()];
        if (user == 0) user = row.at("user").get<UserId>();
    }
    for (const auto& [coupleId, user] : ended) {
        runApart(call, fmt::format("The end of the earlier couple {}", coupleId),
                 [&] { endMarriage(call, coupleId, user); });
    }
}

/// A request lapses into a divorce at its deadline; a spouse whom the server plays agrees sooner.
void enactOverdue(Call& call) {
    const auto couple = coupleOf(call, call.user);
    if (!couple || couple->divorceAskedBy == 0) return;
    const bool agreed = couple->divorceAskedBy == call.user && isNeighbour(call, couple->spouseOf(call.user)) &&
                        call.now >= couple->divorceAsked + kNeighbourThought;
    if (agreed || call.now >= divorceDeadline(*couple)) dissolve(call, *couple);
}

Couple ownCouple(Call& call) {
    const auto couple = coupleOf(call, call.user);
    require(couple.has_value(), kNotMarried);
    return *couple;
}

void apply(Call& call) {
    const Couple couple = ownCouple(call);
    require(couple.divorceAskedBy == 0, kAskedAlready);
    call.db.run("UPDATE couples SET divorce_asked_by = ?, divorce_asked = ? WHERE id = ?",
                {call.user, call.now, couple.id});
    call.reply["divorce_dttm"] = formatTime(call.now + kAnswerWindow);
}

void cancel(Call& call) {
    const Couple couple = ownCouple(call);
    require(couple.divorceAskedBy == call.user, kNoRequest);
    call.db.run("UPDATE couples SET divorce_asked_by = 0, divorce_asked = 0 WHERE id = ?", {couple.id});
}

void accept(Call& call) {
    const Couple couple = ownCouple(call);
    require(couple.divorceAskedBy == couple.spouseOf(call.user), kNoRequest);
    dissolve(call, couple);
}

void confirm(Call& call) {
    enum { kNoSuchDivorce = 1, kConfirmedAlready };
    const int couple = call.form.integer("couple");
    const Json divorce = call.db.row("SELECT * FROM divorces WHERE couple = ? AND user = ?", {couple, call.user});
    require(!divorce.is_null(), kNoSuchDivorce);
    require(divorce.at("confirmed") == 0, kConfirmedAlready);
    call.db.run("UPDATE divorces SET confirmed = 1 WHERE couple = ? AND user = ?", {couple, call.user});
    give(call, call.user, {ItemKind::Money, 0, divorce.at("compensation")});
}

void reportDivorce(Call& call) {
    const Json divorce = call.db.row("SELECT * FROM divorces WHERE user = ? AND NOT confirmed", {call.user});
    if (divorce.is_null()) return;
    // A world edited by hand may name an ex-spouse who is gone; the divorce is still confirmed and paid.
    const UserId spouse = divorce.at("spouse");
    call.reply["divorce"] = {{"couple_idx", divorce.at("couple")},
                             {"compensation", divorce.at("compensation")},
                             {"ex_spouce_name", userExists(call, spouse) ? loadUser(call, spouse).name : ""}};
}

void setUpDivorce(Call& call) {
    enum { kAsked, kReceived, kEnacted };
    const int state = call.form.choice("state", {"asked", "received", "enacted"});
    const Couple couple = ownCouple(call);
    call.db.run("UPDATE couples SET divorce_asked_by = ?, divorce_asked = ? WHERE id = ?",
                {state == kAsked ? call.user : couple.spouseOf(call.user), call.now, couple.id});
    if (state == kEnacted) accept(call);
}

} // namespace

Time divorceDeadline(const Couple& couple) {
    return couple.divorceAskedBy == 0 ? 0 : couple.divorceAsked + kAnswerWindow;
}

std::vector<UserId> exSpousesOf(Call& call, int coupleId) {
    return call.db.numbers("SELECT user FROM divorces WHERE couple = ? ORDER BY user", {coupleId});
}

void addDivorceModule(Registry& registry) {
    registry.tables(R"(CREATE TABLE IF NOT EXISTS divorces (
        couple INTEGER, user INTEGER, spouse INTEGER, compensation INTEGER, confirmed INTEGER,
        PRIMARY KEY (couple, user)))");
    registry.index("divorces", "user");
    registry.seed("ended_marriages", endEarlierMarriages);
    registry.guard(enactOverdue);
    registry.command("couple.apply_divorce", apply);
    registry.command("couple.cancel_divorce", cancel);
    registry.command("couple.accept_divorce", accept);
    registry.command("couple.confirm_divorce", confirm);
    registry.extend("user.mypage2", reportDivorce);
    registry.extend("friend.list", reportDivorce);
    registry.setUp("divorce", "state", setUpDivorce);
}

} // namespace grelo::server

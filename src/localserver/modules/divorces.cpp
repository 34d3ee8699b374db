#include "localserver/modules/divorces.h"

#include <algorithm>
#include <limits>
#include <map>

#include "localserver/core/registry.h"
#include "localserver/core/world_time.h"
#include "localserver/farm/farm.h"
#include "localserver/modules/inventory.h"
#include "localserver/modules/neighbours.h"
#include "localserver/modules/proposals.h"
#include "localserver/modules/service.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

constexpr Time kAnswerWindow = 3 * kDay;
/// How long a spouse whom the server plays takes to agree.
constexpr Time kNeighbourThought = 30 * kMinute;
/// For the spouse who did not ask.
constexpr int kCompensationPerLevel = 500;

enum { kNotMarried = 1, kNoRequest, kAskedAlready };

/// The moment before which no request takes effect by itself, so that a command before it need not look.
constexpr const char* kDivorcesDue = "divorces_due";
constexpr Time kNever = std::numeric_limits<Time>::max();

/// `user` is one of the two, who ended it.
void endMarriage(Call& call, int coupleId, UserId user) {
    call.registry.announce(call, {Deed::Kind::EndMarriage, user, 1, coupleId});
}

/// The farm ends with the marriage, and its decorations go back to those who placed them; the modules that keep more
/// of the couple hear of it and give back or end theirs. Only this table keeps the couple, as the divorce's record.
/// `ender` is the spouse who asked or agreed.
void dissolve(Call& call, const Couple& couple, UserId ender) {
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
    endMarriage(call, couple.id, ender);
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

/// When the couple's request takes effect by itself: at its deadline, or sooner where the server plays the spouse
/// who was asked, who agrees.
Time takesEffect(Call& call, const Couple& couple) {
    if (couple.divorceAskedBy == 0) return kNever;
    if (isNeighbour(call, couple.spouseOf(couple.divorceAskedBy))) return couple.divorceAsked + kNeighbourThought;
    return divorceDeadline(couple);
}

/// After a request: the next command looks no later than when it takes effect.
void expectDivorce(Call& call, int coupleId) {
    const Time due = takesEffect(call, *findCouple(call, coupleId));
    if (due < setting(call, kDivorcesDue)) setSetting(call, kDivorcesDue, due);
}

std::optional<Time> nextDivorce(Call& call) {
    return setting(call, kDivorcesDue);
}

/// Whoever's command comes next, every request whose time has come takes effect then, as the world's clock walks to
/// it: after the periods that ended before it are published with the couple, and the neighbours' hours before it are
/// shared with the couple. Neither spouse need play again.
void enactDue(Call& call, Time) {
    std::vector<std::pair<Time, Couple>> due;
    // Without a request, the look comes again after one answer window: a time that a number of 32 bits holds. Within
    // a walk no request can come before its end, so nothing is looked at before then.
    Time next = std::max(call.now + kAnswerWindow, call.walkingTo);
    for (const int id : call.db.numbers("SELECT id FROM couples WHERE divorce_asked_by != 0 ORDER BY id")) {
        const Couple couple = *findCouple(call, id);
        const Time moment = takesEffect(call, couple);
        if (moment <= call.now) {
            due.emplace_back(moment, couple);
        } else {
            next = std::min(next, moment);
        }
    }
    std::ranges::stable_sort(due, {}, &std::pair<Time, Couple>::first);
    for (const auto& [moment, couple] : due) {
        const UserId asker = couple.divorceAskedBy;
        dissolve(call, couple, moment < divorceDeadline(couple) ? couple.spouseOf(asker) : asker);
    }
    setSetting(call, kDivorcesDue, next);
}

/// A release before the world's clock went on from its walked moment dated a request by the machine, whose clock may
/// have been set right behind that moment: it takes effect when the machine's clock reaches its time, as in that
/// release.
void moveMachineDatedRequests(Call& call) {
    if (!call.past.machineDatedTo) return;
    for (const int id : call.db.numbers("SELECT id FROM couples WHERE divorce_asked_by != 0 AND divorce_asked <= ?",
                                        {*call.past.machineDatedTo})) {
        const Time due = takesEffect(call, *findCouple(call, id));
        const Time moved = whenTheMachineReads(call.db, call.machine, due);
        if (moved != due)
            call.db.run("UPDATE couples SET divorce_asked = divorce_asked + ? WHERE id = ?", {moved - due, id});
    }
}

/// A world may have been saved by a server that kept no such moment, or edited by hand.
void lookAtStart(Call& call) {
    setSetting(call, kDivorcesDue, 0);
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
    expectDivorce(call, couple.id);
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
    dissolve(call, couple, call.user);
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
    expectDivorce(call, couple.id);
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
    // The few couples with a request, for the look when one may take effect.
    registry.index("couples", "divorce_asked_by", "divorce_asked_by != 0");
    registry.seed("ended_marriages", endEarlierMarriages);
    registry.seed("divorces_dated_by_the_machine", moveMachineDatedRequests);
    registry.onStart(lookAtStart);
    // A period that ends before a divorce's time is published with the couple, one that ends after it without.
    registry.due({"a divorce", DueOrder::Happening, nextDivorce, enactDue});
    registry.command("couple.apply_divorce", apply);
    registry.command("couple.cancel_divorce", cancel);
    registry.command("couple.accept_divorce", accept);
    registry.command("couple.confirm_divorce", confirm);
    registry.extend("user.mypage2", reportDivorce);
    registry.extend("friend.list", reportDivorce);
    registry.setUp("divorce", "state", setUpDivorce);
}

} // namespace grelo::server

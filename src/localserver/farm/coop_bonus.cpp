#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "localserver/core/registry.h"
#include "localserver/farm/farm.h"
#include "localserver/modules/inventory.h"
#include "localserver/modules/relations.h"

namespace grelo::server {
namespace {

constexpr int kAnchor = 391;
constexpr int kSignboard = 222936;
constexpr int kPeriodDays = 14;
constexpr int kPointsPerCell = 10;
constexpr int kFriendLimit = 30;

int periodOf(Time time) {
    return dayOf(time) / kPeriodDays;
}

Time periodStart(int period) {
    return startOfDay(period * kPeriodDays);
}

int rankAt(const Json& ranks, std::int64_t score) {
    return static_cast<int>(
        std::ranges::count_if(ranks, [score](const Json& rank) { return rank.at("score") <= score; }));
}

/// Where the world's days are its own or its line is doubted, where a right clock's fortnight turns is not known: no
/// period turns and no rank is paid, and each help's points are noted in `last_counts` (`kHeld`: the player, the score
/// of the period before it, the period) at its moment, so that the set-right counts each in the right clock's
/// fortnight it truly fell in (`landSpellPoints`), and pays it once that is believed: late, never early or twice.
constexpr const char* kHeld = "coop_held";
/// The latest confirmation that a held line paid nothing for, by its moment: a right clock paid there what had been
/// reached by then, so once the line is believed that is paid, by whatever command comes first.
constexpr const char* kConfirmedHeld = "coop_confirmed_held";

bool turnsNone(Call& call) {
    return onADoubtedLine(call.db, call.steady);
}

/// The period that `user`'s points count in: on a line that turns none, the one they last went in.
int runningPeriod(Call& call, UserId user) {
    const int period = periodOf(call.now);
    if (!turnsNone(call)) return period;
    const Json last =
        call.db.row("SELECT MAX(period) AS period FROM coop_scores WHERE user = ? AND period <= ?", {user, period});
    return last.at("period").is_number() ? last.at("period").get<int>() : period;
}

/// What the periods before the running one reached and nobody confirmed goes to the gift box, each named by its
/// days, and their rows end. Says what was paid, a line for each period.
std::string payPastPeriods(Call& call, UserId user) {
    if (turnsNone(call)) return {};
    // Believed, the held points stand where the set-right counted them.
    call.db.run("DELETE FROM last_counts WHERE count = ? AND a = ?", {kHeld, user});
    const int current = periodOf(call.now);
    const Json past = call.db.rows(
        "SELECT period, score, seen FROM coop_scores WHERE user = ? AND period < ? ORDER BY period", {user, current});
    if (past.empty()) return {};
    const Json& ranks = call.content.file("server/coop_bonus.json").at("ranks");
    std::string paid;
    for (const Json& row : past) {
        const int period = row.at("period").get<int>();
        const std::string days = formatDayRange(periodStart(period), periodStart(period + 1) - 1);
        const std::int64_t score = row.at("score");
        const int from = rankAt(ranks, row.at("seen").get<std::int64_t>());
        const int to = rankAt(ranks, score);
        for (int index = from; index < to; ++index) {
            const Json& rank = ranks.at(index);
            sendGift(call, user, {rank.at("reward_item_kind"), rank.at("reward_item_id"), rank.at("reward_item_num")},
                     fmt::format("合作獎勵（{}）", days), GiftLife::Kept);
        }
        if (to > from) {
            if (!paid.empty()) paid += '\n';
            paid += fmt::format("{}的合作點數{}點，{}個階段的獎勵已送到禮物盒。", days, score, to - from);
        }
    }
    call.db.run("DELETE FROM coop_scores WHERE user = ? AND period < ?", {user, current});
    return paid;
}

void addScore(Call& call, UserId user, int points) {
    // A new period's first points close the one before.
    payPastPeriods(call, user);
    const int period = runningPeriod(call, user);
    if (points > 0 && turnsNone(call))
        call.db.run(
            "INSERT INTO last_counts (count, a, b, c, day, at) VALUES (?, ?, IFNULL((SELECT score FROM "
            "coop_scores WHERE user = ?2 AND period = ?3), 0), ?3, ?4, ?5)",
            {kHeld, user, period, dayOf(call.now), call.now});
    call.db.run(
        R"(INSERT INTO coop_scores VALUES (?, ?, ?, 0) ON CONFLICT DO UPDATE SET score = score + excluded.score)",
        {user, period, points});
}

void countHelp(Call& call, const Deed& deed) {
    if (deed.kind == Deed::Kind::HelpFriend) addScore(call, deed.user, kPointsPerCell * deed.count);
}

/// The rewards of the ranks reached since the last look go to the gift box.
void confirm(Call& call) {
    enum { kNotCaller = 1 };
    require(call.form.integer("uid") == call.user, kNotCaller);
    const Json& bonus = call.content.file("server/coop_bonus.json");
    const Json& ranks = bonus.at("ranks");
    const std::string pastPaid = payPastPeriods(call, call.user);
    const int period = runningPeriod(call, call.user);
    const auto score =
        call.db.number("SELECT score FROM coop_scores WHERE user = ? AND period = ?", {call.user, period});
    if (turnsNone(call))
        call.db.run("REPLACE INTO last_counts (count, a, b, c, day, at) VALUES (?, ?, 0, 0, ?, ?)",
                    {kConfirmedHeld, call.user, dayOf(call.now), call.now});
    // Held, the points show and nothing is paid.
    const auto seen = turnsNone(call) ? score
                                      : call.db.number("SELECT seen FROM coop_scores WHERE user = ? AND period = ?",
                                                       {call.user, period});
    for (int index = rankAt(ranks, seen); index < rankAt(ranks, score); ++index) {
        const Json& rank = ranks.at(index);
        sendGift(call, call.user, {rank.at("reward_item_kind"), rank.at("reward_item_id"), rank.at("reward_item_num")},
                 "合作獎勵", GiftLife::Kept);
    }
    if (seen < score)
        call.db.run("UPDATE coop_scores SET seen = score WHERE user = ? AND period = ?", {call.user, period});

    call.reply.update({{"coop_bonus_id", period},
                       {"before_score", seen},
                       {"before_rank", rankAt(ranks, seen)},
                       {"after_score", score},
                       {"after_rank", rankAt(ranks, score)},
                       {"st_dttm", formatTime(periodStart(period))},
                       {"ed_dttm", formatTime(periodStart(period + 1) - 1)},
                       {"friend_num", friendsOf(call, call.user).size()},
                       {"friend_pow", 0},
                       {"friend_cap", kFriendLimit},
                       {"message", pastPaid.empty() ? bonus.at("message").get<std::string>() : pastPaid},
                       {"rank_list", ranks}});
}

void addSignboard(Call&, const Farm& farm, Json& block) {
    if (farm.kind != FarmKind::Single) return;
    block["fixed_object"].push_back({{"field_id", kAnchor},
                                     {"object_id", kSignboard},
                                     {"object_kind", "CoopBonusSignboard"},
                                     {"w", 1},
                                     {"h", 1},
                                     {"reverse", 0}});
}

/// A world saved before the past periods were paid kept every period's row: those fully confirmed end here, and the
/// others are paid at their player's next confirmation or help.
void dropConfirmedPeriods(Call& call) {
    call.db.run("DELETE FROM coop_scores WHERE period < ? AND seen >= score", {periodOf(call.now)});
}

/// Each held help's points go to the right clock's fortnight that its moment, moved to where it truly fell, lies in
/// (none past the reading), out of the period they were held in, and are noted again there, for a set-right after.
void landSpellPoints(Call& call, const Redating& redating) {
    const Json held = call.db.rows(
        "SELECT a AS user, b AS before, c AS period, at FROM last_counts WHERE count = ? "
        "ORDER BY a, c, b",
        {kHeld});
    if (held.empty()) return;
    struct Points {
        UserId user;
        int from;
        int to;
        std::int64_t points;
        Time at;
    };
    std::vector<Points> moves;
    for (std::size_t i = 0; i < held.size(); ++i) {
        const Json& row = held[i];
        const UserId user = row.at("user");
        const int period = row.at("period");
        const bool last = i + 1 == held.size() || held[i + 1].at("user") != user || held[i + 1].at("period") != period;
        const std::int64_t before = row.at("before");
        const std::int64_t after =
            last ? call.db.number("SELECT IFNULL((SELECT score FROM coop_scores WHERE user = ? AND period = ?), 0)",
                                  {user, period})
                 : held[i + 1].at("before").get<std::int64_t>();
        const Time at = std::min(row.at("at").get<Time>(), redating.reading);
        if (after > before) moves.push_back({user, period, periodOf(at), after - before, at});
    }
    for (const Points& held : moves)
        call.db.run("UPDATE coop_scores SET score = score - ? WHERE user = ? AND period = ?",
                    {held.points, held.user, held.from});
    call.db.run("DELETE FROM last_counts WHERE count = ?", {kHeld});
    call.db.run("DELETE FROM coop_scores WHERE score <= 0 AND seen <= 0");
    for (const auto& [user, from, to, points, at] : moves) {
        call.db.run(
            "INSERT INTO last_counts (count, a, b, c, day, at) VALUES (?, ?, IFNULL((SELECT score FROM "
            "coop_scores WHERE user = ?2 AND period = ?3), 0), ?3, ?4, ?5)",
            {kHeld, user, to, dayOf(at), at});
        call.db.run(
            "INSERT INTO coop_scores VALUES (?, ?, ?, 0) ON CONFLICT DO UPDATE SET score = score + "
            "excluded.score",
            {user, to, points});
    }
}

/// Once a held line is believed, each player is paid what a right clock paid by then: a fortnight that ended before
/// the player's last held help or confirmation whole, and the one that confirmation fell in up to its points then.
/// The player's own next help or confirmation would pay it only then, and a fortnight's ranks reached past its end not
/// at all.
void payHeldConfirmations(Call& call) {
    if (call.db.row("SELECT 1 AS held FROM last_counts WHERE count IN (?, ?) LIMIT 1", {kConfirmedHeld, kHeld})
            .is_null() ||
        turnsNone(call))
        return;
    // Each player's last held confirmation and help.
    std::map<UserId, std::pair<std::optional<Time>, Time>> players;
    for (const Json& row :
         call.db.rows("SELECT count, a AS user, at FROM last_counts WHERE count IN (?, ?)", {kConfirmedHeld, kHeld})) {
        auto& [confirmed, last] = players[row.at("user").get<UserId>()];
        const Time at = row.at("at");
        if (row.at("count") == kConfirmedHeld) confirmed = std::max(confirmed.value_or(at), at);
        last = std::max(last, at);
    }
    const Json& ranks = call.content.file("server/coop_bonus.json").at("ranks");
    for (const auto& [user, held] : players) {
        const auto& [confirmed, last] = held;
        for (const Json& row :
             call.db.rows("SELECT period, score, seen FROM coop_scores WHERE user = ? AND seen < score", {user})) {
            const int period = row.at("period").get<int>();
            std::int64_t reached = 0;
            if (periodStart(period + 1) <= last) {
                reached = row.at("score");
            } else if (confirmed && periodOf(*confirmed) == period) {
                // What was helped after the confirmation was not yet seen there.
                const Json after = call.db.row(
                    "SELECT MIN(b) AS before FROM last_counts WHERE count = ? AND a = ? AND c = ? AND at > ?",
                    {kHeld, user, period, *confirmed});
                reached = after.at("before").is_number() ? after.at("before").get<std::int64_t>()
                                                         : row.at("score").get<std::int64_t>();
            }
            const std::int64_t seen = row.at("seen");
            if (reached <= seen) continue;
            const std::string days = formatDayRange(periodStart(period), periodStart(period + 1) - 1);
            for (int index = rankAt(ranks, seen); index < rankAt(ranks, reached); ++index) {
                const Json& rank = ranks.at(index);
                sendGift(call, user,
                         {rank.at("reward_item_kind"), rank.at("reward_item_id"), rank.at("reward_item_num")},
                         fmt::format("合作獎勵（{}）", days), GiftLife::Kept);
            }
            call.db.run("UPDATE coop_scores SET seen = ? WHERE user = ? AND period = ?", {reached, user, period});
        }
    }
    // Believed, the held points stand where the set-right counted them.
    call.db.run("DELETE FROM last_counts WHERE count IN (?, ?)", {kConfirmedHeld, kHeld});
}

void setUpScore(Call& call) {
    addScore(call, call.user, call.form.integer("points", 0));
}

} // namespace

void addCoopBonusModule(Registry& registry) {
    registry.tables(
        R"(CREATE TABLE IF NOT EXISTS coop_scores (user INTEGER, period INTEGER, score INTEGER, seen INTEGER,
        PRIMARY KEY (user, period)))");
    registry.seed("coop_past_periods", dropConfirmedPeriods);
    registry.redated(landSpellPoints);
    registry.listen(countHelp);
    registry.guard(payHeldConfirmations);
    registry.extendFarm(addSignboard);
    registry.command("coop.coop_bonus_confirm", confirm);
    registry.setUp("coop_score", "points", setUpScore);
}

} // namespace grelo::server

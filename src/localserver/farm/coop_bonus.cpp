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

void addScore(Call& call, UserId user, int points) {
    call.db.run(
        R"(INSERT INTO coop_scores VALUES (?, ?, ?, 0) ON CONFLICT DO UPDATE SET score = score + excluded.score)",
        {user, periodOf(call.now), points});
}

void countHelp(Call& call, const Deed& deed) {
    if (deed.kind == Deed::Kind::HelpFriend) addScore(call, deed.user, kPointsPerCell * deed.count);
}

int rankAt(const Json& ranks, std::int64_t score) {
    return static_cast<int>(
        std::ranges::count_if(ranks, [score](const Json& rank) { return rank.at("score") <= score; }));
}

/// The rewards of the ranks reached since the last look go to the gift box.
void confirm(Call& call) {
    enum { kNotCaller = 1 };
    require(call.form.integer("uid") == call.user, kNotCaller);
    const Json& bonus = call.content.file("server/coop_bonus.json");
    const Json& ranks = bonus.at("ranks");
    const int period = periodOf(call.now);
    const auto seen = call.db.number("SELECT seen FROM coop_scores WHERE user = ? AND period = ?", {call.user, period});
    const auto score =
        call.db.number("SELECT score FROM coop_scores WHERE user = ? AND period = ?", {call.user, period});

    for (int index = rankAt(ranks, seen); index < rankAt(ranks, score); ++index) {
        const Json& rank = ranks.at(index);
        sendGift(call, call.user, {rank.at("reward_item_kind"), rank.at("reward_item_id"), rank.at("reward_item_num")},
                 "合作獎勵");
    }
    call.db.run("UPDATE coop_scores SET seen = score WHERE user = ? AND period = ?", {call.user, period});

    const Time end = endOfDay(call.now) + (kPeriodDays - 1 - dayOf(call.now) % kPeriodDays) * kDay;
    call.reply.update({{"coop_bonus_id", period},
                       {"before_score", seen},
                       {"before_rank", rankAt(ranks, seen)},
                       {"after_score", score},
                       {"after_rank", rankAt(ranks, score)},
                       {"st_dttm", formatTime(end - kPeriodDays * kDay)},
                       {"ed_dttm", formatTime(end - 1)},
                       {"friend_num", friendsOf(call, call.user).size()},
                       {"friend_pow", 0},
                       {"friend_cap", kFriendLimit},
                       {"message", bonus.at("message")},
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

void setUpScore(Call& call) {
    addScore(call, call.user, call.form.integer("points", 0));
}

} // namespace

void addCoopBonusModule(Registry& registry) {
    registry.tables(
        R"(CREATE TABLE IF NOT EXISTS coop_scores (user INTEGER, period INTEGER, score INTEGER, seen INTEGER,
        PRIMARY KEY (user, period)))");
    registry.listen(countHelp);
    registry.extendFarm(addSignboard);
    registry.command("coop.coop_bonus_confirm", confirm);
    registry.setUp("coop_score", "points", setUpScore);
}

} // namespace grelo::server

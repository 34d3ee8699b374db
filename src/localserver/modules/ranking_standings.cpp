#include <algorithm>

#include "localserver/core/registry.h"
#include "localserver/modules/inventory.h"
#include "localserver/modules/neighbours.h"
#include "localserver/modules/ranking_scores.h"
#include "localserver/modules/relations.h"
#include "localserver/modules/user_rows.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

enum class Tab { Own, High, Circle };
enum StandingsError { kNone = 0, kNotStarted = 1, kNotRanked = 2, kNotMarried = 3 };

constexpr int kHighRows = 50;
/// Places shown above and below the player's own on the own tab.
constexpr int kOwnSpan = 10;

/// A neighbour farms steadily, so many cells an hour, by who they are and which ranking it is.
std::int64_t neighbourScore(const RankedRanking& ranking, int entrant, Time start, Time end, Time at) {
    const Time elapsed = std::clamp<Time>(at, start, end) - start;
    const int perHour = 1 + (entrant * 7 + ranking.id * 5) % 6;
    return elapsed / kHour * perHour;
}

std::vector<int> neighbourEntrants(Call& call, const RankedRanking& ranking) {
    std::vector<int> entrants;
    if (ranking.unit == 1) {
        for (const int couple : call.db.numbers("SELECT id FROM couples ORDER BY id")) {
            const auto found = findCouple(call, couple);
            if (found && isNeighbour(call, found->husband) && isNeighbour(call, found->wife))
                entrants.push_back(couple);
        }
    } else {
        for (const int user : call.db.numbers("SELECT id FROM users WHERE id < ? ORDER BY id", {kFirstPlayerId}))
            if (isNeighbour(call, user)) entrants.push_back(user);
    }
    return entrants;
}

std::vector<Standing> rank(std::vector<Standing> scores) {
    std::erase_if(scores, [](const Standing& row) { return row.score <= 0; });
    std::ranges::sort(scores, [](const Standing& a, const Standing& b) {
        return a.score != b.score ? a.score > b.score : a.entrant < b.entrant;
    });
    for (std::size_t i = 0; i < scores.size(); ++i)
        scores[i].rank = i > 0 && scores[i].score == scores[i - 1].score ? scores[i - 1].rank : static_cast<int>(i) + 1;
    return scores;
}

/// Harvested cells count for every regular ranking running now, for the harvester or the harvester's couple.
void countHarvest(Call& call, const Deed& deed) {
    if (deed.kind != Deed::Kind::Harvest) return;
    for (const RankedRanking& ranking : rankedRankings(call)) {
        if (ranking.contest >= 0 || call.now < ranking.start || call.now >= ranking.end) continue;
        const auto entrant = standingEntrant(call, ranking, deed.user);
        if (!entrant) continue;
        call.db.run("INSERT INTO ranking_scores VALUES (?, ?, ?, ?) ON CONFLICT DO UPDATE SET score = score + ?4",
                    {ranking.id, ranking.start, *entrant, deed.count});
    }
}

Json header(const RankedRanking& ranking, Time now) {
    const int status = now < ranking.start ? 0 : now < ranking.end ? 1 : 2;
    Json block = {{"name", ranking.name},
                  {"unit", ranking.unit},
                  {"st_dttm", formatTime(ranking.start)},
                  {"ed_dttm", formatTime(ranking.end)},
                  {"status", status}};
    if (ranking.family == RankingFamily::Regular) {
        block["prev_status"] = ranking.prevEnd > 0 && ranking.prevEnd <= now ? 2 : 0;
        block["interval"] = ranking.interval;
    } else {
        block["kind"] = ranking.kind;
        block["zazazo_id"] = ranking.zazazoId;
    }
    return block;
}

Json standingRow(Call& call, const RankedRanking& ranking, const Standing& standing, Json& users) {
    Json row = {{"rank", standing.rank}, {"score", standing.score}};
    const std::vector<UserId> members = standingMembers(call, ranking, standing.entrant);
    for (std::size_t i = 0; i < members.size(); ++i) {
        const std::string suffix = ranking.unit == 1 ? fmt::format("_{}", i) : "";
        row["name" + suffix] = loadUser(call, members[i]).name;
        row["user_id" + suffix] = members[i];
        users.push_back(userRow(call, members[i]));
    }
    return row;
}

std::vector<Standing> shownRows(Call& call, const RankedRanking& ranking, const std::vector<Standing>& all, Tab tab,
                                std::optional<int> own) {
    if (tab == Tab::High) return {all.begin(), all.begin() + std::min<std::size_t>(all.size(), kHighRows)};
    if (tab == Tab::Own) {
        const auto at = std::ranges::find(all, own, [](const Standing& row) { return std::optional(row.entrant); });
        if (at == all.end()) return {};
        const auto index = at - all.begin();
        const auto first = std::max<std::ptrdiff_t>(0, index - kOwnSpan);
        const auto last = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(all.size()), index + kOwnSpan + 1);
        return {all.begin() + first, all.begin() + last};
    }
    // The circle: the player and the player's friends, at their places among everyone.
    std::vector<Standing> circle;
    for (const Standing& row : all) {
        const std::vector<UserId> members = standingMembers(call, ranking, row.entrant);
        const bool near = std::ranges::any_of(
            members, [&](UserId member) { return member == call.user || areFriends(call, call.user, member); });
        if (near) circle.push_back(row);
        if (circle.size() >= kHighRows) break;
    }
    return circle;
}

void standings(Call& call) {
    enum { kNoSuchRanking = 1 };
    const bool regular = call.form.has("rid");
    const int id = call.form.integer(regular ? "rid" : "sid");
    const Tab tab = Tab(call.form.choice("disp", {"0", "1", "2"}));
    publishEndedRankings(call);

    std::optional<RankedRanking> found;
    if (regular) {
        found = findRankedRanking(call, RankingFamily::Regular, id);
    } else {
        for (const RankingFamily family : {RankingFamily::Special, RankingFamily::Mascot, RankingFamily::Super})
            if (!found) found = findRankedRanking(call, family, id);
    }
    require(found.has_value(), kNoSuchRanking);
    const RankedRanking& ranking = *found;

    call.reply["ranking"] = header(ranking, call.now);
    const std::optional<int> own = standingEntrant(call, ranking, call.user);
    call.reply["reward"] =
        call.db.number(
            "SELECT count(*) FROM ranking_results WHERE user = ? AND contest = ? AND special = ? AND rank > 0 "
            "AND received = 0 AND has_prize = 1",
            {call.user, ranking.id, !regular}) > 0;
    Json users = Json::array();
    Json rows = Json::array();
    int error = kNone;
    if (call.now < ranking.start) {
        error = kNotStarted;
    } else if (tab == Tab::Own && !own) {
        error = kNotMarried;
    } else {
        const auto all = standingsOf(call, ranking, ranking.start, ranking.end, call.now);
        const auto shown = shownRows(call, ranking, all, tab, own);
        if (tab == Tab::Own && shown.empty()) error = kNotRanked;
        for (const Standing& row : shown) rows.push_back(standingRow(call, ranking, row, users));
    }
    call.reply["error"] = error;
    call.reply["result"] = rows;
    call.reply["users"] = users;
}

void preparePlayer(Call& call, Preset) {
    for (const RankedRanking& ranking : rankedRankings(call)) {
        if (ranking.contest >= 0) continue;
        const auto entrant = standingEntrant(call, ranking, call.user);
        if (!entrant) continue;
        // A player who has farmed all along stands in the middle of the neighbours.
        const auto add = [&](Time start, Time end) {
            if (start >= end || start > call.now) return;
            const std::int64_t score = neighbourScore(ranking, 3, start, end, call.now) + 7;
            call.db.run("INSERT OR REPLACE INTO ranking_scores VALUES (?, ?, ?, ?)",
                        {ranking.id, start, *entrant, score});
        };
        add(ranking.start, ranking.end);
        add(ranking.prevStart, ranking.prevEnd);
    }
}

} // namespace

std::optional<int> standingEntrant(Call& call, const RankedRanking& ranking, UserId user) {
    if (ranking.unit != 1) return user;
    const auto couple = coupleOf(call, user);
    if (!couple) return std::nullopt;
    return couple->id;
}

std::vector<UserId> standingMembers(Call& call, const RankedRanking& ranking, int entrant) {
    if (ranking.unit != 1) return userExists(call, entrant) ? std::vector{entrant} : std::vector<UserId>{};
    const auto couple = findCouple(call, entrant);
    return couple ? std::vector{couple->husband, couple->wife} : std::vector<UserId>{};
}

std::vector<Standing> standingsOf(Call& call, const RankedRanking& ranking, Time start, Time end, Time at) {
    std::vector<Standing> scores;
    if (ranking.contest >= 0) {
        for (const Json& row :
             call.db.rows("SELECT entrant, score FROM contest_scores WHERE contest = ?", {ranking.contest}))
            scores.push_back({0, row.at("entrant").get<int>(), row.at("score").get<std::int64_t>()});
    } else {
        for (const Json& row : call.db.rows(
                 "SELECT entrant, score FROM ranking_scores WHERE ranking = ? AND period = ?", {ranking.id, start}))
            scores.push_back({0, row.at("entrant").get<int>(), row.at("score").get<std::int64_t>()});
        for (const int entrant : neighbourEntrants(call, ranking))
            scores.push_back({0, entrant, neighbourScore(ranking, entrant, start, end, at)});
    }
    std::erase_if(scores, [&](const Standing& row) { return standingMembers(call, ranking, row.entrant).empty(); });
    return rank(std::move(scores));
}

void addRankingStandingsModule(Registry& registry) {
    registry.tables(R"(CREATE TABLE IF NOT EXISTS ranking_scores (
        ranking INTEGER, period INTEGER, entrant INTEGER, score INTEGER, PRIMARY KEY (ranking, period, entrant)))");
    registry.command("ranking.ranking", standings);
    registry.listen(countHarvest);
    registry.prepare(preparePlayer);
}

} // namespace grelo::server

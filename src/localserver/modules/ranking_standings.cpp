#include <algorithm>
#include <map>

#include "localserver/core/registry.h"
#include "localserver/modules/neighbours.h"
#include "localserver/modules/ranking_scores.h"
#include "localserver/modules/relations.h"
#include "localserver/modules/user_rows.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

enum class Tab { Own, High, Circle };
enum StandingsError { kNone = 0, kNotStarted = 1, kNotRanked = 2, kNotMarried = 3 };
/// What a ranking without a contest counts, by its "score" in the catalogue.
enum class Source { Contest, Harvest, Visits, Level, Closeness };

constexpr int kHighRows = 50;
/// Places shown above and below the player's own on the own tab.
constexpr int kOwnSpan = 10;

Source sourceOf(Call& call, const Ranking& ranking) {
    if (ranking.contestId >= 0) return Source::Contest;
    const Json& file = call.content.file("server/rankings.json");
    for (const char* family : {"regular", "special", "super", "mascot"}) {
        for (const Json& row : file.value(family, Json::array())) {
            if (row.value("id", 0) != ranking.id) continue;
            const std::string score = row.value("score", "harvest");
            if (score == "visits") return Source::Visits;
            if (score == "level") return Source::Level;
            if (score == "closeness") return Source::Closeness;
            return Source::Harvest;
        }
    }
    return Source::Harvest;
}

bool isRunning(const Ranking& ranking, Time now) {
    return ranking.end == 0 || (ranking.start <= now && now <= ranking.end);
}

/// A neighbour farms and is visited steadily, so much an hour, by who they are and which ranking it is.
std::int64_t neighbourScore(const Ranking& ranking, int entrant, Time start, Time end, Time at) {
    const Time elapsed = std::clamp<Time>(at, start, end == 0 ? at : end) - start;
    const int perDay = 20 + (entrant * 37 + ranking.id * 11) % 61;
    return elapsed * perDay / kDay + (elapsed > 0 ? (entrant * 53 + ranking.id) % 23 : 0);
}

std::vector<int> neighbourEntrants(Call& call, const Ranking& ranking) {
    std::vector<int> entrants;
    if (ranking.unit == 1) {
        for (const int couple : call.db.numbers("SELECT id FROM couples ORDER BY id")) {
            const auto found = findCouple(call, couple);
            if (found && isNeighbour(call, found->husband) && isNeighbour(call, found->wife))
                entrants.push_back(couple);
        }
    } else {
        for (const int user : call.db.numbers("SELECT id FROM users ORDER BY id"))
            if (isNeighbour(call, user)) entrants.push_back(user);
    }
    return entrants;
}

/// Each neighbour drops in on the farms of the players whom they have befriended once a day.
void addNeighbourVisits(Call& call, std::vector<Standing>& scores, Time start, Time at) {
    const Time days = at > start ? (at - start) / kDay + 1 : 0;
    for (const UserId player : call.db.numbers("SELECT id FROM users WHERE id >= ?", {kFirstPlayerId})) {
        if (isNeighbour(call, player)) continue;
        const auto friends = friendsOf(call, player);
        const auto visitors = std::ranges::count_if(friends, [&](UserId user) { return isNeighbour(call, user); });
        if (visitors == 0) continue;
        scores.push_back({0, player, visitors * days});
    }
}

/// What an entrant did and what the neighbours' play adds come as separate rows; each entrant gets their sum.
std::vector<Standing> ranked(const std::vector<Standing>& rows) {
    std::map<int, std::int64_t> sums;
    for (const Standing& row : rows) sums[row.entrant] += row.score;
    std::vector<Standing> scores;
    for (const auto& [entrant, score] : sums) scores.push_back({0, entrant, score});
    std::erase_if(scores, [](const Standing& row) { return row.score <= 0; });
    std::ranges::sort(scores, [](const Standing& a, const Standing& b) {
        return a.score != b.score ? a.score > b.score : a.entrant < b.entrant;
    });
    for (std::size_t i = 0; i < scores.size(); ++i)
        scores[i].rank = i > 0 && scores[i].score == scores[i - 1].score ? scores[i - 1].rank : static_cast<int>(i) + 1;
    return scores;
}

void addScore(Call& call, const Ranking& ranking, UserId user, int points) {
    const auto entrant = standingEntrant(call, ranking, user);
    if (!entrant) return;
    call.db.run("INSERT INTO ranking_scores VALUES (?, ?, ?, ?) ON CONFLICT DO UPDATE SET score = score + ?4",
                {ranking.id, ranking.start, *entrant, points});
}

/// Harvested cells count for the harvester, a visit for the farm's owner, in every running ranking that counts them.
void countDeed(Call& call, const Deed& deed) {
    if (deed.kind != Deed::Kind::Harvest && deed.kind != Deed::Kind::VisitFarm) return;
    for (const Ranking& ranking : rankings(call)) {
        if (!isRunning(ranking, call.now)) continue;
        const Source source = sourceOf(call, ranking);
        if (deed.kind == Deed::Kind::Harvest && source == Source::Harvest &&
            (ranking.crops.empty() || std::ranges::find(ranking.crops, deed.subject) != ranking.crops.end()))
            addScore(call, ranking, deed.user, deed.count);
        if (deed.kind == Deed::Kind::VisitFarm && source == Source::Visits) addScore(call, ranking, deed.subject, 1);
    }
}

Json header(const Ranking& ranking) {
    Json block = {{"name", ranking.name},
                  {"unit", ranking.unit},
                  {"st_dttm", ranking.start == 0 ? "" : formatTime(ranking.start)},
                  {"ed_dttm", ranking.end == 0 ? "" : formatTime(ranking.end)},
                  {"status", static_cast<int>(ranking.status)}};
    if (ranking.family == RankingFamily::Regular) {
        block["prev_status"] = ranking.previousEnd > 0 ? 2 : 0;
        block["interval"] = ranking.interval;
    } else {
        block["kind"] = ranking.kind;
        block["zazazo_id"] = ranking.contestId;
    }
    return block;
}

Json standingRow(Call& call, const Ranking& ranking, const Standing& standing, Json& users) {
    Json row = {{"rank", standing.rank}, {"score", standing.score}};
    const std::vector<UserId> members = standingMembers(call, ranking, standing.entrant);
    for (std::size_t i = 0; i < members.size(); ++i) {
        const std::string suffix = ranking.unit == 1 ? "_" + std::to_string(i) : "";
        row["name" + suffix] = loadUser(call, members[i]).name;
        row["user_id" + suffix] = members[i];
        users.push_back(userRow(call, members[i]));
    }
    return row;
}

std::vector<Standing> shownRows(Call& call, const Ranking& ranking, const std::vector<Standing>& all, Tab tab,
                                std::optional<int> own) {
    if (tab == Tab::High) return {all.begin(), all.begin() + std::min<std::ptrdiff_t>(all.size(), kHighRows)};
    if (tab == Tab::Own) {
        const auto at = std::ranges::find_if(all, [&](const Standing& row) { return own == row.entrant; });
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
    const Tab tab = Tab(call.form.choice("disp", {"0", "1", "2"}));
    const Ranking ranking = namedRanking(call);
    publishEndedRankings(call);

    call.reply["ranking"] = header(ranking);
    call.reply["reward"] = rewardWaiting(call, ranking, call.user);
    const std::optional<int> own = standingEntrant(call, ranking, call.user);
    Json users = Json::array();
    Json rows = Json::array();
    int error = kNone;
    if (ranking.end != 0 && call.now < ranking.start) {
        error = kNotStarted;
    } else if (tab == Tab::Own && !own) {
        error = kNotMarried;
    } else {
        const auto shown = shownRows(call, ranking, standingsNow(call, ranking), tab, own);
        if (tab == Tab::Own && shown.empty()) error = kNotRanked;
        for (const Standing& row : shown) rows.push_back(standingRow(call, ranking, row, users));
    }
    call.reply["error"] = error;
    call.reply["result"] = std::move(rows);
    call.reply["users"] = std::move(users);
}

/// A prepared player has farmed along with the neighbours, in this period and the one before.
void preparePlayer(Call& call, Preset) {
    for (const Ranking& ranking : rankings(call)) {
        if (sourceOf(call, ranking) != Source::Harvest) continue;
        const auto entrant = standingEntrant(call, ranking, call.user);
        if (!entrant) continue;
        const auto add = [&](Time start, Time end) {
            if (end == 0 || start > call.now) return;
            const std::int64_t score = neighbourScore(ranking, 3, start, end, call.now) + 7;
            call.db.run("INSERT OR REPLACE INTO ranking_scores VALUES (?, ?, ?, ?)",
                        {ranking.id, start, *entrant, score});
        };
        add(ranking.start, ranking.end);
        add(ranking.previousStart, ranking.previousEnd);
    }
}

} // namespace

std::optional<int> standingEntrant(Call& call, const Ranking& ranking, UserId user) {
    if (ranking.unit != 1) return user;
    const auto couple = coupleOf(call, user);
    if (!couple) return std::nullopt;
    return couple->id;
}

std::vector<UserId> standingMembers(Call& call, const Ranking& ranking, int entrant) {
    if (ranking.unit != 1) return userExists(call, entrant) ? std::vector{entrant} : std::vector<UserId>{};
    const auto couple = findCouple(call, entrant);
    return couple ? std::vector{couple->husband, couple->wife} : std::vector<UserId>{};
}

std::vector<Standing> standingsOf(Call& call, const Ranking& ranking, Time start, Time end, Time at) {
    std::vector<Standing> scores;
    const auto add = [&](const Json& rows) {
        for (const Json& row : rows)
            scores.push_back({0, row.at("entrant").get<int>(), row.at("score").get<std::int64_t>()});
    };
    switch (sourceOf(call, ranking)) {
    case Source::Contest:
        add(call.db.rows("SELECT entrant, score FROM contest_scores WHERE contest = ?", {ranking.contestId}));
        break;
    case Source::Level: add(call.db.rows("SELECT id AS entrant, level AS score FROM users")); break;
    case Source::Closeness: add(call.db.rows("SELECT id AS entrant, level * 1000 + exp AS score FROM couples")); break;
    case Source::Harvest:
    case Source::Visits:
        add(call.db.rows("SELECT entrant, score FROM ranking_scores WHERE ranking = ? AND period = ?",
                         {ranking.id, start}));
        for (const int entrant : neighbourEntrants(call, ranking))
            scores.push_back({0, entrant, neighbourScore(ranking, entrant, start, end, at)});
        if (sourceOf(call, ranking) == Source::Visits && ranking.unit == 0) addNeighbourVisits(call, scores, start, at);
        break;
    }
    std::erase_if(scores, [&](const Standing& row) { return standingMembers(call, ranking, row.entrant).empty(); });
    return ranked(scores);
}

std::vector<Standing> standingsNow(Call& call, const Ranking& ranking) {
    return standingsOf(call, ranking, ranking.start, ranking.end, call.now);
}

std::vector<Item> prizesFor(const Ranking& ranking, int rank) {
    if (rank <= 0) return {};
    for (const Json& tier : ranking.rewards) {
        if (rank > tier.at("rank").get<int>()) continue;
        std::vector<Item> items;
        for (const Json& item : tier.at("items"))
            items.push_back({ItemKind(item.at(0).get<int>()), item.at(1).get<int>(), item.at(2).get<std::int64_t>()});
        return items;
    }
    return {};
}

void addRankingStandingsModule(Registry& registry) {
    registry.tables(R"(CREATE TABLE IF NOT EXISTS ranking_scores (
        ranking INTEGER, period INTEGER, entrant INTEGER, score INTEGER, PRIMARY KEY (ranking, period, entrant)))");
    registry.command("ranking.ranking", standings);
    registry.listen(countDeed);
    registry.prepare(preparePlayer);
}

} // namespace grelo::server

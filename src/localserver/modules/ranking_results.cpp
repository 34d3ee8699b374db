#include <fmt/format.h>

#include "localserver/core/registry.h"
#include "localserver/modules/ranking_scores.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

struct Contest {
    int id;
    bool special;
    const char* name;
};

/// Rankings of earlier seasons, before the catalogue's own.
constexpr Contest kPastContests[] = {
    {1001, false, "春季農場大賽"}, {1002, false, "夏日豐收賽"},  {1003, false, "秋收大比拼"},
    {1101, true, "最佳穿搭王"},    {1102, true, "人氣夫妻票選"},
};

/// Where the past seasons ended, long before the world began.
constexpr Time kPastEnd = 1'700'000'000;

bool isSpecial(const Ranking& ranking) {
    return ranking.family != RankingFamily::Regular;
}

void seedResults(Call& call) {
    for (const int user : call.db.numbers("SELECT id FROM users")) {
        for (const Contest& contest : kPastContests) {
            if ((user + contest.id) % 3 == 0) continue;
            const int rank = 1 + (user * 7 + contest.id * 13) % 120;
            call.db.run(
                "INSERT OR IGNORE INTO ranking_results (user, contest, special, rank, score, name, ed) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)",
                {user, contest.id, contest.special, rank, (121 - rank) * 37, contest.name, kPastEnd});
        }
    }
}

void preparePlayer(Call& call, Preset) {
    call.db.run("DELETE FROM ranking_results WHERE user = ?", {call.user});
    const auto past = [&](const Contest& contest, int rank, int score) {
        call.db.run(
            "INSERT INTO ranking_results (user, contest, special, rank, score, name, ed) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            {call.user, contest.id, contest.special, rank, score, contest.name, kPastEnd});
    };
    past(kPastContests[0], 12, 3996);
    past(kPastContests[1], 5, 4255);
    past(kPastContests[3], 31, 3330);
    past(kPastContests[4], 0, 0);
}

Json prizeList(const std::vector<Item>& prizes) {
    Json list = Json::array();
    for (const Item& prize : prizes) list.push_back(prize);
    return list;
}

void result(Call& call) {
    enum { kNotOut = 2 };
    const Ranking ranking = namedRanking(call);
    publishEndedRankings(call);
    const auto period = publishedPeriod(ranking, call.now);
    require(period.has_value(), kNotOut);
    const bool special = isSpecial(ranking);

    call.reply["ranking"] = {
        {"name", ranking.name}, {"st_dttm", formatTime(period->first)}, {"ed_dttm", formatTime(period->second)}};
    call.reply["top_score"] = call.db.number(
        "SELECT IFNULL(MAX(top_score), 0) FROM ranking_published WHERE ranking = ? AND special = ? AND ed = ?",
        {ranking.id, special, period->second});
    const Json own = call.db.row(
        "SELECT rank, score, received FROM ranking_results "
        "WHERE user = ? AND contest = ? AND special = ? AND ed = ? AND rank > 0",
        {call.user, ranking.id, special, period->second});
    int receive = 0;
    std::string share = fmt::format("我正在 Grelo 參加「{}」，一起來種田吧！", ranking.name);
    if (!own.is_null()) {
        const int rank = own.at("rank").get<int>();
        const std::int64_t score = own.at("score").get<std::int64_t>();
        call.reply["result"] = {{"rank", rank}, {"score", score}};
        const std::vector<Item> prizes = prizesFor(ranking, rank);
        call.reply["reward"] = prizeList(prizes);
        share = fmt::format("我在 Grelo 的「{}」拿到第{}名，分數{}！", ranking.name, rank, score);
        if (!prizes.empty()) {
            // The prizes come once: the first look at the result hands them over.
            const bool received = own.at("received").get<int>() != 0;
            if (!received) {
                for (const Item& prize : prizes)
                    award(call, call.user, prize, fmt::format("「{}」第{}名的獎勵", ranking.name, rank));
                call.db.run("UPDATE ranking_results SET received = 1 WHERE user = ? AND contest = ? AND special = ?",
                            {call.user, ranking.id, special});
            }
            receive = received ? 2 : 1;
        }
    }
    call.reply["receive"] = receive;
    call.reply["sns_text"] = share;
}

/// A user's results, newest first, and where the user stands in the rankings that are running.
Json results(Call& call, UserId user, bool special) {
    Json rows = call.db.rows(
        "SELECT contest AS id, 2 AS status, rank, score, name FROM ranking_results "
        "WHERE user = ? AND special = ? ORDER BY ed DESC, contest DESC",
        {user, special});
    for (const Ranking& ranking : rankings(call)) {
        if (isSpecial(ranking) != special || ranking.status == RankingStatus::Published) continue;
        const auto entrant = standingEntrant(call, ranking, user);
        if (!entrant) continue;
        const auto own = Standings(call, ranking).of(*entrant);
        if (!own) continue;
        rows.insert(rows.begin(), Json{{"id", ranking.id},
                                       {"status", static_cast<int>(ranking.status)},
                                       {"rank", own->rank},
                                       {"score", own->score},
                                       {"name", ranking.name}});
    }
    for (Json& row : rows) {
        if (special) row["end"] = row.at("status") == 2;
    }
    return rows;
}

void resultList(Call& call) {
    const UserId user = call.form.has("ouid") ? call.form.integer("ouid") : call.user;
    if (!userExists(call, user)) refuseMalformed("ouid");
    publishEndedRankings(call);
    call.reply["regular"] = results(call, user, false);
    call.reply["special"] = results(call, user, true);
}

} // namespace

std::optional<std::pair<Time, Time>> publishedPeriod(const Ranking& ranking, Time now) {
    if (ranking.family == RankingFamily::Regular) {
        if (ranking.previousEnd > 0 && ranking.previousEnd < now)
            return std::pair{ranking.previousStart, ranking.previousEnd};
        return std::nullopt;
    }
    if (ranking.status == RankingStatus::Published) return std::pair{ranking.start, ranking.end};
    // A contest that has come round again keeps the results of its last period out.
    if (ranking.previousEnd > 0) return std::pair{ranking.previousStart, ranking.previousEnd};
    return std::nullopt;
}

bool rewardWaiting(Call& call, const Ranking& ranking, UserId user) {
    return call.db.number(
               "SELECT count(*) FROM ranking_results WHERE user = ? AND contest = ? AND special = ? "
               "AND rank > 0 AND received = 0 AND has_prize = 1",
               {user, ranking.id, isSpecial(ranking)}) > 0;
}

void publishEndedRankings(Call& call) {
    for (const Ranking& ranking : rankings(call)) {
        const auto period = publishedPeriod(ranking, call.now);
        if (!period) continue;
        const bool special = isSpecial(ranking);
        const bool done = call.db.number(
                              "SELECT count(*) FROM ranking_published WHERE ranking = ? AND special = ? "
                              "AND ed = ?",
                              {ranking.id, special, period->second}) > 0;
        if (done) continue;
        // Written once, when the period's results come out, and read by each player after.
        const auto all = Standings(call, ranking, period->first, period->second, period->second).all();
        call.db.run("INSERT INTO ranking_published VALUES (?, ?, ?, ?)",
                    {ranking.id, special, period->second, all.empty() ? 0 : all.front().score});
        for (const Standing& standing : all) {
            const bool hasPrize = !prizesFor(ranking, standing.rank).empty();
            for (const UserId member : standingMembers(call, ranking, standing.entrant))
                call.db.run(
                    "INSERT OR REPLACE INTO ranking_results (user, contest, special, rank, score, name, "
                    "received, has_prize, ed) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?)",
                    {member, ranking.id, special, standing.rank, standing.score, ranking.name, hasPrize,
                     period->second});
        }
    }
}

void addRankingResultModule(Registry& registry) {
    registry.tables(R"(
        CREATE TABLE IF NOT EXISTS ranking_results (
            user INTEGER, contest INTEGER, special INTEGER, rank INTEGER, score INTEGER, name TEXT,
            received INTEGER DEFAULT 0, has_prize INTEGER DEFAULT 0, ed INTEGER DEFAULT 0,
            PRIMARY KEY (user, special, contest));
        CREATE TABLE IF NOT EXISTS ranking_published (
            ranking INTEGER, special INTEGER, ed INTEGER, top_score INTEGER, PRIMARY KEY (ranking, special, ed)))");
    registry.column("ranking_results", "received", "INTEGER DEFAULT 0");
    registry.column("ranking_results", "has_prize", "INTEGER DEFAULT 0");
    registry.column("ranking_results", "ed", "INTEGER DEFAULT 0");
    registry.seed("ranking_results", seedResults);
    registry.prepare(preparePlayer);
    registry.command("ranking.result", result);
    registry.command("ranking.result_list", resultList);
}

} // namespace grelo::server

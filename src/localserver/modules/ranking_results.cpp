#include "localserver/core/registry.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

struct Contest {
    int id;
    bool special;
    const char* name;
};

constexpr Contest kPastContests[] = {
    {1, false, "春季農場大賽"}, {2, false, "夏日豐收賽"},    {3, false, "秋收大比拼"},
    {101, true, "最佳穿搭王"},  {102, true, "人氣夫妻票選"},
};

/// The contests that have ended, and where each user stood.
void seedResults(Call& call) {
    for (const int user : call.db.numbers("SELECT id FROM users")) {
        for (const Contest& contest : kPastContests) {
            if ((user + contest.id) % 3 == 0) continue;
            const int rank = 1 + (user * 7 + contest.id * 13) % 120;
            call.db.run("INSERT OR IGNORE INTO ranking_results VALUES (?, ?, ?, ?, ?, ?)",
                        {user, contest.id, contest.special, rank, (121 - rank) * 37, contest.name});
        }
    }
}

void preparePlayer(Call& call, Preset) {
    call.db.run("DELETE FROM ranking_results WHERE user = ?", {call.user});
    call.db.run(
        "INSERT INTO ranking_results VALUES (?1, 1, 0, 12, 3996, ?2), (?1, 2, 0, 5, 4255, ?3), "
        "(?1, 101, 1, 31, 3330, ?4), (?1, 102, 1, 0, 0, ?5)",
        {call.user, kPastContests[0].name, kPastContests[1].name, kPastContests[3].name, kPastContests[4].name});
}

Json results(Call& call, UserId user, bool special) {
    Json rows = call.db.rows(
        "SELECT contest AS id, 1 AS status, rank, score, name FROM ranking_results "
        "WHERE user = ? AND special = ? ORDER BY contest DESC",
        {user, special});
    if (special) {
        for (Json& row : rows) row["end"] = true;
    }
    return rows;
}

void resultList(Call& call) {
    const UserId user = call.form.has("ouid") ? call.form.integer("ouid") : call.user;
    if (!userExists(call, user)) refuseMalformed("ouid");
    call.reply["regular"] = results(call, user, false);
    call.reply["special"] = results(call, user, true);
}

} // namespace

void addRankingResultModule(Registry& registry) {
    registry.tables(R"(CREATE TABLE IF NOT EXISTS ranking_results (
        user INTEGER, contest INTEGER, special INTEGER, rank INTEGER, score INTEGER, name TEXT,
        PRIMARY KEY (user, contest)))");
    registry.seed("ranking_results", seedResults);
    registry.prepare(preparePlayer);
    registry.command("ranking.result_list", resultList);
}

} // namespace grelo::server

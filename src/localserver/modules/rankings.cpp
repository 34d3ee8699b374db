/*
 * Turns the rows of a JSON catalogue into rankings placed in their present period, and answers the
 * commands that list them, give their text and show their prizes. Nothing is stored here:
 * rankings() rebuilds the whole list from the catalogue and the call's clock each time, and the
 * lookups by id or by contest search that fresh list. readRanking settles the dates, from a fixed
 * cycle of days or from the contest behind the ranking; the commands copy them out and add what
 * concerns the player.
 */
#include "localserver/modules/rankings.h"

#include "localserver/core/registry.h"
#include "localserver/modules/contests.h"
#include "localserver/modules/ranking_scores.h"

namespace grelo::server {
namespace {

enum RankingCode { kNoSuchRanking = 1 };

const Json& catalogue(Call& call) {
    return call.content.file("server/rankings.json");
}

/// A period open for `openDays` days that began `elapsed` days before today; its results come out a day after.
void setPeriod(Ranking& ranking, int today, int elapsed, int openDays) {
    // With today 100, elapsed 5 and openDays 7, the period starts with day 95, ends one tick
    // before day 102 and has its results with day 103.
    const int first = today - elapsed;
    ranking.start = startOfDay(first);
    ranking.end = startOfDay(first + openDays) - 1;
    ranking.result = startOfDay(first + openDays + 1);
}

Ranking readRanking(Call& call, const Json& row, RankingFamily family) {
    Ranking ranking{.id = row.at("id").get<int>(), .family = family};
    ranking.name = row.at("name").get<std::string>();
    ranking.image = row.value("image", "");
    ranking.unit = row.value("unit", 0);
    ranking.contestId = row.value("zazazo_id", -1);
    ranking.text = row.value("text", "");
    const Json& sets = catalogue(call).at("reward_sets");
    // The pointer leads into the catalogue itself, so it is good only as long as that content
    // stays loaded and unchanged; a set that is not found leaves it null.
    if (const auto tiers = sets.find(row.value("rewards", "")); tiers != sets.end()) ranking.rewards = &*tiers;
    ranking.crops = row.value("crops", std::vector<int>{});
    const int today = dayOf(call.now);
    if (family == RankingFamily::Regular) {
        ranking.kind = 1;
        ranking.interval = row.value("interval", 0);
        if (ranking.interval > 0) {
            // firstDayOn reads `every` and `firstOn`, so both are set before it is asked. With an
            // interval of 7 and today 100, (100 - 4) % 7 is 5: the period began on day 95, the one
            // before it on day 88, and the next begins on day 102.
            ranking.every = ranking.interval;
            ranking.firstOn = kMondayShift;
            const int elapsed = today - firstDayOn(ranking, today);
            setPeriod(ranking, today, elapsed, ranking.interval);
            ranking.previousStart = startOfDay(today - elapsed - ranking.interval);
            ranking.previousEnd = ranking.start - 1;
            ranking.next = ranking.end + 1;
        } else {
            ranking.start = 0;
            ranking.end = 0;
        }
        // The running period of a standing ranking is always open; its results come with the next.
        ranking.status = RankingStatus::Running;
        // Returning here matters for a ranking without periods: with `end` and `result` at 0, the
        // test at the bottom would call it Published.
        return ranking;
    }
    ranking.kind = row.value("kind", 1);
    // A contest's ranking runs while the contest does; the others repeat on their own cycle.
    if (const ContestPeriod contest = ranking.contestId >= 0 ? contestPeriod(call, ranking.contestId) : ContestPeriod{};
        contest.finish > 0) {
        ranking.start = contest.start;
        ranking.end = contest.finish - 1;
        ranking.result = daysLater(contest.finish, 1);
        if (contest.previousFinish > 0) {
            ranking.previousStart = contest.previousStart;
            ranking.previousEnd = contest.previousFinish - 1;
        }
    } else {
        const int cycle = row.at("cycle").get<int>();
        ranking.every = cycle;
        // The phase is how many days into a cycle day 0 was. With cycle 14, phase 3 and today 100,
        // the period began on day 95; open for 10 days, it has its results on day 106, and the
        // next starts on day 109.
        ranking.firstOn = -row.value("phase", 0);
        const int elapsed = today - firstDayOn(ranking, today);
        setPeriod(ranking, today, elapsed, row.at("open").get<int>());
        ranking.next = startOfDay(today - elapsed + cycle);
    }
    ranking.status = call.now <= ranking.end     ? RankingStatus::Running
                     : call.now < ranking.result ? RankingStatus::Counting
                                                 : RankingStatus::Published;
    return ranking;
}

std::string timeText(Time time) {
    return time == 0 ? "" : formatTime(time);
}

/// Whether the player has entered the contest behind it; everybody takes part in the others.
bool entered(Call& call, const Ranking& ranking) {
    if (ranking.contestId < 0 || !isOwnedContest(ranking.contestId)) return true;
    const std::optional<int> entrant = entrantOf(call, ranking.contestId, call.user);
    return entrant && hasEntered(call, ranking.contestId, *entrant);
}

Json describe(Call& call, const Ranking& ranking) {
    Json row = {{"id", ranking.id},
                {"name", ranking.name},
                {"image_path", ranking.image},
                {"img_ver", 1},
                {"st_dttm", timeText(ranking.start)},
                {"ed_dttm", timeText(ranking.end)},
                {"entried", entered(call, ranking)},
                {"reward", rewardWaiting(call, ranking, call.user)}};
    if (ranking.family == RankingFamily::Regular) {
        row["interval"] = ranking.interval;
        return row;
    }
    row["kind"] = ranking.kind;
    row["result_dttm"] = timeText(ranking.result);
    row["status"] = static_cast<int>(ranking.status);
    row["zazazo_id"] = ranking.contestId;
    return row;
}

void list(Call& call) {
    // Arrays from the start, so that a family without rankings is sent as an empty list and not as
    // null.
    Json regular = Json::array(), special = Json::array(), super = Json::array(), mascot = Json::array();
    for (const Ranking& ranking : rankings(call)) {
        Json row = describe(call, ranking);
        switch (ranking.family) {
        case RankingFamily::Regular: regular.push_back(std::move(row)); break;
        case RankingFamily::Special: special.push_back(std::move(row)); break;
        case RankingFamily::Super: super.push_back(std::move(row)); break;
        case RankingFamily::Mascot:
            row.erase("reward");
            row.erase("entried");
            row.erase("kind");
            mascot.push_back(std::move(row));
            break;
        }
    }
    call.reply["regular"] = std::move(regular);
    call.reply["special"] = std::move(special);
    call.reply["super"] = std::move(super);
    call.reply["mascot"] = std::move(mascot);
}

void rule(Call& call) {
    const Ranking ranking = namedRanking(call);
    call.reply["name"] = ranking.name;
    call.reply["text"] = ranking.text;
}

void reward(Call& call) {
    const Ranking ranking = namedRanking(call);
    Json tiers = Json::array();
    static const Json kNoTiers = Json::array();
    for (const Json& tier : ranking.rewards ? *ranking.rewards : kNoTiers) {
        Json items = Json::array();
        for (const Json& item : tier.at("items")) {
            items.push_back({{"item_kind", item.at(0)}, {"item_id", item.at(1)}, {"item_num", item.at(2)}});
        }
        tiers.push_back({{"rank", tier.at("rank")}, {"items", std::move(items)}});
    }
    call.reply["reward_list"] = std::move(tiers);
}

} // namespace

int firstDayOn(const Ranking& ranking, int day) {
    if (ranking.every <= 0) return day;
    // The remainder of a negative number is negative in C++, so `every` is added and the remainder
    // taken again. Day 2 with firstOn 4 and every 7 gives -2, then 5, and so day -3, the Monday
    // before.
    return day - ((day - ranking.firstOn) % ranking.every + ranking.every) % ranking.every;
}

int firstDayNear(const Ranking& ranking, Time moment) {
    const int near = nearestDay(moment);
    if (ranking.every <= 0) return near;
    // Either rounding of the moment leads to the same start. Two hours before day 95 in a weekly
    // ranking, a `near` of 94 compares days 88 and 95 and takes 95; a `near` of 95 makes the first
    // distance negative and takes 95 too. A tie goes to the earlier day.
    const int before = firstDayOn(ranking, near);
    const int after = before + ranking.every;
    return moment - startOfDay(before) <= startOfDay(after) - moment ? before : after;
}

std::vector<Ranking> rankings(Call& call) {
    std::vector<Ranking> all;
    const Json& file = catalogue(call);
    const std::pair<const char*, RankingFamily> families[] = {{"regular", RankingFamily::Regular},
                                                              {"special", RankingFamily::Special},
                                                              {"super", RankingFamily::Super},
                                                              {"mascot", RankingFamily::Mascot}};
    for (const auto& [key, family] : families) {
        const auto rows = file.find(key);
        if (rows == file.end()) continue;
        for (const Json& row : *rows) all.push_back(readRanking(call, row, family));
    }
    return all;
}

std::optional<Ranking> findRanking(Call& call, int id) {
    for (Ranking& ranking : rankings(call)) {
        // The loop variable is a reference, which a plain return would copy; the list is thrown
        // away anyway, so the ranking is moved out.
        if (ranking.id == id) return std::move(ranking);
    }
    return std::nullopt;
}

std::optional<Ranking> rankingOfContest(Call& call, int contestId) {
    for (Ranking& ranking : rankings(call)) {
        // Rankings without a contest carry -1, so without the second test a search for -1 would
        // find the first of them.
        if (ranking.contestId == contestId && contestId >= 0) return std::move(ranking);
    }
    return std::nullopt;
}

Ranking namedRanking(Call& call) {
    const bool regular = call.form.has("rid");
    if (!regular && !call.form.has("sid")) refuseMalformed("rid");
    const std::optional<Ranking> ranking = findRanking(call, call.form.integer(regular ? "rid" : "sid"));
    // The field must fit the family: a standing ranking's id sent as "sid" is refused like an
    // unknown one. With both fields sent, "rid" counts.
    require(ranking && (ranking->family == RankingFamily::Regular) == regular, kNoSuchRanking);
    return *ranking;
}

void addRankingModule(Registry& registry) {
    registry.command("ranking.list", list);
    registry.command("ranking.rule", rule);
    registry.command("ranking.reward", reward);
}

} // namespace grelo::server

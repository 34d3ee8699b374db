#include "localserver/core/world_past.h"

#include <fmt/ranges.h>

#include "engine/base/log.h"
#include "localserver/core/world_release.h"

namespace grelo::server {
namespace {

/// The one-time step that 1f2f04ee, the first release to date every row by the world's clock, added, and which every
/// later release runs at a new world's first start.
constexpr const char* kPaidOnce = "ranking_periods_paid_once";

/// The steps that move what a release before 1f2f04ee dated by the machine. 0de2878f, the first to have them and the
/// last to record no start of its own, ran them before its rankings' steps, and only recorded them where 1f2f04ee's
/// step was recorded already: at an earlier start, whose rows no step has moved.
constexpr const char* kMovingSteps[] = {"divorces_dated_by_the_machine", "proposals_dated_by_the_machine",
                                        "gifts_dated_by_the_machine"};

/// The last one-time step recorded when this release last started the world.
constexpr const char* kStepsSeen = "seeds_seen_at_a_start";

} // namespace

WorldPast readWorldPast(Database& db, const std::vector<std::string>& stepsAfterPaidOnce) {
    // A start of this release or a later one recorded itself, and dated every row by the world's clock.
    if (db.number("SELECT COUNT(*) FROM world_starts") > 0) return {};
    // A new world.
    if (db.number("SELECT COUNT(*) FROM seeds") == 0) return {};
    const Json paidOnce = db.row("SELECT rowid AS id FROM seeds WHERE name = ?", {kPaidOnce});
    // 182f46df and 135ef0ca recorded the step that leaves one copy; 1f2f04ee, which came after, does not.
    const bool copiesDropped = !db.row("SELECT 1 FROM seeds WHERE name = 'ranking_published_twice'").is_null();
    // Every release before 1f2f04ee dated the gifts' times, the proposals and the divorces asked by the machine.
    if (paidOnce.is_null())
        return {.machineDatedTo = kAllMachineDated,
                .copiesDropped = copiesDropped,
                .daysAsTheStepNamedThem = copiesDropped};
    // The world's first start records its steps in the order it runs them, so a step that comes after the one
    // 1f2f04ee added and was recorded before it was recorded at an earlier start, of a release before 1f2f04ee.
    const Json later(stepsAfterPaidOnce);
    const bool earlierStart =
        db.number("SELECT COUNT(*) FROM seeds WHERE rowid < ? AND name IN (SELECT value FROM json_each(?))",
                  {paidOnce.at("id").get<std::int64_t>(), later.dump()}) > 0;
    if (!earlierStart) return {};
    // 1f2f04ee or 0de2878f opened a world that a release before it made, and dated by the world what it wrote from then
    // on: from the moment at which it found the machine behind, where it did. A world it left with no such line had the
    // machine's clock at or past the world's when it stopped; were it set back since, no row tells which were dated
    // how, and each is taken for the earlier release's, which puts a moment later, never sooner.
    // What 182f46df or 135ef0ca dropped before it, 1f2f04ee did not owe again.
    WorldPast past{.copiesDropped = copiesDropped};
    const Json line = db.row("SELECT value FROM settings WHERE name = 'world_slew_world'");
    past.machineDatedTo = line.is_null() ? kAllMachineDated : line.at("value").get<Time>();
    // 0de2878f's rule, as 1f2f04ee's, paid a player again for a copy published after an earlier release's start.
    past.paidOnceByAnEarlierRule = true;
    for (const char* step : kMovingSteps) {
        if (db.number("SELECT COUNT(*) FROM seeds WHERE name = ? AND rowid > ?",
                      {step, paidOnce.at("id").get<std::int64_t>()}) > 0)
            past.recordedUnrun.insert(step);
    }
    return past;
}

const char* thisRelease() {
    return kWorldRelease;
}

void recordStart(Database& db, Time machine, Time world, const std::string& zone) {
    db.run("INSERT INTO world_starts (release, machine, world, zone) VALUES (?, ?, ?, ?)",
           {thisRelease(), machine, world, zone});
    db.run("REPLACE INTO settings VALUES (?, (SELECT IFNULL(MAX(rowid), 0) FROM seeds))", {kStepsSeen});
}

void tellStepsOfAnotherRelease(Database& db) {
    const Json seen = db.row("SELECT value FROM settings WHERE name = ?", {kStepsSeen});
    if (seen.is_null()) return;
    std::vector<std::string> steps;
    for (const Json& row :
         db.rows("SELECT name FROM seeds WHERE rowid > ? ORDER BY rowid", {seen.at("value").get<std::int64_t>()}))
        steps.push_back(row.at("name"));
    if (steps.empty()) return;
    log::warn(
        "Another release started this world after this one last did, and ran its one-time steps {}: what they "
        "and that release wrote since (the periods it published and paid above all) is taken for this world's "
        "own, and no row tells it from what this release wrote.",
        steps);
}

} // namespace grelo::server

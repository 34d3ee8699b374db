#include "localserver/core/world_past.h"

#include <fmt/ranges.h>

#include "engine/base/log.h"
#include "localserver/core/world_release.h"

namespace grelo::server {
namespace {

/// The one-time step that 1f2f04ee, the first release to date every row by the world's clock, added, and which every
/// later release runs at a new world's first start.
constexpr const char* kPaidOnce = "ranking_periods_paid_once";

/// The last one-time step recorded when this release last started the world.
constexpr const char* kStepsSeen = "seeds_seen_at_a_start";

/// 0de2878f recorded it with the other date-moving steps.
constexpr const char* kGiftsMoved = "gifts_dated_by_the_machine";

/// Owes the periods again by this release's rule where an earlier rule owed them.
constexpr const char* kPaidOnceAgain = "ranking_periods_paid_once_again";

/// b41a07f2's step for the devices that a move left, which it runs before the receipts' steps.
constexpr const char* kDevicesLeft = "devices_left";

/// Every release has run it at a world's first start, after the receipts' steps.
constexpr const char* kEveryRelease = "ranking_results";

/// What the releases that recorded no start left, read from the steps recorded up to `last`.
WorldPast leftUnrecorded(Database& db, const std::vector<std::string>& stepsAfterPaidOnce, std::int64_t last) {
    const auto recorded = [&](const char* step) {
        return db.row("SELECT rowid AS id FROM seeds WHERE name = ? AND rowid <= ?", {step, last});
    };
    // A new world.
    if (db.number("SELECT COUNT(*) FROM seeds WHERE rowid <= ?", {last}) == 0) return {};
    const Json paidOnce = recorded(kPaidOnce);
    // 182f46df and 135ef0ca recorded the step that leaves one copy; 1f2f04ee, which came after, does not.
    const bool copiesDropped = !recorded("ranking_published_twice").is_null();
    // Every release before 1f2f04ee dated the gifts' times, the proposals and the divorces asked by the machine.
    if (paidOnce.is_null())
        return {.machineDatedTo = kAllMachineDated,
                .copiesDropped = copiesDropped,
                .daysAsTheStepNamedThem = copiesDropped};
    // The world's first start records its steps in the order it runs them, so a step that comes after the one
    // 1f2f04ee added and was recorded before it was recorded at an earlier start, of a release before 1f2f04ee.
    const std::int64_t paidOnceId = paidOnce.at("id");
    const Json later(stepsAfterPaidOnce);
    const bool earlierStart =
        db.number("SELECT COUNT(*) FROM seeds WHERE rowid < ? AND name IN (SELECT value FROM json_each(?))",
                  {paidOnceId, later.dump()}) > 0;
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
    // 0de2878f's start ran its date-moving steps before its rankings' steps: there, its rule judged the copies.
    past.keptForNobody = copiesDropped && db.number("SELECT COUNT(*) FROM seeds WHERE name = ? AND rowid < ?",
                                                    {kMovingSteps[0], paidOnceId}) > 0;
    for (const char* step : kMovingSteps) {
        if (db.number("SELECT COUNT(*) FROM seeds WHERE name = ? AND rowid > ? AND rowid <= ?",
                      {step, paidOnceId, last}) > 0)
            past.recordedUnrun.insert(step);
    }
    return past;
}

} // namespace

WorldPast readWorldPast(Database& db, const std::vector<std::string>& stepsAfterPaidOnce) {
    const Json first = db.row("SELECT seeds_before FROM world_starts ORDER BY id LIMIT 1");
    // No release recorded a start: every step was recorded by one that left only its steps.
    if (first.is_null())
        return leftUnrecorded(db, stepsAfterPaidOnce, db.number("SELECT IFNULL(MAX(rowid), 0) FROM seeds"));
    if (first.at("seeds_before").is_number()) {
        // A start of this release or a later one came first of those recorded, and judged what it found.
        WorldPast past = leftUnrecorded(db, stepsAfterPaidOnce, first.at("seeds_before").get<std::int64_t>());
        past.recordedUnrun.clear();
        return past;
    }
    // 8771f929 or b41a07f2 recorded the first start, but not what it found. Each recorded the steps that came with
    // them at that start, before its date-moving and rankings' steps, and every row before the first of them was left
    // by the releases before.
    const Json came = db.row(
        "SELECT rowid AS id, name FROM seeds WHERE name IN (SELECT value FROM json_each(?)) ORDER BY rowid LIMIT 1",
        {Json(std::vector<std::string>(std::begin(kCameWithTheStarts), std::end(kCameWithTheStarts))).dump()});
    if (came.is_null()) return {};
    const std::int64_t before = came.at("id").get<std::int64_t>() - 1;
    // A world that the start made: every release ran this step at a new world's first start, after those.
    if (db.number("SELECT COUNT(*) FROM seeds WHERE name = ? AND rowid <= ?", {kEveryRelease, before}) == 0) return {};
    WorldPast past = leftUnrecorded(db, stepsAfterPaidOnce, before);
    // b41a07f2 ran what the releases before had left unrun, and records its own step for the devices moved off before
    // the receipts' steps; 8771f929 had no such step, so b41a07f2 recorded it after 8771f929's first start. A start of
    // this release since, which records what it found, ran what 8771f929 left.
    if (came.at("name") == kDevicesLeft ||
        db.number("SELECT COUNT(*) FROM world_starts WHERE seeds_before IS NOT NULL") > 0) {
        past.recordedUnrun.clear();
        return past;
    }
    // 8771f929 ran none of the steps 0de2878f had recorded unrun, and took the periods for owed by this release's rule
    // where 0de2878f's start had recorded the gifts' step, as that start did whether or not it ran it.
    if (past.paidOnceByAnEarlierRule &&
        db.number("SELECT COUNT(*) FROM seeds WHERE name = ? AND rowid <= ?", {kGiftsMoved, before}) > 0)
        past.recordedUnrun.insert(kPaidOnceAgain);
    return past;
}

const char* thisRelease() {
    return kWorldRelease;
}

void keepStartsTable(Database& db) {
    db.script(kWorldStartsTable);
    // 8771f929 and b41a07f2 recorded their starts without it.
    if (db.number("SELECT COUNT(*) FROM pragma_table_info('world_starts') WHERE name = 'seeds_before'") == 0)
        db.script("ALTER TABLE world_starts ADD COLUMN seeds_before INTEGER");
}

void recordStart(Database& db, Time machine, Time world, const std::string& zone, std::int64_t seedsBefore) {
    db.run("INSERT INTO world_starts (release, machine, world, zone, seeds_before) VALUES (?, ?, ?, ?, ?)",
           {thisRelease(), machine, world, zone, seedsBefore});
    db.run("REPLACE INTO settings VALUES (?, (SELECT IFNULL(MAX(rowid), 0) FROM seeds))", {kStepsSeen});
}

bool anotherReleaseRanSince(Database& db) {
    // This release's starts, and later ones', record what they found; none has yet, so no step has run.
    const Json own = db.row("SELECT MAX(id) AS id FROM world_starts WHERE seeds_before IS NOT NULL");
    if (own.at("id").is_null()) return false;
    std::vector<std::string> releases;
    for (const Json& row :
         db.rows("SELECT DISTINCT release FROM world_starts WHERE id > ?", {own.at("id").get<std::int64_t>()}))
        releases.push_back(row.at("release"));
    std::vector<std::string> steps;
    if (const Json seen = db.row("SELECT value FROM settings WHERE name = ?", {kStepsSeen}); !seen.is_null()) {
        for (const Json& row :
             db.rows("SELECT name FROM seeds WHERE rowid > ? ORDER BY rowid", {seen.at("value").get<std::int64_t>()}))
            steps.push_back(row.at("name"));
    }
    if (releases.empty() && steps.empty()) return false;
    log::warn(
        "Another release started this world after this one last did ({}), and ran its one-time steps {}: what it "
        "wrote in this release's form (the periods it published and paid above all) is taken for this world's own, "
        "and what it keeps in a form of its own is carried over again.",
        releases.empty() ? std::string("one that records no start") : fmt::format("{}", fmt::join(releases, ", ")),
        steps);
    return true;
}

bool onlyThisReleaseRan(Database& db) {
    const Json first = db.row("SELECT seeds_before FROM world_starts ORDER BY id LIMIT 1");
    if (first.is_null() || first.at("seeds_before") != 0) return false;
    if (db.number("SELECT COUNT(*) FROM world_starts WHERE release != ?", {thisRelease()}) != 0) return false;
    const Json seen = db.row("SELECT value FROM settings WHERE name = ?", {kStepsSeen});
    return !seen.is_null() &&
           db.number("SELECT COUNT(*) FROM seeds WHERE rowid > ?", {seen.at("value").get<std::int64_t>()}) == 0;
}

} // namespace grelo::server

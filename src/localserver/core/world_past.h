#pragma once

#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "localserver/core/calendar.h"
#include "localserver/core/database.h"

namespace grelo::server {

/// What the releases that wrote a world left of themselves, read at a start before any of its one-time steps runs.
struct WorldPast {
    /// The rows that a release before 1f2f04ee dated by the machine: those dated up to this moment of the world's
    /// (every one where it is `kAllMachineDated`); none where it is empty.
    std::optional<Time> machineDatedTo;
    /// The first start of 182f46df or 135ef0ca left each player one copy of a period published more than once, and
    /// dropped what it owed for the rest, the latest result of a player among them; the rule that owes each period
    /// once as this release does has not judged them yet (1f2f04ee's did not owe them again).
    bool copiesDropped = false;
    /// No release named the published periods' first days again after that step: they are still the ones by which it
    /// took copies for one period.
    bool daysAsTheStepNamedThem = false;
    /// The first start of 1f2f04ee or 0de2878f, on a world that an earlier release had made, owed the periods
    /// published more than once by its own rule, which paid a player again for a copy published after it.
    bool paidOnceByAnEarlierRule = false;
    /// That rule was 0de2878f's, after the step above: it took every copy that the step had named off its ranking's day
    /// for one written after the step, kept it for nobody, and so dropped it where the step had left it to a player
    /// who stood in another copy, as if the player had been paid that other.
    bool keptForNobody = false;
    /// One-time steps that an older start recorded without running them: this start runs them.
    std::set<std::string> recordedUnrun;
};

inline constexpr Time kAllMachineDated = std::numeric_limits<Time>::max();

/// The steps that move what a release before 1f2f04ee dated by the machine. 0de2878f, the first to have them and the
/// last to record no start of its own, ran them before its rankings' steps, and only recorded them where 1f2f04ee's
/// step was recorded already: at an earlier start, whose rows no step has moved.
inline constexpr const char* kMovingSteps[] = {"divorces_dated_by_the_machine", "proposals_dated_by_the_machine",
                                               "gifts_dated_by_the_machine"};

/// The releases that record their starts but, moving what the machine dated onto their line, kept no bound of it:
/// every later one tells how far it moved (`keepToTheLine`).
inline constexpr const char* kUntoldMovers[] = {"8771f929", "b41a07f2", "e99c6090"};

/// The steps that came with the first releases to record their starts, 8771f929 and b41a07f2, which no release before
/// them had: each ran them at its first start, before its date-moving steps.
inline constexpr const char* kCameWithTheStarts[] = {"devices_left", "store_account_salt", "receipt order ids kept",
                                                     "receipt order ids never forgotten"};

/// The start's record of itself, which from 8771f929 on every start writes; from this release on, with the last
/// one-time step recorded before it ran its own (a rowid of `seeds`).
inline constexpr const char* kWorldStartsTable = R"(
    CREATE TABLE IF NOT EXISTS world_starts (
        id INTEGER PRIMARY KEY, release TEXT NOT NULL, machine INTEGER NOT NULL, world INTEGER NOT NULL,
        zone TEXT NOT NULL, seeds_before INTEGER))";

/// Makes the starts' table, or gives a table of an earlier release the columns it lacks.
void keepStartsTable(Database& db);

/// Reads what the releases that recorded no start left of the world before its first recorded start: their one-time
/// steps, in the order recorded, and the line its clock kept. `recordedUnrun` also names what the first recorded
/// start left unrun, where no start since ran it. `stepsAfterPaidOnce` are the one-time steps that a start runs after
/// `ranking_periods_paid_once`.
WorldPast readWorldPast(Database& db, const std::vector<std::string>& stepsAfterPaidOnce);

/// This release, as a start records it.
const char* thisRelease();

/// Records a start: this release, the machine's and the world's moments, the zone its days are counted in, and the last
/// one-time step recorded before it ran its own.
void recordStart(Database& db, Time machine, Time world, const std::string& zone, std::int64_t seedsBefore);

/// Whether another release started the world since this release last did (an older one, as a player back on an
/// older build does): one that records its starts, or one whose start ran one-time steps. Says which, before this
/// start runs its own steps; what those releases wrote in this release's form is taken for this world's own, and what
/// they keep in a form of their own is carried over again (`Registry::carry`).
bool anotherReleaseRanSince(Database& db);

/// Whether this release made the world and only it has run it since: every start recorded is this release's, the
/// first found no one-time step before it, and none was recorded since this release's last start. Only such a world
/// is known to have dated every row by this release's rules, and told nobody else anything.
bool onlyThisReleaseRan(Database& db);

} // namespace grelo::server

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "localserver/core/calendar.h"
#include "localserver/core/database.h"

namespace grelo::server {

/// The setting that holds the moment up to which the world has been walked.
inline constexpr const char* kWorldClock = "world_clock";

/// While the machine's clock is behind the walked moment, the world's clock runs at 1 / `kWorldSlew` of its pace.
inline constexpr Time kWorldSlew = 2;

/// The farthest from the walked moment, either way, that a reading of the machine's clock is taken as a step of it:
/// beyond, it is a clock gone wrong (a dead battery's 1970, a year decades ahead), whose walk would hold every player
/// and carry the world there for good.
inline constexpr Time kTrustedStep = 3 * 365 * Time{kDay};

/// No release of the game ran before this moment (1 January 2024): a machine that reads earlier is wrong, and its
/// reading is never trusted, however steadily it runs.
inline constexpr Time kEarliestTrusted = 1'704'067'200;

/// The date of the commit this release was built from, or 2024 if later: no machine runs a build before it was made,
/// so a new world's first reading before it is a clock gone wrong, as a dead battery's 1970, and so is one more than
/// `kTrustedStep` past it until it has run steadily; either begins the world here, the nearest a right clock can be.
Time releasedOn();
/// The same for a world whose server was told a release's date of its own (a test's, whose clock stands at dates
/// before the build's: `Database::nameReleaseDate`).
Time releasedOn(const Database& db);

/// Kept from a new world's first trusted reading, whose walk would go from the days of the world's own (begun at the
/// release's date) to it, until `Registry::anchor` has moved the world onto it: the moment the world stood at then.
inline constexpr const char* kWorldAnchoring = "world_anchoring";
/// Beside it, where the world's own clock stood at that reading, as the steady clock tells (the walked moment where it
/// tells nothing, across a boot): the reading less it is how far the spell's moments are from where they fell.
inline constexpr const char* kWorldAnchoringOwn = "world_anchoring_own";
/// Where a new world truly began, as its set-rights placed it: what counts from its first day goes from there.
inline constexpr const char* kWorldBegunTruly = "world_begun_truly";

/// How long a reading the world does not trust must run at the steady clock's pace before it is trusted: as a time
/// daemon steps a clock after a spell of readings that agree, so that no clock is refused for good. Also how long a
/// line the world has cause to doubt stays so, and how young a boot is whose first minutes a daemon may not have set.
inline constexpr Time kTrustSpell = 10 * Time{kMinute};

/// A reading of the machine's steady clock: seconds since the machine booted, which run whatever its calendar does,
/// and on across restarts of the server within one boot; and that boot's id, since the next boot begins again.
struct SteadyReading {
    std::int64_t boot = 0;
    Time seconds = 0;
};

/// A reading of the machine's clock that a module keeps here, from which the world follows what the machine reads
/// below it (every reading from 2024 on, trusted or not): the span of those it gave, and of the moments it ran
/// through between two, since.
inline constexpr const char* kMachineFrom = "world_machine_from";

/// Notes the request's readings where a module has just kept `kMachineFrom`, so that the next tells what the machine
/// ran through since.
void keepLastReading(Database& db, Time machine, SteadyReading steady);

/// Whether the machine's clock may have read `at` since it read `kMachineFrom`: at or past that, or within the span
/// it read below it. Where nothing is kept, it may have.
bool machineMayHaveRead(Database& db, Time at);

/// Whether the machine's reading is taken as its clock, for a world whose moment is `world`.
inline bool trustedReading(Time world, Time machine) {
    return machine >= kEarliestTrusted && machine - world <= kTrustedStep && world - machine <= kTrustedStep;
}

/// Whether the world took the machine's reading for its clock, once `worldNow` has given it `now`: a reading near the
/// world's moment (`trustedReading`), unless the world is new and has taken none yet, as where its first reading was
/// before the release's date. A receipt is dated by a reading the world took.
bool tookReading(Database& db, Time now, Time machine);
/// Whether the world is new and has taken no reading it trusts yet, has just begun to doubt the line it follows
/// (`worldNow`), as the steady clock reads `steady`, or follows a held clock run on, which lags a right one by more
/// than it tells: its days are its own, and where they fall on a right clock's is not known until a reading it
/// believes places them.
bool onItsOwnDays(Database& db, SteadyReading steady);
/// Whether the world has just begun to doubt the line it follows, for the spell in which a clock is set in steps: a
/// step back within it is a clock set right that overshot, and is moved back.
bool justDoubted(Database& db, SteadyReading steady);
/// Whether the world is on its own days, or follows a line it doubts in this boot (a held clock run on, which lags a
/// right one by as much as the record tells, at least): where a right clock's periods turn is not known.
bool onADoubtedLine(Database& db, SteadyReading steady);

/// The world's "now" for a request that the machine's calendar reads at `machine` and its steady clock at `steady`:
/// every command, GET, set-up and start step takes it, so that nothing reads the machine's. It never goes back. What
/// the world has told anyone is the walked moment, with the moments a start moved from what an older release dated
/// by the machine: a trusted reading at or past it is the world's, once past those too, and short of them the world
/// keeps to the line that moved them. Time passed is what the steady clock tells, never the difference of two
/// calendar readings: while the machine is behind, the world goes on from what it told at half the steady clock's
/// pace, and a step of the calendar either way moves it not at all. A reading far off is no step until it has run at
/// the steady clock's pace for `kTrustSpell`; meanwhile the world goes on at that pace. A new world that took no
/// reading yet begins at a date of its own, and at its first trusted reading past it notes `kWorldAnchoring`, so that
/// what it dated is moved onto the reading rather than walked there (`Registry::anchor`). The calendar is believed by
/// its line (one boot: the calendar less the steady clock): a new world's reading on the line of one it did not trust
/// is not trusted however far it runs, and a step ahead of a line it has cause to doubt (a new world's first reading
/// in a young boot, a line just set right, within `kTrustSpell`; one taken in the boots after a held line, for each
/// boot that moves it on by less than it lags and the one after), in its boot, is the calendar set right again and
/// noted so too; a step back from the line set right in a boot, to where a right clock may read, is the set-right
/// corrected, and noted so as well. Within the world's transaction: it reads the
/// world's record of its clock whole (every release's forms of it, the spans read, what the starts tell), takes one
/// step that depends on that record and the two readings alone, whichever release wrote the world, and writes back what
/// changed, in each form the releases before read. It writes only while the world is off the machine, or the machine
/// below what a module keeps in `kMachineFrom`.
Time worldNow(Database& db, Time machine, SteadyReading steady);

/// How far, in all, the world has found the machine's clock set back, at least. A reading of the machine's clock with
/// the count at that moment added runs on a clock that never goes back, for the releases before that compare on it.
Time machineSetBack(Database& db);

/// The world's moment at which the machine's clock, which reads `machine` now, will read `at`: the same moment, unless
/// the world runs ahead of the machine, when it is the moment on the line that the world follows until they meet. A
/// moment that an older release dated by the machine is due then on the world's clock, neither sooner nor later than
/// that release would have had it, on every path the machine's clock takes there (`keepToTheLine`).
/// On the second at which it falls due or after, never before: a moment between two of the world's seconds is the
/// later one.
Time whenTheMachineReads(Database& db, Time machine, Time at);

/// The line on which the world's clock follows the machine's while ahead of it: where the machine's read when it was
/// found behind, and the world's moment then.
struct MachineLine {
    Time fromMachine = 0;
    Time fromWorld = 0;
};

/// The line that `whenTheMachineReads` follows; empty where the world is not ahead, and every moment stays as it is.
std::optional<MachineLine> machineLine(Database& db, Time machine);

/// Keeps the world on `line` until the machine reads `latest`, the latest of the moments a start moved by it: a moved
/// moment is part of what the world has told, and a reading past the walked moment but short of it is met on the line.
/// `whenTheMachineReads` does it for the moment it moves.
void keepToTheLine(Database& db, const MachineLine& line, Time latest);

/// `whenTheMachineReads` as an SQL expression of `at` (a column or an expression of columns), so that a one-time step
/// moves every row in one statement.
std::string whenTheMachineReadsSql(const MachineLine& line, std::string_view at);

} // namespace grelo::server

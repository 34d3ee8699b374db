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

/// The world's "now" for a request that the machine's clock reads at `machine`: every command, GET, set-up and start
/// step takes it, so that nothing reads the machine's. It never goes back. A reading at or past the walked moment is
/// the world's. While the machine is behind it (a clock set right after running ahead, or stepped back), the world
/// goes on from that moment at half the machine's pace until the machine passes it, so a player's crops still grow and
/// nothing is paid twice. A reading more than `kTrustedStep` from it, either way, is no step: the world goes on from
/// it at the machine's pace until a reading comes near again. Within the world's transaction; it writes only where the
/// machine is first found off the walked moment, or has met the world again.
Time worldNow(Database& db, Time machine);

/// How far, in all, the world has found the machine's clock set back, at least. A reading of the machine's clock with
/// the count at that moment added runs on a clock that never goes back, so a moment the machine read before it was set
/// right compares with one it reads after.
Time machineSetBack(Database& db);

/// The count of `machineSetBack` that a reading the machine gave, which reads `machine` now, was made under: the
/// count since the clock was last found set back for a reading it has given since, else the count before that. Later
/// set-backs move no older reading.
Time setBackAt(Database& db, Time machine, Time reading);

/// The world's moment at which the machine's clock, which reads `machine` now, will read `at`: the same moment, unless
/// the world runs ahead of the machine, when it is the moment on the line that the world follows until they meet. A
/// moment that an older release dated by the machine is due then on the world's clock, neither sooner nor later than
/// that release would have had it.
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

/// `whenTheMachineReads` as an SQL expression of `at` (a column or an expression of columns), so that a one-time step
/// moves every row in one statement.
std::string whenTheMachineReadsSql(const MachineLine& line, std::string_view at);

} // namespace grelo::server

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

/// The world's "now" for a request that the machine's clock reads at `machine`: every command, GET, set-up and start
/// step takes it, so that nothing reads the machine's. It never goes back. While the machine is behind the walked
/// moment (a clock set right after running ahead, or stepped back), the world goes on from that moment at half the
/// machine's pace until they meet, so a player's crops still grow and nothing is paid twice. Within the world's
/// transaction; it writes only when the machine is first found behind, or has met the world again.
Time worldNow(Database& db, Time machine);

/// How far, in all, the world has found the machine's clock set back, at least. A reading of the machine's clock with
/// the count at that moment added runs on a clock that never goes back, so a moment the machine read before it was set
/// right compares with one it reads after.
Time machineSetBack(Database& db);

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

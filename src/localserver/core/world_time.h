#pragma once

#include "localserver/core/calendar.h"
#include "localserver/core/database.h"

namespace grelo::server {

/// The setting that holds the moment up to which the world has been walked.
inline constexpr const char* kWorldClock = "world_clock";

/// While the machine's clock is behind the walked moment, the world's clock runs at 1 / `kWorldSlew` of its pace.
inline constexpr Time kWorldSlew = 2;

/// A one-time step that the releases which date every row by `worldNow` have recorded (1f2f04ee on), and the ones
/// before, which dated some by the machine, had not: a world that holds it has no such row to move.
inline constexpr const char* kDatedByTheWorld = "ranking_periods_paid_once";

/// The world's "now" for a request that the machine's clock reads at `machine`: every command, GET, set-up and start
/// step takes it, so that nothing reads the machine's. It never goes back. While the machine is behind the walked
/// moment (a clock set right after running ahead, or stepped back), the world goes on from that moment at half the
/// machine's pace until they meet, so a player's crops still grow and nothing is paid twice. Within the world's
/// transaction; it writes only when the machine is first found behind, or has met the world again.
Time worldNow(Database& db, Time machine);

/// The world's moment at which the machine's clock, which reads `machine` now, will read `at`: the same moment, unless
/// the world runs ahead of the machine, when it is the moment on the line that the world follows until they meet. A
/// moment that an older release dated by the machine is due then on the world's clock, neither sooner nor later than
/// that release would have had it.
Time whenTheMachineReads(Database& db, Time machine, Time at);

} // namespace grelo::server

#pragma once

#include <chrono>
#include <cstdint>

namespace grelo {

/// Unix seconds for the clock of a server that holds still under a game played through its screens: the start of
/// the half hour that the machine's clock is in (in a zone whose offset is not whole half hours, a quarter of an hour
/// past one). The game polls at each full and half hour that its count of the server's time reaches, and the poll
/// takes the touches of its frame; a clock held a few seconds before one would bring that poll into the middle of the
/// script, wherever its steps happen to reach it.
inline std::int64_t heldClockMoment() {
    constexpr std::int64_t halfHour = 30 * 60;
    const std::int64_t now =
        std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()).time_since_epoch().count();
    return now - now % halfHour;
}

} // namespace grelo

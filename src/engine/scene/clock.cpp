/*
 * Gives calendar time in whole milliseconds, from the system or from game time, and the local
 * offset in force at that moment.
 */
#include "engine/scene/clock.h"

#include <ctime>

namespace grelo {

using namespace std::chrono;

std::chrono::seconds Clock::utcOffset() const {
    const std::time_t time = system_clock::to_time_t(now());
    std::tm local{};
    localtime_r(&time, &local);
    return std::chrono::seconds(local.tm_gmtoff);
}

Clock::Time SystemClock::now() const {
    return floor<milliseconds>(system_clock::now());
}

Clock::Time SteppedClock::now() const {
    // With 1.5 seconds of game time this is 1500 ms after the start.
    return start_ + round<milliseconds>(duration<double>(world().time()));
}

} // namespace grelo

#include "localserver/core/own_days.h"

#include <algorithm>

namespace grelo::server {

Time longestDayAround(Time time) {
    Time shortest = kDay, longest = kDay;
    for (const int quarter : {0, 91, 182, 273}) {
        const int day = dayOf(time) + quarter;
        const Time length = startOfDay(day + 1) - startOfDay(day);
        shortest = std::min(shortest, length), longest = std::max(longest, length);
    }
    return kDay + std::max(longest - kDay, kDay - shortest);
}

Time earliestOfToday(Call& call) {
    const Time midnight = startOfDay(dayOf(call.now));
    if (!onItsOwnDays(call.db, call.steady)) return midnight;
    // What came a whole such day before may lie on another right day, as a new day's count tells.
    return std::min(midnight, call.now - longestDayAround(call.now) + 1);
}

} // namespace grelo::server

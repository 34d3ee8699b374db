#include "localserver/core/own_days.h"

#include <algorithm>

#include "localserver/core/calendar.h"

namespace grelo::server {

Time longestDayAround(Time time) {
    // A world on days of its own may truly be at any season: every change of the year counts.
    constexpr Time kYear = 366 * Time{kDay};
    return longestDayWithin(time - kYear, time + kYear);
}

Time earliestOfToday(Call& call) {
    const Time midnight = startOfDay(dayOf(call.now));
    if (!onItsOwnDays(call.db, call.steady)) return midnight;
    // What came a whole such day before may lie on another right day, as a new day's count tells.
    return std::min(midnight, call.now - longestDayAround(call.now) + 1);
}

Time provenFromFirstDay(Call& call, Time at) {
    if (!onItsOwnDays(call.db, call.steady)) return at;
    const Json placed = call.db.row("SELECT value FROM settings WHERE name = ?", {kWorldBegunTruly});
    const Time begun = placed.is_null() ? call.db.number("SELECT IFNULL(MIN(world), 0) FROM world_starts")
                                        : placed.at("value").get<Time>();
    return std::max(at, begun + (at - startOfDay(dayOf(begun))) + longestDayAround(call.now) - kDay);
}

CountingDays countingDays(Call& call, const CountKey& key) {
    const int today = dayOf(call.now);
    const Json last = call.db.row("SELECT day, at FROM last_counts WHERE count = ? AND a = ? AND b = ? AND c = ?",
                                  {key.count, key.a, key.b, key.c});
    if (last.is_null() || last.at("at").get<Time>() < earliestOfToday(call)) return {today, today};
    return {today, last.at("day").get<int>()};
}

void noteCount(Call& call, const CountKey& key) {
    call.db.run("REPLACE INTO last_counts (count, a, b, c, day, at) VALUES (?, ?, ?, ?, ?, ?)",
                {key.count, key.a, key.b, key.c, dayOf(call.now), call.now});
}

} // namespace grelo::server

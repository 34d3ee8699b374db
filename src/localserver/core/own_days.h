#pragma once

#include "localserver/core/call.h"

// What is bounded a local day, in a world whose days are its own until its clock is set right (`onItsOwnDays`).
namespace grelo::server {

/// The longest local day within a year either way of `time`: a day of 25 hours where summer time ends, 24 where the
/// zone keeps one offset.
Time longestDayAround(Time time);

/// The earliest moment that may lie on the right clock's local day of `call.now`: its midnight, or on days of its own,
/// where that midnight is not known, just after the longest of local days before it. What was counted since holds the
/// day's bound whichever right day it truly fell on.
Time earliestOfToday(Call& call);

/// The earliest moment at which `at`, a moment of a calendar counted from the world's first local day, may truly have
/// come, wherever a right clock's midnights fall: on days of its own (`onItsOwnDays`, a line just set right among
/// them, which may have overshot), once the world has run as long since it began as `at` lies from that day's
/// midnight, as the steady clock tells (and a day of summer time's change more), since the world truly began no later
/// than that long ago; elsewhere `at` itself, which a held line, lagging a right clock, reaches no sooner.
Time provenFromFirstDay(Call& call, Time at);

/// A day's count whose rows keep no moment (releases before write them as they stand): `last_counts` keeps, a row a
/// key, the day and moment of the key's last count, by which a world on days of its own tells what may lie on the right
/// clock's day, and a set-right lands those rows on the day that moment truly fell on (`Registry::countedOn`).
struct CountKey {
    const char* count;
    std::int64_t a = 0;
    std::int64_t b = 0;
    std::int64_t c = 0;
};
inline constexpr const char* kLastCounts = "last_counts";

/// The days whose rows of the key count in today's: today, and the day of the key's last count where that may lie on
/// the right clock's day (`earliestOfToday`), else today again. For a query's `day IN (?, ?)`.
struct CountingDays {
    int today = 0;
    int earlier = 0;
};
CountingDays countingDays(Call& call, const CountKey& key);

/// Notes the key's count at `call.now`. The caller first carries its rows of `countingDays`'s earlier day to today, so
/// that each key's last count is of one day.
void noteCount(Call& call, const CountKey& key);

} // namespace grelo::server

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

} // namespace grelo::server

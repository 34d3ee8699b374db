#pragma once

#include <cstdint>
#include <string>

namespace grelo::server {

/// Unix seconds.
using Time = std::int64_t;

inline constexpr int kMinute = 60;
inline constexpr int kHour = 60 * kMinute;
inline constexpr int kDay = 24 * kHour;

/// "yyyy-MM-dd HH:mm:ss" in local time, as every reply writes times. 0 gives the protocol's "never".
std::string formatTime(Time time);
/// "yyyy-MM-dd" in local time.
std::string formatDate(Time time);
/// "5/8～5/21": the local days of a range as the players read them, the month before each day and no zeros.
std::string formatDayRange(Time first, Time last);
/// The number of the local calendar day.
int dayOf(Time time);
/// The next local midnight.
Time endOfDay(Time time);

} // namespace grelo::server

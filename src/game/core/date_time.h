#pragma once

#include <compare>
#include <cstdint>

namespace grelo {

/// A signed length of time in whole seconds. Its components and totals are truncated toward zero.
struct TimeSpan {
    static constexpr std::int64_t minute = 60;
    static constexpr std::int64_t hour = 60 * minute;
    static constexpr std::int64_t day = 24 * hour;

    std::int64_t totalSeconds = 0;

    constexpr std::int64_t totalMinutes() const { return totalSeconds / minute; }
    constexpr std::int64_t totalHours() const { return totalSeconds / hour; }
    constexpr int days() const { return static_cast<int>(totalSeconds / day); }
    constexpr int hours() const { return static_cast<int>(totalSeconds % day / hour); }
    constexpr int minutes() const { return static_cast<int>(totalSeconds % hour / minute); }
    constexpr int seconds() const { return static_cast<int>(totalSeconds % minute); }

    auto operator<=>(const TimeSpan&) const = default;
};

struct DateParts {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const DateParts&) const = default;
};

/// A calendar date and time of day without a time zone, in the years 1 to 9999. By default 0001-01-01 00:00:00.
class DateTime {
public:
    DateTime() = default;
    /// Throws a Fault for a date or time that does not exist.
    explicit DateTime(const DateParts& parts);
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
        : DateTime(DateParts{year, month, day, hour, minute, second}) {}

    /// The device's local time, by the world's clock.
    static DateTime now();

    DateParts parts() const;
    int year() const { return parts().year; }
    int month() const { return parts().month; }
    int day() const { return parts().day; }
    int hour() const { return parts().hour; }
    int minute() const { return parts().minute; }
    int second() const { return parts().second; }
    /// 0 is Sunday.
    int dayOfWeek() const;
    /// The start of this day.
    DateTime date() const;

    /// These stop at the ends of the calendar.
    DateTime addSeconds(std::int64_t seconds) const;
    DateTime addMinutes(int minutes) const { return addSeconds(minutes * TimeSpan::minute); }
    DateTime addHours(int hours) const { return addSeconds(hours * TimeSpan::hour); }
    DateTime addDays(int days) const { return addSeconds(days * TimeSpan::day); }

    TimeSpan operator-(DateTime earlier) const { return {seconds_ - earlier.seconds_}; }
    auto operator<=>(const DateTime&) const = default;

private:
    std::int64_t seconds_ = 0; // since 0001-01-01
};

} // namespace grelo

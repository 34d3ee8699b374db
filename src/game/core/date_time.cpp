/*
 * Keeps a date and time as one count of seconds from the start of year 1 and converts it to and
 * from calendar parts with the standard chrono types. The parts constructor refuses bad input,
 * while addSeconds stops at the ends of the calendar. Both keep the count between 0 and
 * lastSecond, which the divisions and remainders here rely on.
 */
#include "game/core/date_time.h"

#include <algorithm>
#include <chrono>

#include "engine/base/fault.h"
#include "engine/scene/clock.h"

namespace grelo {
namespace {

namespace chrono = std::chrono;

constexpr int lastYear = 9999;
constexpr chrono::sys_days firstDay = chrono::year{1} / 1 / 1;
// The first day after the calendar, so that subtracting one second gives 9999-12-31 23:59:59.
constexpr chrono::sys_days endDay = chrono::year{lastYear + 1} / 1 / 1;
constexpr std::int64_t lastSecond = chrono::seconds(endDay - firstDay).count() - 1;

constexpr bool within(int value, int low, int high) {
    return value >= low && value <= high;
}

chrono::sys_days dayOf(std::int64_t seconds) {
    // The count is never negative, so the division rounds down: 90000 seconds give day 1, which is
    // 0001-01-02.
    return firstDay + chrono::days(seconds / TimeSpan::day);
}

} // namespace

DateTime::DateTime(const DateParts& parts) {
    const chrono::year_month_day date = chrono::year{parts.year} / parts.month / parts.day;
    // The calendar types wrap large numbers around, so the ranges are tested as well.
    require(within(parts.year, 1, lastYear) && within(parts.month, 1, 12) && within(parts.day, 1, 31) && date.ok(),
            "no such date");
    require(within(parts.hour, 0, 23) && within(parts.minute, 0, 59) && within(parts.second, 0, 59),
            "no such time of day");
    // The TimeSpan constants are 64-bit, so the products are too; whole centuries of seconds would
    // not fit in 32 bits.
    seconds_ = chrono::seconds(chrono::sys_days(date) - firstDay).count() + parts.hour * TimeSpan::hour +
               parts.minute * TimeSpan::minute + parts.second;
}

DateTime DateTime::now() {
    const auto local = chrono::floor<chrono::seconds>(deviceClock().now()) + deviceClock().utcOffset();
    // Going through addSeconds keeps a device clock set outside the calendar within its ends.
    return DateTime().addSeconds((local - firstDay).count());
}

DateParts DateTime::parts() const {
    const chrono::year_month_day date = dayOf(seconds_);
    const TimeSpan time{seconds_};
    return {static_cast<int>(date.year()),
            static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())),
            time.hours(),
            time.minutes(),
            time.seconds()};
}

int DateTime::dayOfWeek() const {
    return static_cast<int>(chrono::weekday(dayOf(seconds_)).c_encoding());
}

DateTime DateTime::date() const {
    // The remainder is never larger than the count, so this cannot fall before the first day.
    return addSeconds(-(seconds_ % TimeSpan::day));
}

DateTime DateTime::addSeconds(std::int64_t seconds) const {
    DateTime later;
    // The step is limited before it is added, so even an extreme step cannot overflow the sum.
    later.seconds_ = seconds_ + std::clamp(seconds, -seconds_, lastSecond - seconds_);
    return later;
}

} // namespace grelo

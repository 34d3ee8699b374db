#include "localserver/core/calendar.h"

#include <fmt/chrono.h>

namespace grelo::server {
namespace {

Time localSeconds(Time time) {
    return time + fmt::localtime(time).tm_gmtoff;
}

} // namespace

std::string formatTime(Time time) {
    return time == 0 ? "1970-01-01 00:00:00" : fmt::format("{:%Y-%m-%d %H:%M:%S}", fmt::localtime(time));
}

std::string formatDate(Time time) {
    return fmt::format("{:%Y-%m-%d}", fmt::localtime(time));
}

std::string formatDayRange(Time first, Time last) {
    const auto day = [](Time time) {
        const std::tm local = fmt::localtime(time);
        return fmt::format("{}/{}", local.tm_mon + 1, local.tm_mday);
    };
    return fmt::format("{}～{}", day(first), day(last));
}

int dayOf(Time time) {
    return static_cast<int>(localSeconds(time) / kDay);
}

Time endOfDay(Time time) {
    return time + kDay - localSeconds(time) % kDay;
}

} // namespace grelo::server

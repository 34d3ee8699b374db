/*
 * Turns the server's date texts into DateTime values and answers questions about periods, waiting
 * times and birthdays. Texts pass through splitDateTime, which checks only their form, and then
 * through the DateTime constructor, which checks that the date exists. Most time comparisons use
 * the server's last reply time, so their answers change with a new reply and not with the passing
 * of time on the device. A malformed text raises a Fault, except through trySplitDateTime, which
 * returns nothing instead.
 */
#include "game/core/dates.h"

#include <algorithm>
#include <array>
#include <charconv>

#include <fmt/format.h>

#include "engine/base/fault.h"
#include "engine/scene/clock.h"
#include "game/core/define_player.h"
#include "game/core/server_clock.h"
#include "game/core/text.h"
#include "game/core/tunables.h"

namespace grelo::CommonFunc {
namespace {

constexpr DateParts startDefault{1970, 1, 1, 1, 1, 0};
constexpr DateParts endDefault{2037, 12, 31, 23, 59, 59};

struct Constellation {
    int kind;
    int lastDay; // month * 100 + day
};

// Sorted by last day, inclusive, because getConstellationKind searches it by halving. Kind 0 spans
// the new year and so appears at both ends; the closing 1231 makes sure that each day of the year
// finds an entry.
constexpr std::array<Constellation, 13> CONSTELLATION_DATAS = {{{0, 119},
                                                                {1, 218},
                                                                {2, 320},
                                                                {3, 419},
                                                                {4, 520},
                                                                {5, 621},
                                                                {6, 722},
                                                                {7, 822},
                                                                {8, 922},
                                                                {9, 1023},
                                                                {10, 1122},
                                                                {11, 1221},
                                                                {0, 1231}}};
// February has its leap-year length here; setDateOfBirth replaces it with 28 in other years.
constexpr std::array MONTHDAY_DATAS = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

/// Takes a number and the separator behind it off the front of `rest`. No separators means the end of the text.
bool takeNumber(std::string_view& rest, int& number, std::string_view separators) {
    // Takes as many digits as there are, so one-digit months and hours are read too. A minus sign
    // is also accepted here and left for the calendar to refuse. A number too large for an int is
    // an error.
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    if (error != std::errc{}) return false;
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    if (separators.empty()) return rest.empty();
    if (rest.empty() || separators.find(rest.front()) == std::string_view::npos) return false;
    rest.remove_prefix(1);
    return true;
}

// Two is the least width, not the most: 5 becomes "05" and 120 stays "120".
std::string twoDigits(std::int64_t number) {
    return fmt::format("{:02}", number);
}

} // namespace

DateParts splitDateTime(std::string_view text, bool endFlag) {
    if (text.empty()) return endFlag ? endDefault : startDefault;
    DateParts parts;
    std::string_view rest = text;
    // The parts must be read in this order, since each call shortens `rest`, and the first failure
    // ends the chain. Ranges are not tested: month 13 passes here and is refused by DateTime.
    const bool complete = takeNumber(rest, parts.year, "-/") && takeNumber(rest, parts.month, "-/") &&
                          takeNumber(rest, parts.day, " ") && takeNumber(rest, parts.hour, ":") &&
                          takeNumber(rest, parts.minute, ":") && takeNumber(rest, parts.second, "");
    if (!complete) throw Fault(fmt::format("\"{}\" is not a date and time", text));
    return parts;
}

DateTime setDateTime(std::string_view text, bool endFlag) {
    return DateTime(splitDateTime(text, endFlag));
}

// An empty text is not refused; it gives the same default as in splitDateTime.
std::optional<DateParts> trySplitDateTime(std::string_view text, bool endFlag) {
    try {
        // The calendar refuses what only looks like a date, such as the 29th of February 2023.
        return DateTime(splitDateTime(text, endFlag)).parts();
    } catch (const Fault&) {
        return std::nullopt;
    }
}

std::string changeDateTime(DateTime time) {
    const DateParts p = time.parts();
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", p.year, p.month, p.day, p.hour, p.minute, p.second);
}

std::int64_t getUnixTime(int year, int month, int day, int hour, int minute, int second) {
    const TimeSpan local = DateTime(year, month, day, hour, minute, second) - DateTime(1970, 1, 1);
    // The difference counts local seconds, so the zone's offset is taken off to reach UTC. At an
    // offset of +9 hours, 1970-01-01 09:00:00 gives 32400 - 32400 = 0.
    return local.totalSeconds - deviceClock().utcOffset().count();
}

DateTime getServerRequestTime() {
    return serverClock().replyTime();
}

std::string getLastLoginTimeText(std::string_view lastLogin) {
    const auto parts = trySplitDateTime(lastLogin);
    if (!parts) return {};
    const TimeSpan span = getServerRequestTime() - DateTime(*parts);
    // The largest whole unit wins and the rest is dropped: 90000 seconds read as 1 day, 3599
    // seconds as 59 minutes.
    if (span.days() >= 1) return T::_("CommonFunc#1833", span.days());
    if (span.hours() >= 1) return T::_("CommonFunc#1830", span.hours());
    return T::_("CommonFunc#1827", span.minutes());
}

std::string getRequestTime(std::string_view limit) {
    if (limit.empty()) return T::_("CommonFunc#1858");
    const TimeSpan left = setDateTime(limit) - getServerRequestTime();
    if (left.totalSeconds < 0) return T::_("CommonFunc#1856");
    // Total hours are used so that days are not lost: 90060 seconds left give "25" and "01".
    return T::_("CommonFunc#1851", twoDigits(left.totalHours())) + T::_("CommonFunc#1854", twoDigits(left.minutes()));
}

// Zero and negative lengths give an empty text. 3605 seconds give the hour and the seconds parts
// without the minutes.
std::string changeSecondToHMSTime(int seconds) {
    const TimeSpan span{seconds};
    std::string text;
    if (span.totalHours() > 0) text += T::_("CommonFunc#1873", span.totalHours());
    if (span.minutes() > 0) text += T::_("CommonFunc#1880", span.minutes());
    if (span.seconds() > 0) text += T::_("CommonFunc#1887", span.seconds());
    return text;
}

std::string getPresentIntervalTime(std::string_view lastPresent) {
    const AppDefine::Tunables& rules = AppDefine::tunables();
    const DateTime next = setDateTime(lastPresent).addSeconds(rules.PRESENT_INTERVAL_TIME);
    const std::int64_t minutes = (next - getServerRequestTime()).totalMinutes();
    // Whole minutes are cut off, so one is added to count the minute under way: 30 seconds left
    // read as 1. At the full interval nothing is added, which keeps the figure from exceeding it.
    return std::to_string(minutes < rules.PRESENT_INTERVAL_MINUTES ? minutes + 1 : minutes);
}

bool checkRangeQuestExpiDttm(std::string_view expiry, int addSec) {
    // An empty reply time reads as the parser's default here, not as the device's clock.
    const DateTime now = setDateTime(serverClock().m_serverRequestDttm());
    // An expiry that has already passed also counts as within range. An empty one is never parsed,
    // as it would otherwise read as 1970.
    return !expiry.empty() && setDateTime(expiry) <= now.addSeconds(addSec);
}

bool checkPeriodDttmStEd(std::string_view start, std::string_view end) {
    const DateTime now = getServerRequestTime();
    // Both ends belong to the period. The empty tests come first because the parser would turn an
    // empty end into 1970 and close the period.
    return !start.empty() && setDateTime(start) <= now && (end.empty() || now <= setDateTime(end));
}

bool checkPeriodScarecrow() {
    return checkPeriodDttmStEd(AppDefine::tunables().FARM_BIRD_ST_DTTM, AppDefine::tunables().FARM_BIRD_ED_DTTM);
}

int getConstellationKind(DateTime date) {
    // January 20 becomes 120; the first last day not below it is 218, so the kind is 1. December
    // 25 becomes 1225 and finds 1231, kind 0.
    const int monthDay = date.month() * 100 + date.day();
    return std::ranges::lower_bound(CONSTELLATION_DATAS, monthDay, {}, &Constellation::lastDay)->kind;
}

// The keys are in the order of the kinds from getConstellationKind; a kind outside 0 to 11 gives
// an empty text.
std::string getgetConstellationName(int kind) {
    static constexpr std::array keys = {"CommonFunc#4119", "CommonFunc#4120", "CommonFunc#4121", "CommonFunc#4122",
                                        "CommonFunc#4123", "CommonFunc#4124", "CommonFunc#4125", "CommonFunc#4126",
                                        "CommonFunc#4127", "CommonFunc#4128", "CommonFunc#4129", "CommonFunc#4130"};
    return kind >= 0 && kind < std::ssize(keys) ? T::_(keys[static_cast<std::size_t>(kind)]) : "";
}

bool checkLeapYear(int year) {
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

DateTime setDateOfBirth(int year, int month, int day) {
    // Year, then month, then day, since the last day depends on the other two already being valid.
    // 2023-02-31 becomes 2023-02-28, and month 13 becomes December.
    year = std::clamp(year, AppDefine::BIRTH_YEAR_MIX, AppDefine::BIRTH_YEAR_MAX);
    month = std::clamp(month, 1, 12);
    const int lastDay = month == 2 && !checkLeapYear(year) ? 28 : MONTHDAY_DATAS[static_cast<std::size_t>(month - 1)];
    return {year, month, std::clamp(day, 1, lastDay)};
}

} // namespace grelo::CommonFunc

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/date_time.h"

/// The server's date texts. Periods and ages are measured against the time of the last reply, not the device's clock.
namespace grelo::CommonFunc {

/// Reads "yyyy-MM-dd HH:mm:ss" or "yyyy/MM/dd HH:mm:ss"; anything else is a Fault.
/// An empty text is 1970-01-01 01:01:00, or 2037-12-31 23:59:59 with `endFlag`.
DateParts splitDateTime(std::string_view text, bool endFlag = false);
DateTime setDateTime(std::string_view text, bool endFlag = false);
/// The same for a time that a screen can show without: nothing where the text is not a date and time.
std::optional<DateParts> trySplitDateTime(std::string_view text, bool endFlag = false);
/// Writes "yyyy-MM-dd HH:mm:ss".
std::string changeDateTime(DateTime time);
/// Seconds since 1970 UTC of a time in the device's zone.
std::int64_t getUnixTime(int year, int month, int day, int hour, int minute, int second);

/// The time of the last reply.
DateTime getServerRequestTime();

/// "5 minutes ago", "3 hours ago" or "2 days ago"; empty for a time that cannot be read.
std::string getLastLoginTimeText(std::string_view lastLogin);
/// The hours and minutes left until `limit`.
std::string getRequestTime(std::string_view limit);
/// Hours, minutes and seconds, leaving out those that are zero.
std::string changeSecondToHMSTime(int seconds);
/// The minutes to wait before the next present to the same friend.
std::string getPresentIntervalTime(std::string_view lastPresent);

/// Whether a quest expires within `addSec` seconds.
bool checkRangeQuestExpiDttm(std::string_view expiry, int addSec);
/// Whether the period runs. It needs a start; without an end it runs for ever.
bool checkPeriodDttmStEd(std::string_view start, std::string_view end);
/// Whether the birds are in season.
bool checkPeriodScarecrow();

/// The zodiac sign, from 0 (Capricorn) to 11 (Sagittarius).
int getConstellationKind(DateTime date);
std::string getgetConstellationName(int kind);
bool checkLeapYear(int year);
/// The nearest valid birth date.
DateTime setDateOfBirth(int year, int month, int day);

} // namespace grelo::CommonFunc

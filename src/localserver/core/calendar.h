#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace grelo::server {

/// Unix seconds.
using Time = std::int64_t;

inline constexpr int kMinute = 60;
inline constexpr int kHour = 60 * kMinute;
inline constexpr int kDay = 24 * kHour;

/// A time zone of the system's database. A world keeps the one its days are counted in, so that a change of summer
/// time or a restart under another `TZ` moves none of its midnights.
class Zone {
public:
    /// "Europe/Berlin", or a fixed offset such as "GMT+08:00"; none for a name that the database does not know.
    static std::optional<Zone> named(const std::string& name);
    /// The machine's own, as `TZ` or the system names it.
    static Zone machines();

    const std::string& name() const;
    /// Seconds east of UTC at that moment.
    int offsetAt(Time time) const;
    /// The first moment of the local day: its midnight, or the moment the clocks jump to where a change skips it.
    Time startOfDay(int day) const;
    /// The moment of a local wall-clock time, in seconds from the local 1970-01-01: where a change skips it, the
    /// moment the clocks jump to; where it comes twice, the first.
    Time atLocal(Time local) const;
    /// The local days that `time` begins, as a midnight in one of the offsets that the zone has from `from` to `to`:
    /// an earlier release counted each midnight in the offset of the moment it counted it. None where it is no
    /// midnight of the zone.
    std::vector<int> daysBegunAt(Time time, Time from, Time to) const;
    /// The longest of the local days that begin from `from` to `to`: 24 hours, more where a change sets the clocks
    /// back (25 where summer time ends, 24.5 where it is half an hour).
    Time longestDayWithin(Time from, Time to) const;

    /// The zones of places that pass `test`, by name; those that a region's name stands for ("Asia/Taipei" for
    /// Taipei time) where any do.
    static std::vector<std::string> placesWhere(const std::function<bool(const Zone&)>& test);

private:
    struct Rules;
    explicit Zone(std::shared_ptr<const Rules> rules) : rules_(std::move(rules)) {}
    std::shared_ptr<const Rules> rules_;
};

/// While it lives, the calendar below counts in `zone` on this thread: a world holds one for each command. Without
/// one it counts in the machine's zone.
class ZoneScope {
public:
    explicit ZoneScope(const Zone& zone);
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;
    ~ZoneScope();

private:
    const Zone* previous_;
};

/// The local fields of a moment.
struct LocalTime {
    int year = 1970;
    /// 1 to 12.
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

/// In the world's zone.
LocalTime localTime(Time time);
/// "yyyy-MM-dd HH:mm:ss" in local time, as every reply writes times. 0 gives the protocol's "never".
std::string formatTime(Time time);
/// "yyyy-MM-dd" in local time.
std::string formatDate(Time time);
/// "5/8～5/21": the local days of a range as the players read them, the month before each day and no zeros.
std::string formatDayRange(Time first, Time last);
/// The number of the local calendar day, 0 for 1970-01-01.
int dayOf(Time time);
/// The first moment of that local day. Days are 23 or 25 hours long where summer time begins or ends, so a span of
/// days is counted with this, never in multiples of `kDay`.
Time startOfDay(int day);
/// The start of the local day of that moment.
Time midnightOf(Time time);
/// In the world's zone, `Zone::longestDayWithin`.
Time longestDayWithin(Time from, Time to);
/// The next local midnight.
Time endOfDay(Time time);
/// The same time of day, `days` calendar days on.
Time daysLater(Time time, int days);
/// The same local wall-clock time, `days` local days on, whatever the offsets on either side; a time that the day on
/// skips is taken as the moment the clocks jump to.
Time wallClockDaysLater(Time time, int days);
/// "UTC+08:00".
std::string offsetText(int seconds);
/// The day whose start lies nearest: a period's first day from its start as an older world kept it, in whatever
/// offset it was counted then.
int nearestDay(Time time);

} // namespace grelo::server

/*
 * Converts between moments, in seconds since 1970 UTC, and the dates and clock times of a zone,
 * with ICU's rules. A day is a number: the local days since 1970-01-01, negative before it. The
 * free functions ask the zone that the innermost `ZoneScope` of their thread has set, or the
 * machine's zone without one. Day arithmetic goes through day numbers and back, since a local day
 * may be shorter or longer than `kDay`.
 */
#include "localserver/core/calendar.h"

#include <fmt/chrono.h>
#include <unicode/basictz.h>
#include <unicode/locid.h>
#include <unicode/strenum.h>
#include <unicode/timezone.h>
#include <unicode/tznames.h>
#include <unicode/tzrule.h>
#include <unicode/tztrans.h>
#include <unicode/ucal.h>

#include <algorithm>

namespace grelo::server {

struct Zone::Rules {
    std::string name;
    std::unique_ptr<icu::BasicTimeZone> zone;
};

namespace {

// Borrowed, not owned: the zone must outlive its `ZoneScope`. Other threads do not see it.
thread_local const Zone* current = nullptr;

constexpr double kMillis = 1000.0;

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// Rounds down where C++ rounds towards zero, for a positive `b`: the second before 1970 gives -1 /
// 86400 = 0 with remainder -1, hence day -1.
Time floorDiv(Time a, Time b) {
    return a / b - (a % b < 0 ? 1 : 0);
}

Time floorMod(Time a, Time b) {
    return a - floorDiv(a, b) * b;
}

// Without a scope the machine's zone is looked up anew at each call and lives only for it, so
// `read` must return nothing that points into the zone.
template <typename Read>
auto inZone(Read read) {
    if (current != nullptr) return read(*current);
    return read(Zone::machines());
}

std::tm utcFields(Time time) {
    const std::time_t seconds = time;
    std::tm fields{};
    gmtime_r(&seconds, &fields);
    return fields;
}

// Shifts the time by the offset and reads it as UTC. The date and clock fields are then local, but
// the zone fields of the `tm` still say UTC.
std::tm localFields(Time time) {
    return inZone([&](const Zone& zone) { return utcFields(time + zone.offsetAt(time)); });
}

} // namespace

std::optional<Zone> Zone::named(const std::string& name) {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(name)));
    auto* rules = dynamic_cast<icu::BasicTimeZone*>(zone.get());
    icu::UnicodeString id;
    // ICU answers an unknown name with a placeholder zone rather than null, so its id must be
    // checked as well.
    if (rules == nullptr || rules->getID(id) == UCAL_UNKNOWN_ZONE_ID) return std::nullopt;
    // `rules` is the same object. It is released only after the checks, so that the early return
    // still deletes it.
    zone.release();
    return Zone(std::make_shared<const Rules>(Rules{utf8(id), std::unique_ptr<icu::BasicTimeZone>(rules)}));
}

Zone Zone::machines() {
    const std::unique_ptr<icu::TimeZone> host(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id;
    if (auto zone = named(utf8(host->getID(id)))) return *zone;
    // A TZ of rules rather than a name ("CST-8"): its offset now, which is all such a zone keeps the same.
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t raw = 0, dst = 0;
    host->getOffset(static_cast<double>(std::time(nullptr)) * kMillis, false, raw, dst, status);
    const int minutes = U_SUCCESS(status) ? (raw + dst) / 60000 : 0;
    // The sign is written apart, as division would leave it on both parts: -210 minutes becomes
    // "GMT-03:30", and 480 "GMT+08:00".
    const int magnitude = std::abs(minutes);
    return *named(fmt::format("GMT{}{:02}:{:02}", minutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60));
}

const std::string& Zone::name() const {
    return rules_->name;
}

int Zone::offsetAt(Time time) const {
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t raw = 0, dst = 0;
    rules_->zone->getOffset(static_cast<double>(time) * kMillis, false, raw, dst, status);
    return U_SUCCESS(status) ? (raw + dst) / 1000 : 0;
}

Time Zone::startOfDay(int day) const {
    // Widened before the product: day 24856 times 86400 no longer fits in 32 bits.
    return atLocal(Time{day} * kDay);
}

Time Zone::atLocal(Time local) const {
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t raw = 0, dst = 0;
    // Where a change skips the time, its offset before the change names the moment of the jump; where the time comes
    // twice, the first.
    rules_->zone->getOffsetFromLocal(static_cast<double>(local) * kMillis, UCAL_TZ_LOCAL_FORMER, UCAL_TZ_LOCAL_FORMER,
                                     raw, dst, status);
    // If clocks jump from 00:00 to 01:00, from UTC-3 to UTC-2, midnight takes the -3 and gives
    // 03:00 UTC, the jump itself. That day starts at 01:00 on the clock.
    return local - (U_SUCCESS(status) ? (raw + dst) / 1000 : 0);
}

// Finds the days whose midnight is `time` under any offset in use from `from` to `to`, not just
// the one in force at `time`. For example, 22:00 UTC is no midnight at UTC+1, but begins the next
// day at UTC+2.
std::vector<int> Zone::daysBegunAt(Time time, Time from, Time to) const {
    std::vector<int> days;
    const auto midnightIn = [&](int offset) {
        if (floorMod(time + offset, kDay) != 0) return;
        const auto day = static_cast<int>(floorDiv(time + offset, kDay));
        if (std::ranges::find(days, day) == days.end()) days.push_back(day);
    };
    // The transitions tell only of later offsets, so the one in force at the start is tried first.
    midnightIn(offsetAt(from));
    icu::TimeZoneTransition transition;
    UDate base = static_cast<double>(from) * kMillis;
    // No zone has changed its offset a thousand times in the span of one world.
    for (int change = 0; change < 1000 && rules_->zone->getNextTransition(base, false, transition); ++change) {
        if (transition.getTime() > static_cast<double>(to) * kMillis) break;
        if (const icu::TimeZoneRule* rule = transition.getTo(); rule != nullptr)
            midnightIn((rule->getRawOffset() + rule->getDSTSavings()) / 1000);
        // The search excludes its base, so each round moves on to a later change.
        base = transition.getTime();
    }
    return days;
}

Time Zone::longestDayWithin(Time from, Time to) const {
    Time longest = kDay;
    icu::TimeZoneTransition transition;
    UDate base = static_cast<double>(from) * kMillis;
    for (int change = 0; change < 1000 && rules_->zone->getNextTransition(base, false, transition); ++change) {
        // Looks a day past `to`, because the day that holds `to` may have its change after it.
        if (transition.getTime() > static_cast<double>(to + kDay) * kMillis) break;
        const icu::TimeZoneRule* before = transition.getFrom();
        const icu::TimeZoneRule* after = transition.getTo();
        if (before != nullptr && after != nullptr) {
            // The day of a change is as much longer as the clocks go back.
            const Time back =
                (before->getRawOffset() + before->getDSTSavings() - after->getRawOffset() - after->getDSTSavings()) /
                1000;
            // From UTC+2 to UTC+1, `back` is 3600 and the day has 90000 seconds. When clocks go
            // forward `back` is negative, and the maximum ignores it.
            longest = std::max(longest, kDay + back);
        }
        base = transition.getTime();
    }
    return longest;
}

std::vector<std::string> Zone::placesWhere(const std::function<bool(const Zone&)>& test) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::StringEnumeration> ids(
        icu::TimeZone::createTimeZoneIDEnumeration(UCAL_ZONE_TYPE_CANONICAL_LOCATION, nullptr, nullptr, status));
    const std::unique_ptr<icu::TimeZoneNames> names(icu::TimeZoneNames::createInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) return {};
    const UDate now = static_cast<double>(std::time(nullptr)) * kMillis;
    std::vector<std::string> all, standing;
    while (const icu::UnicodeString* id = ids->snext(status)) {
        const std::optional<Zone> zone = named(utf8(*id));
        if (!zone || !test(*zone)) continue;
        all.push_back(zone->name());
        icu::UnicodeString metazone, reference;
        names->getMetaZoneID(*id, now, metazone);
        if (metazone.isEmpty()) continue;
        names->getReferenceZoneID(metazone, "001", reference);
        // Keeps one place for each group of zones that share a name, the one ICU uses for the
        // world ("001"): America/New_York stands for America/Detroit. If no such place passes the
        // test, all that passed are returned.
        if (reference == *id) standing.push_back(zone->name());
    }
    std::vector<std::string>& found = standing.empty() ? all : standing;
    std::ranges::sort(found);
    return found;
}

// Scopes nest: each restores the zone it found, so they must end in reverse order, on the thread
// that opened them.
ZoneScope::ZoneScope(const Zone& zone) : previous_(current) {
    current = &zone;
}

ZoneScope::~ZoneScope() {
    current = previous_;
}

LocalTime localTime(Time time) {
    const std::tm fields = localFields(time);
    return {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec};
}

std::string formatTime(Time time) {
    // Zero gives the same text in every zone; formatted like the rest, it would read 09:00:00 at
    // UTC+9.
    return time == 0 ? "1970-01-01 00:00:00" : fmt::format("{:%Y-%m-%d %H:%M:%S}", localFields(time));
}

std::string formatDate(Time time) {
    return fmt::format("{:%Y-%m-%d}", localFields(time));
}

std::string formatDayRange(Time first, Time last) {
    const auto day = [](Time time) {
        const LocalTime local = localTime(time);
        return fmt::format("{}/{}", local.month, local.day);
    };
    return fmt::format("{}～{}", day(first), day(last));
}

// At UTC+9, 15:00 UTC on 1970-01-01 is 54000 + 32400 = 86400, the first second of day 1.
int dayOf(Time time) {
    return static_cast<int>(inZone([&](const Zone& zone) { return floorDiv(time + zone.offsetAt(time), kDay); }));
}

Time startOfDay(int day) {
    return inZone([&](const Zone& zone) { return zone.startOfDay(day); });
}

Time longestDayWithin(Time from, Time to) {
    return inZone([&](const Zone& zone) { return zone.longestDayWithin(from, to); });
}

Time midnightOf(Time time) {
    return startOfDay(dayOf(time));
}

Time endOfDay(Time time) {
    // The first moment of the next day, so it is itself outside the day.
    return startOfDay(dayOf(time) + 1);
}

// Keeps the time elapsed since midnight, not the clock reading: from noon to a day whose clocks
// skip an hour in the morning, it gives 13:00, where `wallClockDaysLater` gives 12:00.
Time daysLater(Time time, int days) {
    return time + startOfDay(dayOf(time) + days) - midnightOf(time);
}

Time wallClockDaysLater(Time time, int days) {
    return inZone([&](const Zone& zone) { return zone.atLocal(time + zone.offsetAt(time) + Time{days} * kDay); });
}

std::string offsetText(int seconds) {
    const int minutes = std::abs(seconds) / kMinute;
    return fmt::format("UTC{}{:02}:{:02}", seconds < 0 ? '-' : '+', minutes / 60, minutes % 60);
}

int nearestDay(Time time) {
    // From noon on, half a day more reaches the next date, so a time a little before midnight
    // counts as the day about to begin.
    return dayOf(time + kDay / 2);
}

} // namespace grelo::server

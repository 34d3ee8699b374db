#include "localserver/core/world_time.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <ranges>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "localserver/core/world_clock_record.h"
#include "localserver/core/world_past.h"
#include "localserver/core/world_release.h"

namespace grelo::server {
namespace {

using namespace world_clock;

/// Where the machine's clock read when it was first found behind, and the world's moment then: the line by which a
/// start moves what the machine dated, and which the releases before follow (they read the world's pace from it).
constexpr const char* kSlewMachine = "world_slew_machine";
constexpr const char* kSlewWorld = "world_slew_world";
/// How far past the world's moment a line of a reading not trusted is kept by a point of it.
constexpr Time kLinePointAhead = 100 * 365 * Time{kDay};
/// The line's pace: 1 where the machine's reading was not trusted, else (and on a line an older release kept)
/// `kWorldSlew`.
constexpr const char* kLinePace = "world_line_pace";
/// The lowest reading counted as set back on the line, and the walked moment then: a line without it was kept by a
/// release that counted none, and is counted when first read.
constexpr const char* kLineCounted = "world_line_counted";
constexpr const char* kLineCountedWorld = "world_line_counted_world";
/// How far, in all, the machine's clock has been found set back.
constexpr const char* kSetBack = "world_machine_set_back";
/// The line by which a start moved moments that an older release dated by the machine, and the farthest moment of the
/// world it moved one to: until the machine reads that far, the world keeps to the line, so that each falls due when
/// the machine reads it, whichever way the machine gets there.
constexpr const char* kToldMachine = "world_line_told_machine";
constexpr const char* kToldWorld = "world_line_told_world";
constexpr const char* kToldUntil = "world_line_told_until";
/// The span of readings below `kMachineFrom` that the release before kept, and its last reading below it.
constexpr const char* kReadLow = "world_machine_read_low";
constexpr const char* kReadHigh = "world_machine_read_high";
constexpr const char* kLastBelow = "world_machine_last_below";
/// Kept while a new world has had no reading it trusts: the first from the release's date on and within
/// `kTrustedStep` past it is taken.
constexpr const char* kUnanchored = "world_clock_unanchored";
/// While the world is off the machine's clock: the steady clock's boot and reading, and the world's moment then, from
/// which the world goes on at 1 / `kSteadyPace` of the steady clock's pace (1 while the machine's reading is not
/// trusted, else `kWorldSlew`). Only the boot is kept where an older release's line was taken for what it told.
constexpr const char* kSteadyBoot = "world_steady_boot";
constexpr const char* kSteadyFrom = "world_steady_from";
constexpr const char* kSteadyWorld = "world_steady_world";
constexpr const char* kSteadyPace = "world_steady_pace";
/// While the machine is behind: the most that a reading with its set-backs counted has read, which no later one falls
/// below.
constexpr const char* kCountedHigh = "world_machine_counted_high";
/// A reading far off, and the steady clock then, being watched: it is trusted once it has kept the steady clock's
/// pace for `kTrustSpell`.
constexpr const char* kCandidateMachine = "world_candidate_machine";
constexpr const char* kCandidateSteady = "world_candidate_steady";
constexpr const char* kCandidateBoot = "world_candidate_boot";
/// The spell that the watched reading kept the steady clock's pace for in earlier boots, and its last agreeing reading:
/// a boot's spell counts on where the next boot's first reading does not go back from it.
constexpr const char* kCandidateBefore = "world_candidate_before";
constexpr const char* kCandidateLast = "world_candidate_last";
/// Where the watched reading lay behind a new world's own days: how far, which its line lags a right clock by at least.
constexpr const char* kCandidateLag = "world_candidate_lag";
/// While the world's line is one it has cause to doubt (a new world's first reading in the first minutes of a boot, or
/// a line just set right): the boot, a reading on the line and the steady clock then, and the steady clock's reading
/// until which a step ahead of the line is the calendar set right. A boot ends it, but for a held line run on
/// (`kDoubtLag`): across one nothing tells a step from the time the machine was off.
constexpr const char* kDoubtBoot = "world_doubt_boot";
constexpr const char* kDoubtMachine = "world_doubt_machine";
constexpr const char* kDoubtSteady = "world_doubt_steady";
constexpr const char* kDoubtUntil = "world_doubt_until";
/// Kept where the doubted line is a held clock run on through a shutdown: the least it is behind a right clock (the
/// release's date less the held line's first reading in its boot), and its last reading. Such a line stays doubted
/// for the next boot too: that boot's reading ahead of its last by that much or more may be the clock set right while
/// the machine was off, and is taken for it, since nothing tells it from a shutdown that long, and the boot after
/// follows; one ahead by less is only the time the machine was off, and the line lags as much still, so it is carried
/// into the boot after with its lag, through any number of boots.
constexpr const char* kDoubtLag = "world_doubt_lag";
constexpr const char* kDoubtLast = "world_doubt_last";
/// Where the doubted line is known to be no later than a right clock, the least a right clock read at its reading: a
/// first reading in a young boot may be a restored shutdown time, which is past; a held line run on lags by its lag.
constexpr const char* kDoubtFloor = "world_doubt_floor";
/// The line last set right (or corrected): the reading, the steady clock and the boot then, and the least a right
/// clock read then. A step back from it, to where a right clock may read, is the clock set right overshooting and being
/// corrected, however long after; one below no right clock reads, and is a clock gone wrong. A boot whose first
/// reading does not go back from what the world told takes it on, since the machine's clock ran on while off.
constexpr const char* kSetRightBoot = "world_set_right_boot";
constexpr const char* kSetRightMachine = "world_set_right_machine";
constexpr const char* kSetRightSteady = "world_set_right_steady";
constexpr const char* kSetRightFloor = "world_set_right_floor";
/// The steady clock's last reading in the boot of the line set right: across a boot, the line ran at least that long.
constexpr const char* kSetRightRan = "world_set_right_ran";
/// The last reading while `kMachineFrom` is kept, with the steady clock and its boot then (a release before kept only
/// the last below it, `kLastBelow`).
constexpr const char* kLastRead = "world_machine_last_read";
constexpr const char* kLastReadSteady = "world_machine_last_read_steady";
constexpr const char* kLastReadBoot = "world_machine_last_read_boot";
/// The set-backs counted when this release last read the machine: more since were counted by another release.
constexpr const char* kSetBackSeen = "world_machine_set_back_seen";
/// A span of moments below `kMachineFrom` that the machine may have read: one row a span, named by its first moment.
constexpr std::string_view kReadSpan = "world_machine_read_span ";
/// What this release left of the forms that the releases before read and write, as it left them: the line (none where
/// `kSeenSlewMachine` is missing), the span of readings that 2598b653 reads (`kReadLow`, `kReadHigh`, the hull of
/// the spans), and the latest row of `world_starts`. Another release that ran since changed them.
constexpr const char* kSeen = "world_seen";
constexpr const char* kSeenSlewMachine = "world_seen_slew_machine";
constexpr const char* kSeenSlewWorld = "world_seen_slew_world";
constexpr const char* kSeenReadLow = "world_seen_read_low";
constexpr const char* kSeenReadHigh = "world_seen_read_high";
constexpr const char* kSeenStart = "world_seen_start";
/// While the world is off the machine: the moment this release last gave, which the walk keeps as the walked one.
constexpr const char* kSeenWorld = "world_seen_world";
/// The farthest moved moment this release left its line kept to (`kToldUntil`).
constexpr const char* kSeenToldUntil = "world_seen_told_until";
/// This release's line, where the releases before are left another: they follow any line at half the machine's pace,
/// and one from where the machine was found behind takes a right clock for half a set-back ahead.
constexpr const char* kOwnLineMachine = "world_line_own_machine";
/// The reading from which another release's line ran, found before a module kept `kMachineFrom`: 1f2f04ee and
/// 0de2878f keep nothing else of what they read, and a receipt may be dated by any reading since.
constexpr const char* kLineFound = "world_line_found_machine";

using Field = std::optional<Time> ClockRecord::*;

/// Each setting of the record by its name.
const std::vector<std::pair<const char*, Field>>& namedFields() {
    static const std::vector<std::pair<const char*, Field>> kNamed = {
        {kWorldClock, &ClockRecord::clock},
        {kWorldAnchoring, &ClockRecord::anchoring},
        {kWorldAnchoringOwn, &ClockRecord::anchoringOwn},
        {kSlewMachine, &ClockRecord::fromMachine},
        {kSlewWorld, &ClockRecord::fromWorld},
        {kLinePace, &ClockRecord::pace},
        {kLineCounted, &ClockRecord::counted},
        {kLineCountedWorld, &ClockRecord::countedWorld},
        {kSetBack, &ClockRecord::setBack},
        {kMachineFrom, &ClockRecord::machineFrom},
        {kReadLow, &ClockRecord::readLow},
        {kReadHigh, &ClockRecord::readHigh},
        {kLastBelow, &ClockRecord::lastBelow},
        {kLastRead, &ClockRecord::lastRead},
        {kLastReadSteady, &ClockRecord::lastReadSteady},
        {kLastReadBoot, &ClockRecord::lastReadBoot},
        {kToldMachine, &ClockRecord::toldMachine},
        {kToldWorld, &ClockRecord::toldWorld},
        {kToldUntil, &ClockRecord::toldUntil},
        {kSteadyBoot, &ClockRecord::steadyBoot},
        {kSteadyFrom, &ClockRecord::steadyFrom},
        {kSteadyWorld, &ClockRecord::steadyWorld},
        {kSteadyPace, &ClockRecord::steadyPace},
        {kCountedHigh, &ClockRecord::countedHigh},
        {kCandidateMachine, &ClockRecord::candidateMachine},
        {kCandidateSteady, &ClockRecord::candidateSteady},
        {kCandidateBoot, &ClockRecord::candidateBoot},
        {kCandidateBefore, &ClockRecord::candidateBefore},
        {kCandidateLast, &ClockRecord::candidateLast},
        {kCandidateLag, &ClockRecord::candidateLag},
        {kSetBackSeen, &ClockRecord::setBackSeen},
        {kDoubtBoot, &ClockRecord::doubtBoot},
        {kDoubtMachine, &ClockRecord::doubtMachine},
        {kDoubtSteady, &ClockRecord::doubtSteady},
        {kDoubtUntil, &ClockRecord::doubtUntil},
        {kDoubtLag, &ClockRecord::doubtLag},
        {kDoubtLast, &ClockRecord::doubtLast},
        {kDoubtFloor, &ClockRecord::doubtFloor},
        {kSetRightBoot, &ClockRecord::setRightBoot},
        {kSetRightMachine, &ClockRecord::setRightMachine},
        {kSetRightSteady, &ClockRecord::setRightSteady},
        {kSetRightFloor, &ClockRecord::setRightFloor},
        {kSetRightRan, &ClockRecord::setRightRan},
        {kSeen, &ClockRecord::seen},
        {kSeenSlewMachine, &ClockRecord::seenSlewMachine},
        {kSeenSlewWorld, &ClockRecord::seenSlewWorld},
        {kSeenReadLow, &ClockRecord::seenReadLow},
        {kSeenReadHigh, &ClockRecord::seenReadHigh},
        {kSeenStart, &ClockRecord::seenStart},
        {kSeenWorld, &ClockRecord::seenWorld},
        {kSeenToldUntil, &ClockRecord::seenToldUntil},
        {kLineFound, &ClockRecord::lineFound},
        {kOwnLineMachine, &ClockRecord::ownLineMachine},
    };
    return kNamed;
}

std::string spanName(Time low) {
    return std::string(kReadSpan) + std::to_string(low);
}

/// The bounds of the spans' names, between which `name > ? AND name < ?` finds them all.
std::pair<std::string, std::string> spanNames() {
    const std::string first(kReadSpan);
    return {first, first.substr(0, first.size() - 1) + "!"};
}

/// A list of names, as `json_each` reads it.
template <std::size_t N>
std::string listOf(const char* const (&names)[N]) {
    Json list = Json::array();
    for (const char* name : names) list.push_back(name);
    return list.dump();
}

ClockRecord readClock(Database& db) {
    ClockRecord record{.released = releasedOn(db)};
    // The names are this file's own, never input.
    static const std::string kQuery = [] {
        std::string query = fmt::format("SELECT name, value FROM settings WHERE name IN ('{}'", kUnanchored);
        for (const auto& [name, field] : namedFields()) query += fmt::format(", '{}'", name);
        return query + ")";
    }();
    for (const Json& row : db.rows(kQuery.c_str())) {
        const std::string name = row.at("name");
        if (name == kUnanchored) {
            record.unanchored = true;
            continue;
        }
        for (const auto& [named, field] : namedFields())
            if (name == named) record.*field = row.at("value").get<Time>();
    }
    if (record.unanchored && db.number("SELECT COUNT(*) FROM sqlite_master WHERE name = 'users'") != 0) {
        const Json login = db.row("SELECT MAX(last_login) AS at FROM users");
        if (login.at("at").is_number()) record.lastLogin = login.at("at").get<Time>();
    }
    const auto [first, last] = spanNames();
    for (const Json& row : db.rows("SELECT name, value FROM settings WHERE name > ? AND name < ?", {first, last}))
        record.spans[std::stoll(row.at("name").get<std::string>().substr(first.size()))] = row.at("value").get<Time>();
    const bool starts = db.number("SELECT COUNT(*) FROM sqlite_master WHERE name = 'world_starts'") != 0;
    // A table of a release before e99c6090 that no start of a later release has given the column yet.
    const bool seedsBefore =
        starts && db.number("SELECT COUNT(*) FROM pragma_table_info('world_starts') WHERE name = 'seeds_before'") != 0;
    const Json moving =
        db.number("SELECT COUNT(*) FROM sqlite_master WHERE name = 'seeds'") == 0
            ? Json()
            : db.row(
                    "SELECT MIN(rowid) AS id FROM seeds WHERE name IN (SELECT value FROM json_each(?)) AND "
                    "EXISTS (SELECT 1 FROM seeds AS dated WHERE dated.name IN ('ranking_published_days', "
                    "'ranking_published_twice') AND dated.rowid < seeds.rowid)",
                    {listOf(kMovingSteps)})
                  .at("id");
    if (!moving.is_null()) {
        // The first start of a release that tells how far it moved: it ran the steps itself where none had yet.
        const Json teller =
            starts ? db.row(fmt::format("SELECT machine, world, {} AS before FROM world_starts WHERE release NOT IN "
                                        "(SELECT value FROM json_each(?)) ORDER BY id LIMIT 1",
                                        seedsBefore ? "seeds_before" : "NULL")
                                .c_str(),
                            {listOf(kUntoldMovers)})
                   : Json();
        record.movedUntold =
            teller.is_null() ||
            (teller.at("before").is_number() && moving.get<std::int64_t>() <= teller.at("before").get<std::int64_t>());
        if (!teller.is_null())
            record.tellerMachine = teller.at("machine").get<Time>(),
            record.tellerWorld = teller.at("world").get<Time>();
        // Every release that records its starts has the steps, so a mover ran them at the first recorded start where
        // they are recorded after what that start found: after its `seeds_before`, or, for a release that kept none,
        // after the steps that came with the starts, which it ran first. Recorded before, 0de2878f recorded them, and
        // nothing tells where its world stood then.
        const Json first =
            starts ? db.row(fmt::format("SELECT release, machine, world, {} AS before FROM world_starts ORDER BY id "
                                        "LIMIT 1",
                                        seedsBefore ? "seeds_before" : "NULL")
                                .c_str())
                   : Json();
        if (record.movedUntold && !first.is_null() &&
            std::ranges::find(kUntoldMovers, first.at("release").get<std::string>()) != std::end(kUntoldMovers)) {
            const Json came =
                first.at("before").is_number()
                    ? Json(first.at("before"))
                    : db.row("SELECT MIN(rowid) AS id FROM seeds WHERE name IN (SELECT value FROM json_each(?))",
                             {listOf(kCameWithTheStarts)})
                          .at("id");
            if (!came.is_null() && moving.get<std::int64_t>() > came.get<std::int64_t>())
                record.moverMachine = first.at("machine").get<Time>(),
                record.moverWorld = first.at("world").get<Time>();
        }
    }
    if (starts) {
        record.latestStart = db.number("SELECT IFNULL(MAX(id), 0) FROM world_starts");
        const Json since =
            record.seen && record.seenStart
                ? db.row(
                      "SELECT MIN(IIF(machine >= ?, machine, NULL)) AS machine, MIN(world) AS world FROM world_starts "
                      "WHERE id > ? AND release != ?",
                      {kEarliestTrusted, *record.seenStart, std::string(kWorldRelease)})
                : db.row(fmt::format("SELECT MIN(IIF(machine >= ?, machine, NULL)) AS machine, MIN(world) AS world "
                                     "FROM world_starts WHERE id > IFNULL((SELECT MAX(id) FROM world_starts WHERE {} "
                                     "IS NOT NULL), 0)",
                                     seedsBefore ? "seeds_before" : "NULL")
                             .c_str(),
                         {kEarliestTrusted});
        // A start on a dead battery's clock read nothing that a receipt is dated by.
        if (!since.at("machine").is_null()) record.startsMachine = since.at("machine").get<Time>();
        if (!since.at("world").is_null()) record.startsWorld = since.at("world").get<Time>();
    }
    return record;
}

/// Writes what a step changed of the record, each setting once.
void writeClock(Database& db, const ClockRecord& was, const ClockRecord& is) {
    if (was == is) return;
    for (const auto& [name, field] : namedFields()) {
        if (was.*field == is.*field) continue;
        if (is.*field)
            db.run("REPLACE INTO settings VALUES (?, ?)", {name, *(is.*field)});
        else
            db.run("DELETE FROM settings WHERE name = ?", {name});
    }
    if (was.unanchored != is.unanchored) {
        if (is.unanchored)
            db.run("REPLACE INTO settings VALUES (?, 1)", {kUnanchored});
        else
            db.run("DELETE FROM settings WHERE name = ?", {kUnanchored});
    }
    for (const auto& [low, high] : was.spans)
        if (!is.spans.contains(low)) db.run("DELETE FROM settings WHERE name = ?", {spanName(low)});
    for (const auto& [low, high] : is.spans) {
        const auto before = was.spans.find(low);
        if (before == was.spans.end() || before->second != high)
            db.run("REPLACE INTO settings VALUES (?, ?)", {spanName(low), high});
    }
}

/// The walked moment; for a new world, its first trusted reading, or the release's date. No right clock reads before
/// that date, so what the world dates on its own days lies no further from where it truly fell than the time since
/// the release: an older release that takes a right clock for the world's walks that, not years.
Time walkedOf(const ClockRecord& record, Time machine) {
    if (record.clock) return *record.clock;
    return firstTrusted(machine, kEarliestTrusted, record.released) ? machine : record.released;
}

/// The pace of the line kept: 1 where its reading was one that no release should take for its clock (every release
/// before 2598b653 kept such a line at `kWorldSlew`, and one after marks it), else as kept.
Time linePace(const ClockRecord& record) {
    if (!trustedReading(*record.fromWorld, *record.fromMachine)) return 1;
    return record.pace.value_or(kWorldSlew);
}

bool onSlewLine(const ClockRecord& record) {
    return record.fromMachine && record.fromWorld && linePace(record) == kWorldSlew;
}

void forgetSteady(ClockRecord& record) {
    record.steadyBoot.reset(), record.steadyFrom.reset(), record.steadyWorld.reset(), record.steadyPace.reset();
}

void dropLine(ClockRecord& record) {
    record.fromMachine.reset(), record.fromWorld.reset(), record.pace.reset(), record.counted.reset();
    record.countedWorld.reset(), record.countedHigh.reset();
    forgetSteady(record);
}

void dropTold(ClockRecord& record) {
    record.toldMachine.reset(), record.toldWorld.reset(), record.toldUntil.reset();
}

/// Counts the machine set back `by` more, found at `machine` with the world at `walked`.
void countSetBack(ClockRecord& record, Time machine, Time walked, Time by) {
    record.setBack = record.setBack.value_or(0) + by;
    record.setBackSeen = record.setBackSeen.value_or(0) + by;
    record.counted = machine, record.countedWorld = walked;
}

/// Where the world is by the steady clock since it was last found off the machine, if it was in this boot: at least
/// the walked moment.
Time bySteadyClock(const ClockRecord& record, Time walked, SteadyReading steady) {
    if (!record.steadyFrom || !record.steadyWorld || record.steadyBoot != steady.boot ||
        steady.seconds < *record.steadyFrom)
        return walked;
    return std::max(walked, *record.steadyWorld + (steady.seconds - *record.steadyFrom) /
                                                      std::max<Time>(1, record.steadyPace.value_or(kWorldSlew)));
}

/// Goes on from `world` at 1 / `pace` of the steady clock's pace, unless it already does.
void keepPace(ClockRecord& record, SteadyReading steady, Time world, Time pace) {
    if (record.steadyFrom && record.steadyWorld && record.steadyBoot == steady.boot &&
        *record.steadyFrom <= steady.seconds && record.steadyPace.value_or(kWorldSlew) == pace)
        return;
    record.steadyBoot = steady.boot, record.steadyFrom = steady.seconds, record.steadyWorld = world;
    record.steadyPace = pace;
}

/// Counts how far a trusted reading behind the world is set back, so that a reading with the count added never goes
/// back: below the most that one has read since the machine was found behind, and at first below the walked moment.
/// `setBack`: what is counted so far, as the line's count goes.
void countBehind(ClockRecord& record, Time walked, Time machine, Time world, Time setBack) {
    std::optional<Time> high = record.countedHigh;
    if (!onSlewLine(record)) {
        // Found behind (first, or after a clock it did not trust): the line by which moments the machine dated are
        // moved, and which the releases before follow.
        record.fromMachine = machine, record.fromWorld = world, record.pace = kWorldSlew;
        high = std::max(high.value_or(walked + setBack), walked + setBack);
    } else if (!high) {
        // A line kept before the count's high was: the farthest the machine read on it at the world's pace then.
        const Time reach = *record.fromMachine + (walked - *record.fromWorld) * kWorldSlew;
        const bool sameDip = record.counted && record.countedWorld == walked;
        high = (sameDip ? std::min(*record.counted, reach) : reach) + setBack;
    }
    const std::optional<Time> countedHigh = record.countedHigh;
    if (machine + setBack < *high) {
        countSetBack(record, machine, world, *high - machine - setBack);
        setBack = *high - machine;
    }
    if (machine + setBack > countedHigh.value_or(0) || !countedHigh)
        record.countedHigh = std::max(*high, machine + setBack);
}

/// Widens the moments below `kMachineFrom` that the machine may have read by [`low`, `high`].
void addSpan(ClockRecord& record, Time low, Time high) {
    high = std::min(high, *record.machineFrom);
    if (low > high) return;
    for (auto span = record.spans.begin(); span != record.spans.end();) {
        const auto [spanLow, spanHigh] = *span;
        if (spanLow > high + 1 || spanHigh < low - 1) {
            ++span;
            continue;
        }
        if (spanLow <= low && high <= spanHigh) return;
        low = std::min(low, spanLow), high = std::max(high, spanHigh);
        span = record.spans.erase(span);
    }
    record.spans[low] = high;
}

/// Widens the span of what the machine has read below `kMachineFrom` by `machine`, and by what it ran through since
/// the reading before: as long as the steady clock tells, from the one and up to the other, since a step of the
/// calendar between them may have come at any moment. Across a boot, nothing tells a jump ahead from a quiet spell.
void followReading(ClockRecord& record, Time machine, SteadyReading steady) {
    if (!record.machineFrom) return;
    const std::optional<Time> last = record.lastRead ? record.lastRead : record.lastBelow;
    if (last && record.lastReadBoot == steady.boot && record.lastReadSteady &&
        *record.lastReadSteady <= steady.seconds) {
        const Time ran = steady.seconds - *record.lastReadSteady;
        addSpan(record, *last, *last + ran);
        addSpan(record, machine - ran, machine);
    } else {
        addSpan(record, last && *last <= machine ? *last : machine, machine);
    }
    record.lastRead = machine, record.lastReadSteady = steady.seconds, record.lastReadBoot = steady.boot;
    record.lastBelow.reset();
}

/// What another release read of the machine below `kMachineFrom` since this one last did, as far as it kept it: the
/// set-backs it counted since, its line, and the readings of its starts, whether or not it counted any. It kept too
/// little to tell a step from a spell, so the machine is taken to have read every moment from the lowest of them to
/// the world's moment. `lineMoved`: the line is not as this release left it.
void followAnotherRelease(ClockRecord& record, Time walked, bool lineMoved, bool started) {
    const Time setBack = record.setBack.value_or(0);
    const std::optional<Time> seenBefore = record.setBackSeen;
    const bool counted = !(seenBefore == setBack || (!seenBefore && !record.setBack));
    if (counted) record.setBackSeen = setBack;
    if (!counted && !lineMoved && !started) return;
    if (!record.machineFrom) return;
    // Each set-back counted goes below the world's moment of the reading before it by no more than the count.
    const Time more = setBack - seenBefore.value_or(0);
    // Each reading below 2024 (a dead battery's, which may come between) is left out: no receipt is dated by it, and
    // it hides none of the others.
    std::optional<Time> low;
    const auto lower = [&low](Time at) {
        if (at >= kEarliestTrusted) low = std::min(low.value_or(at), at);
    };
    if (seenBefore) lower(walked - more);
    // Its starts since: where the machine read, and the world was, as each began. A later release records what its
    // start found as this one does, so a start of 2598b653 hides none of the starts before it.
    if (record.startsMachine) lower(*record.startsMachine);
    if (record.startsWorld) lower(*record.startsWorld - more);
    // Its line, where this release keeps none of its own, or not the one it left.
    if (record.fromMachine && (lineMoved || !record.steadyFrom)) lower(*record.fromMachine);
    if (low) addSpan(record, *low, walked);
}

/// The world's moment on `line` when the machine reads `machine`: never behind the machine, rounded down.
Time onTheLine(const MachineLine& line, Time machine) {
    if (machine <= line.fromMachine) return machine;
    return std::max(machine, line.fromWorld + (machine - line.fromMachine) / kWorldSlew);
}

/// Where a line from the machine's `fromMachine` and the world's `fromWorld` meets the machine.
Time meetingOf(Time fromMachine, Time fromWorld) {
    return 2 * fromWorld - fromMachine;
}

/// Whether the line from the machine's `fromMachine` and the world's `fromWorld` is one that a mover that kept no bound
/// moved what the machine dated onto: the world's starts record the mover's start that ran the steps, the world was
/// ahead then, and the line was kept before it. Any other line told nothing past the moment walked: this release's
/// own, one that an older release began at its own start (a mover's among them, which may have found the machine
/// behind, not the world ahead), and one begun behind since.
bool movedOntoBy(const ClockRecord& record, Time fromMachine, Time fromWorld) {
    return record.movedUntold && record.moverMachine && *record.moverMachine < *record.moverWorld &&
           fromMachine < *record.moverMachine && fromWorld <= *record.moverWorld;
}

/// What another release that ran since this one last did left of the record: where it moved the line, what this
/// release keeps with the line (its count, its steady clock) is stale, and the world goes on from the moment that
/// release walked to; what it read of the machine opens what the machine may have read. Returns the walked moment.
Time followWhatAnotherReleaseLeft(ClockRecord& record, Time walked) {
    if (!record.seen) {
        // Left by a build before this record was kept: the span that 2598b653 widened is a span.
        if (record.machineFrom && record.readLow && record.readHigh) addSpan(record, *record.readLow, *record.readHigh);
    }
    // Without the record, a steady clock kept with no line: this release drops the two together.
    const bool lineMoved =
        record.seen ? record.fromMachine != record.seenSlewMachine || record.fromWorld != record.seenSlewWorld
                    : record.steadyFrom && !record.fromMachine;
    // Walked on by a release that took the machine's reading for the world's, as a release before 2598b653 does
    // whatever a new world's record says: the world has told that moment, and its own days are over. A release that
    // keeps no walked moment (before 135ef0ca) tells it only by the logins it dated.
    if (record.unanchored && record.seenWorld &&
        std::max(walked, record.lastLogin.value_or(walked)) > *record.seenWorld) {
        record.unanchored = false;
        record.candidateMachine.reset(), record.candidateSteady.reset(), record.candidateBoot.reset();
        record.candidateBefore.reset(), record.candidateLast.reset(), record.candidateLag.reset();
    }
    // Never behind what this release gave last, which a command that did not walk leaves past the walked moment.
    if (record.seenWorld) walked = std::max(walked, *record.seenWorld);
    // Walked on by another release since: the world goes on from where it walked it.
    if (!lineMoved && record.steadyFrom && record.seenWorld && walked > *record.seenWorld) forgetSteady(record);
    // A line is kept to as told only where it is the line of a mover that kept no bound: what its start moved onto it
    // is due when the machine reads it. A bound that this release or a release from 2598b653 on wrote of a line begun
    // at its own start is dropped: from the walked moment the world meets the machine, and what was moved onto that
    // line falls due late, never early.
    if (record.toldUntil &&
        (!record.toldMachine || !record.toldWorld || !movedOntoBy(record, *record.toldMachine, *record.toldWorld)))
        dropTold(record);
    if (lineMoved) {
        record.pace.reset(), record.counted.reset(), record.countedWorld.reset(), record.countedHigh.reset();
        forgetSteady(record);
    }
    bool started = false;
    if (record.machineFrom) {
        // 2598b653 widens the one span it reads by what it reads below `kMachineFrom`.
        if (record.seen && record.readLow && record.readHigh &&
            (record.readLow != record.seenReadLow || record.readHigh != record.seenReadHigh)) {
            if (!record.seenReadLow || !record.seenReadHigh) {
                addSpan(record, *record.readLow, *record.readHigh);
            } else {
                if (*record.readLow < *record.seenReadLow) addSpan(record, *record.readLow, *record.seenReadLow);
                if (*record.readHigh > *record.seenReadHigh) addSpan(record, *record.seenReadHigh, *record.readHigh);
            }
        }
        started = record.seen && record.latestStart != record.seenStart;
    }
    followAnotherRelease(record, walked, lineMoved, started);
    return walked;
}

/// This release's own line, where it left the releases before another and none has moved that since.
void takeOwnLine(ClockRecord& record) {
    if (!record.ownLineMachine) return;
    if (record.seen && record.fromMachine && record.fromMachine == record.seenSlewMachine &&
        record.fromWorld == record.seenSlewWorld)
        record.fromMachine = record.seenSlewMachine = record.ownLineMachine;
    record.ownLineMachine.reset();
}

/// A line from a reading behind the world, as the releases before read it: from where it began in the world, which
/// they follow at half pace as it is and leave once the machine reads past the world's moment. On the line itself, a
/// release before 2598b653 set right stood half the set-back ahead of the machine, and lapsed what fell due in it.
void leaveLineForm(ClockRecord& record) {
    if (!onSlewLine(record) || *record.fromWorld <= *record.fromMachine) return;
    record.ownLineMachine = record.fromMachine;
    record.fromMachine = record.fromWorld;
}

/// What this release leaves of the forms that the releases before read, once, from the record as the step left it.
void leaveForms(ClockRecord& record, Time now) {
    leaveLineForm(record);
    if (record.toldUntil != record.seenToldUntil) record.seenToldUntil = record.toldUntil;
    if (!record.steadyFrom) record.seenWorld.reset();
    if (record.steadyFrom) record.seenWorld = now;
    if (record.machineFrom) {
        // The hull of the spans, in the one span that 2598b653 reads: it pays what it would pay had it read the
        // clock itself.
        if (!record.spans.empty()) {
            record.readLow = record.spans.begin()->first;
            record.readHigh = std::ranges::max(record.spans | std::views::values);
        }
        if (record.latestStart && record.latestStart != record.seenStart) record.seenStart = record.latestStart;
    }
    if (record.seen && record.fromMachine == record.seenSlewMachine && record.fromWorld == record.seenSlewWorld &&
        record.readLow == record.seenReadLow && record.readHigh == record.seenReadHigh)
        return;
    record.seen = 1;
    const bool line = record.fromMachine && record.fromWorld, span = record.readLow && record.readHigh;
    record.seenSlewMachine = line ? record.fromMachine : std::nullopt;
    record.seenSlewWorld = line ? record.fromWorld : std::nullopt;
    record.seenReadLow = span ? record.readLow : std::nullopt;
    record.seenReadHigh = span ? record.readHigh : std::nullopt;
}

std::pair<ClockRecord, Time> stepReading(ClockRecord record, Time machine, SteadyReading steady);

/// The world's moment for the readings, and the record as it leaves it: a function of the three alone. It notes how
/// long the line set right has run in its boot.
std::pair<ClockRecord, Time> step(const ClockRecord& was, Time machine, SteadyReading steady) {
    auto stepped = stepReading(was, machine, steady);
    ClockRecord& record = stepped.first;
    if (record.setRightBoot == steady.boot)
        record.setRightRan = std::max(record.setRightRan.value_or(steady.seconds), steady.seconds);
    return stepped;
}

std::pair<ClockRecord, Time> stepReading(ClockRecord record, Time machine, SteadyReading steady) {
    takeOwnLine(record);
    const bool fresh = !record.clock;
    // Another release's line, before anything follows what the machine read: the step may drop it.
    if (!record.machineFrom && record.fromMachine && *record.fromMachine >= kEarliestTrusted &&
        (!record.seen || record.fromMachine != record.seenSlewMachine))
        record.lineFound = std::min(record.lineFound.value_or(*record.fromMachine), *record.fromMachine);
    const Time walked = followWhatAnotherReleaseLeft(record, walkedOf(record, machine));
    // Whether trusted or not: a receipt may be dated by it.
    followReading(record, machine, steady);
    Time counted = record.setBack.value_or(0);
    // A line that a release before kept uncounted is counted as this release counts its own. What that release told
    // is the moment it walked to and the rows it dated, never its line extended: it dated by the world's moment.
    if (onSlewLine(record) && !record.counted && !record.setBack && *record.fromWorld > *record.fromMachine) {
        countSetBack(record, *record.fromMachine, *record.fromWorld, *record.fromWorld - *record.fromMachine);
        record.countedHigh = *record.fromWorld;
        // The line's count begins here, below the world's moment then.
        counted = 0;
    }
    if (onSlewLine(record) && !record.toldUntil && !record.tellerMachine &&
        movedOntoBy(record, *record.fromMachine, *record.fromWorld) && machine < walked &&
        walked < meetingOf(*record.fromMachine, *record.fromWorld)) {
        // The line of a mover that kept no bound, found ahead still before any release that tells ran: what its start
        // moved onto it, up to where it meets the machine, is due when the machine reads it.
        record.toldMachine = record.fromMachine, record.toldWorld = record.fromWorld;
        record.toldUntil = meetingOf(*record.fromMachine, *record.fromWorld);
    }
    // The calendar is believed by its line: one the world did not trust stays so, however far it runs.
    const bool runOn = runOnFromAHeldLine(record, machine, steady);
    // A new world's own days began at the release's date and went on no faster than time passed, so they are never
    // ahead of a right clock: a reading behind them is a clock gone wrong, as one before that date is.
    const Time ownDays = fresh || record.unanchored ? bySteadyClock(record, walked, steady) : walked;
    const std::optional<Time> behind =
        (fresh || record.unanchored) && machine < ownDays ? std::optional<Time>(ownDays - machine) : std::nullopt;
    const bool held = behind || onAHeldLine(record, machine, steady);
    // A held clock lags a right one by at least what it read short of the world's own days.
    const std::optional<Time> lag = runOn ? heldLag(record) : std::nullopt;
    const bool stillHeld = runOn && machine - *record.candidateLast < *lag;
    bool trust = !held && trusted(record, walked, machine);
    // Watched whatever it reads, so that a reading between that disagrees starts the spell again.
    if (!trust) trust = ranSteadily(record, machine, steady, behind) && !held && machine >= earliestTrusted(record);
    if (trust) {
        record.candidateMachine.reset(), record.candidateSteady.reset(), record.candidateBoot.reset();
        record.candidateBefore.reset(), record.candidateLast.reset(), record.candidateLag.reset();
    }
    if (!trust) {
        // Not a step yet (a dead battery's 1970, a year decades ahead, until it has run steadily): the world goes on
        // from where it was at the steady clock's pace, and counts no set-back.
        if (fresh) record.unanchored = true;
        const Time now = bySteadyClock(record, walked, steady);
        keepPace(record, steady, now, 1);
        if (!record.fromMachine || !record.fromWorld || linePace(record) != 1) {
            // Kept by a point of it that no right clock reaches: a release before 2598b653 takes every line for one
            // at half the machine's pace, and would follow one from a dead battery's reading decades ahead.
            const Time past = std::max<Time>(0, now + kLinePointAhead - machine);
            record.fromMachine = machine + past, record.fromWorld = now + past, record.pace = 1;
            record.counted.reset(), record.countedWorld.reset(), record.countedHigh.reset();
        }
        return {record, now};
    }
    const bool first = fresh || record.unanchored;
    bool setRight = false;
    // Where the world stood on its own clock at the reading: it went at the steady clock's pace while it trusted no
    // reading, and on a doubted line as the line ran.
    Time own = walked;
    if (record.unanchored) {
        record.unanchored = false;
        // Nothing it told was true: what it dated is moved onto the reading rather than walked to it.
        setRight = machine > walked;
        own = std::min(machine, bySteadyClock(record, walked, steady));
    } else {
        // A step ahead of a line the world had cause to doubt is the calendar set right again, as a dead battery's is.
        setRight = machine > walked && stepsAheadOfADoubt(record, machine, steady);
        // It followed the doubted line, which the steady clock carries on to the reading; across a boot nothing
        // tells the time passed, and the spell is taken as nearer the reading.
        if (setRight && !carriedIntoAnotherBoot(record, steady))
            own = std::clamp(*record.doubtMachine + steady.seconds - *record.doubtSteady, walked, machine);
    }
    // Back from the line set right, to where a right clock may read: the step before overshot. The world
    // stands where the boot clock tells, and what it dated on the overshoot is moved back onto the reading
    // (`Registry::anchor`, as far as no period's turn it walked past), whether or not the reading is short of the
    // walked moment. Below where any right clock reads, the step is a clock gone wrong, and followed as one set back:
    // what the world told stands.
    // The line set right in a boot before: the machine's clock runs on while it is off, so a reading that does not go
    // back from what the world told is on that line still, and an overshoot stands as it did; one behind it, where a
    // right clock may read, is the overshoot corrected while the machine was off. Nothing tells the shutdown's
    // length, so a right clock reads at least what it read when the world last told a moment on the line.
    std::optional<Time> acrossABoot;
    // Taken on before its trust spell was over: as unsure as a line just set right.
    bool takenOnYoung = false;
    if (!setRight && record.setRightBoot && record.setRightMachine && *record.setRightBoot != steady.boot &&
        trustedReading(walked, machine)) {
        const Time floorThen =
            record.setRightFloor.value_or(record.released) + std::max<Time>(0, walked - *record.setRightMachine);
        if (machine >= walked) {
            takenOnYoung = walked - *record.setRightMachine < kTrustSpell;
            setRightAt(record, machine, steady, floorThen);
        } else if (machine >= floorThen) {
            acrossABoot = floorThen;
        }
    }
    const bool overshot = !setRight && trustedReading(walked, machine) &&
                          (acrossABoot || stepsBackFromASetRight(record, machine, steady));
    // Where the overshoot's line is now: across a boot, at least as far as it ran to the last reading of its boot and
    // this boot has been up; the rest of that boot and the shutdown are not known, so what it dated lands late.
    const Time overshootAt =
        !overshot     ? walked
        : acrossABoot ? std::max(walked, *record.setRightMachine +
                                             std::max<Time>(0, record.setRightRan.value_or(*record.setRightSteady) -
                                                                   *record.setRightSteady) +
                                             steady.seconds)
                      : *record.setRightMachine + steady.seconds - *record.setRightSteady;
    if (overshot) own = std::max(walked, overshootAt);
    // The least a right clock reads now, which a line set right again keeps.
    Time floor = std::max(floorOf(record, steady), acrossABoot.value_or(0));
    if (record.setRightBoot == steady.boot && record.setRightSteady && steady.seconds >= *record.setRightSteady)
        floor = std::max(floor, record.setRightFloor.value_or(0) + steady.seconds - *record.setRightSteady);
    if (setRight || overshot) {
        record.anchoring = walked;
        record.anchoringOwn = own;
    }
    // A first reading in the first minutes of a boot may be a restored shutdown time that a time daemon has yet to set
    // right, and a clock just set right by hand may be set in steps: the line stays doubted for the trust spell. One
    // that may be a held line run on through a shutdown stays so for its boot and each next one that moves it on by
    // less than it lags. Moved at such a boot, it may as well be the held line after a shutdown longer than its lag:
    // the lag carries on into every next boot, and a step ahead in any of them is the clock set right, until one is
    // taken within a boot. Such a line is no later than a right clock, so its days are believed and its periods close
    // (late, never early) once the trust spell is over.
    const bool carried = carriedIntoAnotherBoot(record, steady);
    if (overshot) {
        doubt(record, machine, steady, kTrustSpell);
        // The machine went back from the line: a reading with the count added still never does.
        countSetBack(record, machine, machine, overshootAt - machine);
        setRightAt(record, machine, steady, floor);
        dropLine(record);
        return {record, machine};
    }
    if (setRight) {
        setRightAt(record, machine, steady, floor);
    } else if (record.setRightBoot &&
               (record.setRightBoot != steady.boot || offTheSetRight(record, machine, steady).value_or(0) > 0)) {
        // Another boot, or a step ahead followed: what it told from then on was believed.
        const std::optional<Time> off = offTheSetRight(record, machine, steady);
        if (!off || !agrees(*off, steady.seconds - *record.setRightSteady)) dropSetRight(record);
    }
    if (setRight || (first && steady.seconds < kTrustSpell)) {
        // A first reading in a young boot is a restored shutdown time, or right: no right clock reads behind it.
        // So is the held line run on into another boot by less than setting it right would move it on: it lags as
        // much still.
        doubt(record, machine, steady, stillHeld ? std::nullopt : std::optional<Time>(kTrustSpell),
              carried ? record.doubtLag : lag,
              stillHeld  ? std::optional<Time>(machine + *lag)
              : setRight ? std::nullopt
                         : std::optional<Time>(machine));
    } else if (carried && machine >= *record.doubtLast) {
        // The held line run on through another shutdown, short of what setting it right would move it on by: it lags
        // as much still, through any number of boots, and a right clock reads at least that far ahead of it.
        doubt(record, machine, steady, std::nullopt, record.doubtLag, machine + *record.doubtLag);
    } else if (takenOnYoung) {
        // An overshoot run on through the shutdown may be corrected in this boot: no period closes or opens on it
        // for the trust spell, as on a line just set right.
        doubt(record, machine, steady, kTrustSpell);
    } else if (record.doubtUntil &&
               (record.doubtBoot != steady.boot || (steady.seconds >= *record.doubtUntil && !record.doubtLag) ||
                steady.seconds < record.doubtSteady.value_or(0))) {
        dropDoubt(record);
    } else if (record.doubtLast) {
        record.doubtLast = std::max(*record.doubtLast, machine);
    }
    Time base = walked;
    if (record.toldUntil) {
        const MachineLine told{*record.toldMachine, *record.toldWorld};
        if (machine >= *record.toldUntil || walked >= *record.toldUntil) {
            // The machine has read all that was moved: the world is at least where the line has it.
            if (machine >= *record.toldUntil) base = std::max(walked, onTheLine(told, machine));
            dropTold(record);
        } else {
            // Short of the farthest moved moment the world keeps to the line that moved them, at the farthest the
            // machine has read on it, so that each falls due when the machine reads it, however it gets there.
            const Time on = std::max(walked, onTheLine(told, machine));
            record.steadyFrom.reset(), record.steadyWorld.reset();
            if (machine < on) countBehind(record, walked, machine, on, counted);
            return {record, on};
        }
    }
    if (machine >= base) {
        // Past what the world has told: the machine's clock is the world's.
        dropLine(record);
        return {record, machine};
    }
    // Behind, in this boot: the world has gone on at half the steady clock's pace since it was found behind.
    const Time world = std::max(base, bySteadyClock(record, walked, steady));
    keepPace(record, steady, world, kWorldSlew);
    countBehind(record, walked, machine, world, counted);
    return {record, world};
}

} // namespace

Time releasedOn() {
    return std::max<Time>(kWorldReleaseDate, kEarliestTrusted);
}

Time releasedOn(const Database& db) {
    return std::max<Time>(db.releaseDate().value_or(kWorldReleaseDate), kEarliestTrusted);
}

Time worldNow(Database& db, Time machine, SteadyReading steady) {
    const ClockRecord was = readClock(db);
    auto [is, now] = step(was, machine, steady);
    leaveForms(is, now);
    writeClock(db, was, is);
    return now;
}

void keepLastReading(Database& db, Time machine, SteadyReading steady) {
    const ClockRecord was = readClock(db);
    ClockRecord is = was;
    is.lastRead = machine, is.lastReadSteady = steady.seconds, is.lastReadBoot = steady.boot;
    // A reading the world did not take, below the world's moment that stands for it: the machine read it all the same.
    if (is.machineFrom && machine >= kEarliestTrusted) addSpan(is, machine, machine);
    // What another release counts from here on, this one has not read.
    if (!is.setBackSeen) is.setBackSeen = is.setBack.value_or(0);
    // The line another release ran on before: the machine read from there, up to what that release walked to.
    if (is.lineFound && is.machineFrom && is.clock) addSpan(is, *is.lineFound, *is.clock);
    is.lineFound.reset();
    writeClock(db, was, is);
}

bool machineMayHaveRead(Database& db, Time at) {
    const ClockRecord record = readClock(db);
    if (!record.machineFrom || at >= *record.machineFrom) return true;
    // Where this release keeps its record, the one span that 2598b653 reads is the hull of the spans, or what that
    // release widened it by, which is a span since.
    if (!record.seen && record.readLow && record.readHigh && *record.readLow <= at && at <= *record.readHigh)
        return true;
    const auto span = record.spans.upper_bound(at);
    return std::any_of(record.spans.begin(), span, [at](const auto& each) { return each.second >= at; });
}

bool tookReading(Database& db, Time now, Time machine) {
    return trustedReading(now, machine) &&
           db.number("SELECT COUNT(*) FROM settings WHERE name = ?", {kUnanchored}) == 0;
}

bool onItsOwnDays(Database& db, SteadyReading steady) {
    return db.number("SELECT COUNT(*) FROM settings WHERE name = ?", {kUnanchored}) != 0 || justDoubted(db, steady);
}

bool justDoubted(Database& db, SteadyReading steady) {
    // A line just doubted may be a reading set by hand short of the right clock, whose midnights are no truer; once it
    // has stood for the spell in which a clock is set in steps, its days are believed, however long it stays doubted.
    const Json doubt = db.row(
        "SELECT (SELECT value FROM settings WHERE name = ?) AS boot, (SELECT value FROM settings "
        "WHERE name = ?) AS steady, (SELECT value FROM settings WHERE name = ?) AS lag, (SELECT value FROM "
        "settings WHERE name = ?) AS floor",
        {kDoubtBoot, kDoubtSteady, kDoubtLag, kDoubtFloor});
    // A held clock run on through a shutdown too short to have set it right lags a right one by more than it tells:
    // its midnights are no right clock's either. One moved onto at a boot may as well be right, and is believed.
    if (doubt.at("lag").is_number() && doubt.at("floor").is_number()) return true;
    return doubt.at("boot").is_number() && doubt.at("steady").is_number() &&
           doubt.at("boot").get<std::int64_t>() == steady.boot &&
           steady.seconds - doubt.at("steady").get<Time>() < kTrustSpell;
}

bool onADoubtedLine(Database& db, SteadyReading steady) {
    if (onItsOwnDays(db, steady)) return true;
    const Json doubt = db.row(
        "SELECT (SELECT value FROM settings WHERE name = ?) AS boot, (SELECT value FROM settings WHERE name = ?) AS "
        "steady, (SELECT value FROM settings WHERE name = ?) AS until, (SELECT value FROM settings WHERE name = ?) AS "
        "floor",
        {kDoubtBoot, kDoubtSteady, kDoubtUntil, kDoubtFloor});
    if (!doubt.at("boot").is_number() || !doubt.at("steady").is_number() || !doubt.at("until").is_number())
        return false;
    const Time from = doubt.at("steady").get<Time>();
    Time until = doubt.at("until").get<Time>();
    // A held line moved onto at a boot is doubted for that boot, in case it is set right in it, but it may as well be
    // right: its periods wait no longer than a line set right within a boot, or a clock right from then on would
    // publish them a boot late.
    if (until == std::numeric_limits<Time>::max() && doubt.at("floor").is_null()) until = from + kTrustSpell;
    return doubt.at("boot").get<std::int64_t>() == steady.boot && steady.seconds >= from && steady.seconds < until;
}

Time machineSetBack(Database& db) {
    return db.number("SELECT IFNULL((SELECT value FROM settings WHERE name = ?), 0)", {kSetBack});
}

std::optional<MachineLine> machineLine(Database& db, Time machine) {
    ClockRecord record = readClock(db);
    takeOwnLine(record);
    // A reading not trusted dates nothing: what the machine dated before it stays as it is.
    if (!trusted(record, walkedOf(record, machine), machine)) return std::nullopt;
    if (onSlewLine(record)) return MachineLine{*record.fromMachine, *record.fromWorld};
    // Not found behind yet: the world goes on from the walked moment once it is.
    const Time walked = walkedOf(record, machine);
    if (walked <= machine) return std::nullopt;
    return MachineLine{machine, walked};
}

namespace {

Time movedOn(const MachineLine& line, Time at) {
    if (at <= line.fromMachine) return at;
    // Rounded up: the world's moment on the line rounds down, so the world reaches the moment when the machine's
    // clock reads `at` or a second after, never a second before.
    return std::max(at, line.fromWorld + (at - line.fromMachine + kWorldSlew - 1) / kWorldSlew);
}

} // namespace

Time whenTheMachineReads(Database& db, Time machine, Time at) {
    const std::optional<MachineLine> line = machineLine(db, machine);
    if (!line) return at;
    keepToTheLine(db, *line, at);
    return movedOn(*line, at);
}

void keepToTheLine(Database& db, const MachineLine& line, Time latest) {
    if (latest <= line.fromMachine) return;
    const ClockRecord was = readClock(db);
    ClockRecord is = was;
    // The first line that moved anything stays: a later start finds the world on it.
    if (!is.toldMachine || !is.toldWorld) is.toldMachine = line.fromMachine, is.toldWorld = line.fromWorld;
    is.toldUntil = std::max(is.toldUntil.value_or(movedOn(line, latest)), movedOn(line, latest));
    // This release's own, which the next reading knows from another release's.
    is.seenToldUntil = is.toldUntil;
    writeClock(db, was, is);
}

std::string whenTheMachineReadsSql(const MachineLine& line, std::string_view at) {
    // The two moments are the world's own settings, never input.
    return fmt::format("(CASE WHEN ({0}) <= {1} THEN ({0}) ELSE max(({0}), {2} + (({0}) - {1} + {3}) / {4}) END)", at,
                       line.fromMachine, line.fromWorld, kWorldSlew - 1, kWorldSlew);
}

} // namespace grelo::server

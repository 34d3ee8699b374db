#include "localserver/core/world_time.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "localserver/core/world_release.h"

namespace grelo::server {
namespace {

/// Where the machine's clock read when it was first found behind, and the world's moment then: the line by which a
/// start moves what the machine dated, and which the releases before follow (they read the world's pace from it).
constexpr const char* kSlewMachine = "world_slew_machine";
constexpr const char* kSlewWorld = "world_slew_world";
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

struct KeptClock {
    /// The walked moment; the first trusted reading of a new world, or where it begins.
    Time walked = 0;
    bool fresh = true, unanchored = false;
    /// The release's date (`releasedOn`).
    Time released = 0;
    std::optional<Time> fromMachine, fromWorld, pace, counted, countedWorld, setBack;
    std::optional<Time> machineFrom, readLow, readHigh, lastBelow, lastRead, lastReadSteady, lastReadBoot;
    std::optional<Time> toldMachine, toldWorld, toldUntil;
    std::optional<Time> steadyBoot, steadyFrom, steadyWorld, steadyPace, countedHigh;
    std::optional<Time> candidateMachine, candidateSteady, candidateBoot, candidateBefore, candidateLast, setBackSeen;
    std::optional<Time> seen, seenSlewMachine, seenSlewWorld, seenReadLow, seenReadHigh, seenStart, seenWorld,
        seenToldUntil;
};

/// Whether a new world takes the reading as its first: it has told nobody anything true, but a clock before the
/// release's date is wrong (no machine runs a build before it was made), and one far past it has not been set yet and
/// would carry the world there for good.
bool firstTrusted(Time machine, Time walked, Time released) {
    return machine >= released && machine - std::max(walked, released) <= kTrustedStep;
}

/// The earliest reading that a spell of steady readings makes trusted: a new world's is never before the release's
/// date, as its first reading is not; a world that has taken a trusted reading takes any from 2024 on.
Time earliestTrusted(const KeptClock& kept) {
    return kept.fresh || kept.unanchored ? kept.released : kEarliestTrusted;
}

KeptClock keptClock(Database& db, Time machine) {
    const Time released = releasedOn(db);
    KeptClock kept{.walked = firstTrusted(machine, kEarliestTrusted, released) ? machine
                             : machine < released                              ? kEarliestTrusted
                                                                               : released,
                   .released = released};
    static const std::vector<std::pair<const char*, std::optional<Time> KeptClock::*>> kNamed = {
        {kSlewMachine, &KeptClock::fromMachine},
        {kSlewWorld, &KeptClock::fromWorld},
        {kLinePace, &KeptClock::pace},
        {kLineCounted, &KeptClock::counted},
        {kLineCountedWorld, &KeptClock::countedWorld},
        {kSetBack, &KeptClock::setBack},
        {kMachineFrom, &KeptClock::machineFrom},
        {kReadLow, &KeptClock::readLow},
        {kReadHigh, &KeptClock::readHigh},
        {kLastBelow, &KeptClock::lastBelow},
        {kLastRead, &KeptClock::lastRead},
        {kLastReadSteady, &KeptClock::lastReadSteady},
        {kLastReadBoot, &KeptClock::lastReadBoot},
        {kToldMachine, &KeptClock::toldMachine},
        {kToldWorld, &KeptClock::toldWorld},
        {kToldUntil, &KeptClock::toldUntil},
        {kSteadyBoot, &KeptClock::steadyBoot},
        {kSteadyFrom, &KeptClock::steadyFrom},
        {kSteadyWorld, &KeptClock::steadyWorld},
        {kSteadyPace, &KeptClock::steadyPace},
        {kCountedHigh, &KeptClock::countedHigh},
        {kCandidateMachine, &KeptClock::candidateMachine},
        {kCandidateSteady, &KeptClock::candidateSteady},
        {kCandidateBoot, &KeptClock::candidateBoot},
        {kCandidateBefore, &KeptClock::candidateBefore},
        {kCandidateLast, &KeptClock::candidateLast},
        {kSetBackSeen, &KeptClock::setBackSeen},
        {kSeen, &KeptClock::seen},
        {kSeenSlewMachine, &KeptClock::seenSlewMachine},
        {kSeenSlewWorld, &KeptClock::seenSlewWorld},
        {kSeenReadLow, &KeptClock::seenReadLow},
        {kSeenReadHigh, &KeptClock::seenReadHigh},
        {kSeenStart, &KeptClock::seenStart},
        {kSeenWorld, &KeptClock::seenWorld},
        {kSeenToldUntil, &KeptClock::seenToldUntil},
    };
    // The names are this file's own, never input.
    static const std::string kQuery = [] {
        std::string query =
            fmt::format("SELECT name, value FROM settings WHERE name IN ('{}', '{}'", kWorldClock, kUnanchored);
        for (const auto& [name, field] : kNamed) query += fmt::format(", '{}'", name);
        return query + ")";
    }();
    for (const Json& row : db.rows(kQuery.c_str())) {
        const std::string name = row.at("name");
        const Time value = row.at("value");
        if (name == kWorldClock) kept.walked = value, kept.fresh = false;
        if (name == kUnanchored) kept.unanchored = true;
        for (const auto& [named, field] : kNamed)
            if (name == named) kept.*field = value;
    }
    return kept;
}

bool trusted(const KeptClock& kept, Time machine) {
    return kept.unanchored || kept.fresh ? firstTrusted(machine, kept.walked, kept.released)
                                         : trustedReading(kept.walked, machine);
}

bool onSlewLine(const KeptClock& kept) {
    return kept.fromMachine && kept.fromWorld && kept.pace.value_or(kWorldSlew) == kWorldSlew;
}

void dropLine(Database& db) {
    db.run("DELETE FROM settings WHERE name IN (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
           {kSlewMachine, kSlewWorld, kLinePace, kLineCounted, kLineCountedWorld, kSteadyBoot, kSteadyFrom,
            kSteadyWorld, kSteadyPace, kCountedHigh});
}

/// Counts the machine set back `by` more, found at `machine` with the world at `walked`.
void countSetBack(Database& db, Time machine, Time walked, Time by) {
    db.run("INSERT INTO settings VALUES (?1, ?2) ON CONFLICT (name) DO UPDATE SET value = value + ?2", {kSetBack, by});
    db.run("INSERT INTO settings VALUES (?1, ?2) ON CONFLICT (name) DO UPDATE SET value = value + ?2",
           {kSetBackSeen, by});
    db.run("REPLACE INTO settings VALUES (?, ?), (?, ?)", {kLineCounted, machine, kLineCountedWorld, walked});
}

/// Where the world is by the steady clock since it was last found off the machine, if it was in this boot: at least
/// the walked moment.
Time bySteadyClock(const KeptClock& kept, SteadyReading steady) {
    if (!kept.steadyFrom || !kept.steadyWorld || kept.steadyBoot != steady.boot || steady.seconds < *kept.steadyFrom)
        return kept.walked;
    return std::max(kept.walked, *kept.steadyWorld + (steady.seconds - *kept.steadyFrom) /
                                                         std::max<Time>(1, kept.steadyPace.value_or(kWorldSlew)));
}

/// Goes on from `world` at 1 / `pace` of the steady clock's pace, unless it already does.
void keepPace(Database& db, const KeptClock& kept, SteadyReading steady, Time world, Time pace) {
    if (kept.steadyFrom && kept.steadyWorld && kept.steadyBoot == steady.boot && *kept.steadyFrom <= steady.seconds &&
        kept.steadyPace.value_or(kWorldSlew) == pace)
        return;
    db.run("REPLACE INTO settings VALUES (?, ?), (?, ?), (?, ?), (?, ?)",
           {kSteadyBoot, steady.boot, kSteadyFrom, steady.seconds, kSteadyWorld, world, kSteadyPace, pace});
}

/// Whether a reading far off has kept the steady clock's pace for the trust spell, summed over the boots it spans; else
/// it is watched from here. The agreement is checked within each boot, since nothing tells the time between two; a
/// reading that goes back from the last one that agreed starts the spell again.
bool ranSteadily(Database& db, const KeptClock& kept, Time machine, SteadyReading steady) {
    Time before = 0;
    if (kept.candidateMachine && kept.candidateSteady) {
        if (kept.candidateBoot == steady.boot && steady.seconds >= *kept.candidateSteady) {
            const Time ran = steady.seconds - *kept.candidateSteady, read = machine - *kept.candidateMachine;
            // A calendar slewed by a time daemon, or a drifting one, may differ from the steady clock by a little.
            if (std::abs(read - ran) <= 2 + ran / 1000) {
                db.run("REPLACE INTO settings VALUES (?, ?)", {kCandidateLast, machine});
                return kept.candidateBefore.value_or(0) + ran >= kTrustSpell;
            }
        } else if (kept.candidateBoot != steady.boot && kept.candidateLast && machine >= *kept.candidateLast) {
            // Another boot: the spell up to the last reading that agreed counts on.
            before = kept.candidateBefore.value_or(0) + (*kept.candidateLast - *kept.candidateMachine);
        }
    }
    db.run("REPLACE INTO settings VALUES (?, ?), (?, ?), (?, ?), (?, ?), (?, ?)",
           {kCandidateMachine, machine, kCandidateSteady, steady.seconds, kCandidateBoot, steady.boot, kCandidateBefore,
            before, kCandidateLast, machine});
    return before >= kTrustSpell;
}

/// Counts how far a trusted reading behind the world is set back, so that a reading with the count added never goes
/// back: below the most that one has read since the machine was found behind, and at first below the walked moment.
void countBehind(Database& db, const KeptClock& kept, Time machine, Time world) {
    Time setBack = kept.setBack.value_or(0);
    std::optional<Time> high = kept.countedHigh;
    if (!onSlewLine(kept)) {
        // Found behind (first, or after a clock it did not trust): the line by which moments the machine dated are
        // moved, and which the releases before follow.
        db.run("REPLACE INTO settings VALUES (?, ?), (?, ?), (?, ?)",
               {kSlewMachine, machine, kSlewWorld, world, kLinePace, kWorldSlew});
        high = std::max(high.value_or(kept.walked + setBack), kept.walked + setBack);
    } else if (!high) {
        // A line kept before the count's high was: the farthest the machine read on it at the world's pace then.
        const Time reach = *kept.fromMachine + (kept.walked - *kept.fromWorld) * kWorldSlew;
        const bool sameDip = kept.counted && kept.countedWorld == kept.walked;
        high = (sameDip ? std::min(*kept.counted, reach) : reach) + setBack;
    }
    if (machine + setBack < *high) {
        countSetBack(db, machine, world, *high - machine - setBack);
        setBack = *high - machine;
    }
    if (machine + setBack > kept.countedHigh.value_or(0) || !kept.countedHigh)
        db.run("REPLACE INTO settings VALUES (?, ?)", {kCountedHigh, std::max(*high, machine + setBack)});
}

/// Widens the moments below `kMachineFrom` that the machine may have read by [`low`, `high`].
void addSpan(Database& db, Time low, Time high, Time from) {
    high = std::min(high, from);
    if (low > high) return;
    const std::string first(kReadSpan), last = first.substr(0, first.size() - 1) + "!";
    for (const Json& row : db.rows("SELECT name, value FROM settings WHERE name > ? AND name < ?", {first, last})) {
        const std::string name = row.at("name");
        const Time spanLow = std::stoll(name.substr(first.size())), spanHigh = row.at("value");
        if (spanLow > high + 1 || spanHigh < low - 1) continue;
        if (spanLow <= low && high <= spanHigh) return;
        low = std::min(low, spanLow), high = std::max(high, spanHigh);
        db.run("DELETE FROM settings WHERE name = ?", {name});
    }
    db.run("REPLACE INTO settings VALUES (?, ?)", {first + std::to_string(low), high});
}

/// Widens the span of what the machine has read below `kMachineFrom` by `machine`, and by what it ran through since
/// the reading before: as long as the steady clock tells, from the one and up to the other, since a step of the
/// calendar between them may have come at any moment. Across a boot, nothing tells a jump ahead from a quiet spell.
void followReading(Database& db, const KeptClock& kept, Time machine, SteadyReading steady) {
    if (!kept.machineFrom) return;
    const Time from = *kept.machineFrom;
    const std::optional<Time> last = kept.lastRead ? kept.lastRead : kept.lastBelow;
    if (last && kept.lastReadBoot == steady.boot && kept.lastReadSteady && *kept.lastReadSteady <= steady.seconds) {
        const Time ran = steady.seconds - *kept.lastReadSteady;
        addSpan(db, *last, *last + ran, from);
        addSpan(db, machine - ran, machine, from);
    } else {
        addSpan(db, last && *last <= machine ? *last : machine, machine, from);
    }
    db.run("REPLACE INTO settings VALUES (?, ?), (?, ?), (?, ?)",
           {kLastRead, machine, kLastReadSteady, steady.seconds, kLastReadBoot, steady.boot});
    if (kept.lastBelow) db.run("DELETE FROM settings WHERE name = ?", {kLastBelow});
}

/// What another release read of the machine below `kMachineFrom` since this one last did, as far as it kept it: the
/// set-backs it counted since, its line, and the readings of its starts, whether or not it counted any. It kept too
/// little to tell a step from a spell, so the machine is taken to have read every moment from the lowest of them to
/// the world's moment. `lineMoved`: the line is not as this release left it.
void followAnotherRelease(Database& db, const KeptClock& kept, bool lineMoved, bool started) {
    const Time setBack = kept.setBack.value_or(0);
    const bool counted = !(kept.setBackSeen == setBack || (!kept.setBackSeen && !kept.setBack));
    if (counted) db.run("REPLACE INTO settings VALUES (?, ?)", {kSetBackSeen, setBack});
    if (!counted && !lineMoved && !started) return;
    if (!kept.machineFrom) return;
    // Each set-back counted goes below the world's moment of the reading before it by no more than the count.
    const Time more = setBack - kept.setBackSeen.value_or(0);
    std::optional<Time> low;
    if (kept.setBackSeen) low = kept.walked - more;
    if (db.number("SELECT COUNT(*) FROM sqlite_master WHERE name = 'world_starts'") != 0) {
        // Its starts since this release last read the machine (or, without that, since this release's last start):
        // where the machine read, and the world was, as each began. A later release records what its start found as
        // this one does, so a start of 2598b653 hides none of the starts before it.
        const Json since =
            kept.seen && kept.seenStart
                ? db.row(
                      "SELECT MIN(machine) AS machine, MIN(world) AS world FROM world_starts WHERE id > ? AND "
                      "release != ?",
                      {*kept.seenStart, std::string(kWorldRelease)})
                : db.row(
                      "SELECT MIN(machine) AS machine, MIN(world) AS world FROM world_starts WHERE id > "
                      "IFNULL((SELECT MAX(id) FROM world_starts WHERE seeds_before IS NOT NULL), 0)");
        if (!since.at("machine").is_null()) {
            low = std::min({low.value_or(since.at("machine").get<Time>()), since.at("machine").get<Time>(),
                            since.at("world").get<Time>() - more});
        }
    }
    // Its line, where this release keeps none of its own, or not the one it left.
    if (kept.fromMachine && (lineMoved || !kept.steadyFrom))
        low = std::min(low.value_or(*kept.fromMachine), *kept.fromMachine);
    if (low && *low >= kEarliestTrusted) addSpan(db, *low, kept.walked, *kept.machineFrom);
}

/// The world's moment on `line` when the machine reads `machine`: never behind the machine, rounded down.
Time onTheLine(const MachineLine& line, Time machine) {
    if (machine <= line.fromMachine) return machine;
    return std::max(machine, line.fromWorld + (machine - line.fromMachine) / kWorldSlew);
}

} // namespace

Time releasedOn() {
    return std::max<Time>(kWorldReleaseDate, kEarliestTrusted);
}

Time releasedOn(const Database& db) {
    return std::max<Time>(db.releaseDate().value_or(kWorldReleaseDate), kEarliestTrusted);
}

namespace {

/// Whether a release before 1f2f04ee, which dated rows by the machine, wrote the world: only such rows were moved onto
/// a line by another release's start. Those releases named the published periods' first days, or took copies for one
/// period, by steps of their own.
bool movedOntoALine(Database& db) {
    // Recorded before 1f2f04ee's naming of every copy: a later start records them after it.
    return db.number("SELECT COUNT(*) FROM sqlite_master WHERE name = 'seeds'") != 0 &&
           db.number(
               "SELECT COUNT(*) FROM seeds WHERE name IN ('ranking_published_days', 'ranking_published_twice') "
               "AND rowid < IFNULL((SELECT rowid FROM seeds WHERE name = 'ranking_published_spans'), 1e18)") != 0;
}

/// The latest row of `world_starts`, if the world keeps them.
std::optional<Time> latestStart(Database& db) {
    if (db.number("SELECT COUNT(*) FROM sqlite_master WHERE name = 'world_starts'") == 0) return std::nullopt;
    return db.number("SELECT IFNULL(MAX(id), 0) FROM world_starts");
}

/// The hull of the spans below `kMachineFrom`, which is what 2598b653 reads of them.
std::optional<std::pair<Time, Time>> spansHull(Database& db) {
    const std::string first(kReadSpan), last = first.substr(0, first.size() - 1) + "!";
    const Json hull = db.row(
        "SELECT MIN(CAST(substr(name, ?) AS INTEGER)) AS low, MAX(value) AS high FROM settings WHERE name > ? AND "
        "name < ?",
        {static_cast<Time>(first.size()) + 1, first, last});
    if (hull.at("low").is_null()) return std::nullopt;
    return std::pair{hull.at("low").get<Time>(), hull.at("high").get<Time>()};
}

/// What another release that ran since this one last did left of this one's record: where it moved the line, what
/// this release keeps with the line (its count, its steady clock) is stale, and the world goes on from the moment
/// that release walked to; what it read of the machine opens what the machine may have read. Whether the line moved.
bool followWhatAnotherReleaseLeft(Database& db, KeptClock& kept) {
    if (!kept.seen) {
        // Left by a build before this record was kept: the span that 2598b653 widened is a span.
        if (kept.machineFrom && kept.readLow && kept.readHigh)
            addSpan(db, *kept.readLow, *kept.readHigh, *kept.machineFrom);
    }
    // Without the record, a steady clock kept with no line: this release drops the two together.
    const bool lineMoved = kept.seen ? kept.fromMachine != kept.seenSlewMachine || kept.fromWorld != kept.seenSlewWorld
                                     : kept.steadyFrom && !kept.fromMachine;
    // Never behind what this release gave last, which a command that did not walk leaves past the walked moment.
    if (kept.seenWorld) kept.walked = std::max(kept.walked, *kept.seenWorld);
    if (!lineMoved && kept.steadyFrom && kept.seenWorld && kept.walked > *kept.seenWorld) {
        // Walked on by another release since: the world goes on from where it walked it.
        db.run("DELETE FROM settings WHERE name IN (?, ?, ?, ?)",
               {kSteadyBoot, kSteadyFrom, kSteadyWorld, kSteadyPace});
        kept.steadyBoot.reset(), kept.steadyFrom.reset(), kept.steadyWorld.reset(), kept.steadyPace.reset();
    }
    if (kept.seen && kept.toldUntil && kept.toldUntil != kept.seenToldUntil && !movedOntoALine(db)) {
        // Kept to a line by 2598b653 on a world no release dated by the machine: that release took the line it found
        // for what the world told. It told the moment it walked to.
        db.run("DELETE FROM settings WHERE name IN (?, ?, ?)", {kToldMachine, kToldWorld, kToldUntil});
        kept.toldMachine.reset(), kept.toldWorld.reset(), kept.toldUntil.reset();
    }
    if (lineMoved) {
        db.run("DELETE FROM settings WHERE name IN (?, ?, ?, ?, ?, ?, ?, ?)",
               {kLinePace, kLineCounted, kLineCountedWorld, kCountedHigh, kSteadyBoot, kSteadyFrom, kSteadyWorld,
                kSteadyPace});
        kept.pace.reset(), kept.counted.reset(), kept.countedWorld.reset(), kept.countedHigh.reset();
        kept.steadyBoot.reset(), kept.steadyFrom.reset(), kept.steadyWorld.reset(), kept.steadyPace.reset();
    }
    bool started = false;
    if (kept.machineFrom) {
        // 2598b653 widens the one span it reads by what it reads below `kMachineFrom`.
        if (kept.seen && kept.readLow && kept.readHigh &&
            (kept.readLow != kept.seenReadLow || kept.readHigh != kept.seenReadHigh)) {
            if (!kept.seenReadLow || !kept.seenReadHigh) {
                addSpan(db, *kept.readLow, *kept.readHigh, *kept.machineFrom);
            } else {
                if (*kept.readLow < *kept.seenReadLow) addSpan(db, *kept.readLow, *kept.seenReadLow, *kept.machineFrom);
                if (*kept.readHigh > *kept.seenReadHigh)
                    addSpan(db, *kept.seenReadHigh, *kept.readHigh, *kept.machineFrom);
            }
        }
        started = kept.seen && latestStart(db) != kept.seenStart;
    }
    followAnotherRelease(db, kept, lineMoved, started);
    return lineMoved;
}

/// Writes what this release leaves of the forms that the releases before read, where it changed.
void leaveSeen(Database& db, const KeptClock& kept, Time now) {
    std::optional<Time> fromMachine, fromWorld, low, high, steady, toldUntil;
    for (const Json& row : db.rows("SELECT name, value FROM settings WHERE name IN (?, ?, ?, ?, ?, ?)",
                                   {kSlewMachine, kSlewWorld, kReadLow, kReadHigh, kSteadyFrom, kToldUntil})) {
        const std::string name = row.at("name");
        (name == kSlewMachine ? fromMachine
         : name == kSlewWorld ? fromWorld
         : name == kReadLow   ? low
         : name == kReadHigh  ? high
         : name == kToldUntil ? toldUntil
                              : steady) = row.at("value").get<Time>();
    }
    if (toldUntil != kept.seenToldUntil) {
        if (toldUntil)
            db.run("REPLACE INTO settings VALUES (?, ?)", {kSeenToldUntil, *toldUntil});
        else
            db.run("DELETE FROM settings WHERE name = ?", {kSeenToldUntil});
    }
    if (!steady && kept.seenWorld) db.run("DELETE FROM settings WHERE name = ?", {kSeenWorld});
    if (steady && kept.seenWorld != now) db.run("REPLACE INTO settings VALUES (?, ?)", {kSeenWorld, now});
    if (kept.machineFrom) {
        // The hull of the spans, in the one span that 2598b653 reads: it pays what it would pay had it read the
        // clock itself.
        if (const auto hull = spansHull(db); hull && (hull->first != low || hull->second != high)) {
            db.run("REPLACE INTO settings VALUES (?, ?), (?, ?)", {kReadLow, hull->first, kReadHigh, hull->second});
            low = hull->first, high = hull->second;
        }
        if (const std::optional<Time> start = latestStart(db); start != kept.seenStart) {
            if (start) db.run("REPLACE INTO settings VALUES (?, ?)", {kSeenStart, *start});
        }
    }
    if (kept.seen && fromMachine == kept.seenSlewMachine && fromWorld == kept.seenSlewWorld &&
        low == kept.seenReadLow && high == kept.seenReadHigh)
        return;
    db.run("DELETE FROM settings WHERE name IN (?, ?, ?, ?)",
           {kSeenSlewMachine, kSeenSlewWorld, kSeenReadLow, kSeenReadHigh});
    db.run("REPLACE INTO settings VALUES (?, 1)", {kSeen});
    if (fromMachine && fromWorld)
        db.run("REPLACE INTO settings VALUES (?, ?), (?, ?)",
               {kSeenSlewMachine, *fromMachine, kSeenSlewWorld, *fromWorld});
    if (low && high) db.run("REPLACE INTO settings VALUES (?, ?), (?, ?)", {kSeenReadLow, *low, kSeenReadHigh, *high});
}

Time step(Database& db, KeptClock& kept, Time machine, SteadyReading steady) {
    followWhatAnotherReleaseLeft(db, kept);
    // Whether trusted or not: a receipt may be dated by it.
    followReading(db, kept, machine, steady);
    // A line that a release before kept uncounted is counted as this release counts its own. What that release told
    // is the moment it walked to and the rows it dated, never its line extended: it dated by the world's moment.
    if (onSlewLine(kept) && !kept.counted && !kept.setBack && *kept.fromWorld > *kept.fromMachine) {
        countSetBack(db, *kept.fromMachine, *kept.fromWorld, *kept.fromWorld - *kept.fromMachine);
        kept.counted = kept.fromMachine, kept.countedWorld = kept.fromWorld, kept.setBack = 0;
        kept.countedHigh = *kept.fromWorld;
        db.run("REPLACE INTO settings VALUES (?, ?)", {kCountedHigh, *kept.fromWorld});
    }
    const Time walked = kept.walked;
    if (onSlewLine(kept) && !kept.steadyBoot && machine<walked&& * kept.fromWorld> * kept.fromMachine &&
        movedOntoALine(db)) {
        // A line that another release kept while the world was ahead, found ahead still, on a world whose rows a
        // release before 1f2f04ee dated by the machine: what that release's start moved onto it, up to where it meets
        // the machine, is due when the machine reads it. A release that dated by the world told only the moment it
        // walked to: its line is never extended, and the world goes on from that moment.
        const MachineLine line{*kept.fromMachine, *kept.fromWorld};
        keepToTheLine(db, line, 2 * line.fromWorld - line.fromMachine);
        if (!kept.toldUntil) kept.toldMachine = line.fromMachine, kept.toldWorld = line.fromWorld;
        kept.toldUntil = std::max(kept.toldUntil.value_or(0), 2 * line.fromWorld - line.fromMachine);
        db.run("REPLACE INTO settings VALUES (?, ?)", {kSteadyBoot, steady.boot});
    }
    bool trust = trusted(kept, machine);
    // Watched whatever it reads, so that a reading between that disagrees starts the spell again.
    if (!trust) trust = ranSteadily(db, kept, machine, steady) && machine >= earliestTrusted(kept);
    if (trust && kept.candidateMachine)
        db.run("DELETE FROM settings WHERE name IN (?, ?, ?, ?, ?)",
               {kCandidateMachine, kCandidateSteady, kCandidateBoot, kCandidateBefore, kCandidateLast});
    if (!trust) {
        // Not a step yet (a dead battery's 1970, a year decades ahead, until it has run steadily): the world goes on
        // from where it was at the steady clock's pace, and counts no set-back.
        if (kept.fresh) db.run("REPLACE INTO settings VALUES (?, 1)", {kUnanchored});
        const Time now = bySteadyClock(kept, steady);
        keepPace(db, kept, steady, now, 1);
        if (kept.pace != 1) {
            db.run("REPLACE INTO settings VALUES (?, ?), (?, ?), (?, ?)",
                   {kSlewMachine, machine, kSlewWorld, now, kLinePace, 1});
            db.run("DELETE FROM settings WHERE name IN (?, ?, ?)", {kLineCounted, kLineCountedWorld, kCountedHigh});
        }
        return now;
    }
    if (kept.unanchored) {
        db.run("DELETE FROM settings WHERE name = ?", {kUnanchored});
        // Nothing it told was true: what it dated is moved onto the reading rather than walked to it.
        if (machine > walked) db.run("REPLACE INTO settings VALUES (?, ?)", {kWorldAnchoring, walked});
    }
    Time base = walked;
    if (kept.toldUntil) {
        const MachineLine told{*kept.toldMachine, *kept.toldWorld};
        if (machine >= *kept.toldUntil || walked >= *kept.toldUntil) {
            // The machine has read all that was moved: the world is at least where the line has it.
            if (machine >= *kept.toldUntil) base = std::max(walked, onTheLine(told, machine));
            db.run("DELETE FROM settings WHERE name IN (?, ?, ?)", {kToldMachine, kToldWorld, kToldUntil});
        } else {
            // Short of the farthest moved moment the world keeps to the line that moved them, at the farthest the
            // machine has read on it, so that each falls due when the machine reads it, however it gets there.
            const Time on = std::max(walked, onTheLine(told, machine));
            if (kept.steadyFrom) db.run("DELETE FROM settings WHERE name IN (?, ?)", {kSteadyFrom, kSteadyWorld});
            if (machine < on) countBehind(db, kept, machine, on);
            return on;
        }
    }
    if (machine >= base) {
        // Past what the world has told: the machine's clock is the world's.
        if (kept.fromMachine || kept.fromWorld || kept.steadyFrom) dropLine(db);
        return machine;
    }
    // Behind, in this boot: the world has gone on at half the steady clock's pace since it was found behind.
    const Time world = std::max(base, bySteadyClock(kept, steady));
    keepPace(db, kept, steady, world, kWorldSlew);
    countBehind(db, kept, machine, world);
    return world;
}

} // namespace

Time worldNow(Database& db, Time machine, SteadyReading steady) {
    KeptClock kept = keptClock(db, machine);
    const Time now = step(db, kept, machine, steady);
    leaveSeen(db, kept, now);
    return now;
}

void keepLastReading(Database& db, Time machine, SteadyReading steady) {
    db.run("REPLACE INTO settings VALUES (?, ?), (?, ?), (?, ?)",
           {kLastRead, machine, kLastReadSteady, steady.seconds, kLastReadBoot, steady.boot});
    // What another release counts from here on, this one has not read.
    db.run("INSERT OR IGNORE INTO settings VALUES (?, ?)", {kSetBackSeen, machineSetBack(db)});
}

bool machineMayHaveRead(Database& db, Time at) {
    std::optional<Time> from, low, high;
    bool seen = false;
    for (const Json& row : db.rows("SELECT name, value FROM settings WHERE name IN (?, ?, ?, ?)",
                                   {kMachineFrom, kReadLow, kReadHigh, kSeen})) {
        const std::string name = row.at("name");
        if (name == kSeen) {
            seen = true;
            continue;
        }
        (name == kMachineFrom ? from : name == kReadLow ? low : high) = row.at("value").get<Time>();
    }
    if (!from || at >= *from) return true;
    // Where this release keeps its record, the one span that 2598b653 reads is the hull of the spans, or what that
    // release widened it by, which is a span since.
    if (!seen && low && high && *low <= at && at <= *high) return true;
    const std::string first(kReadSpan), last = first.substr(0, first.size() - 1) + "!";
    return db.number(
               "SELECT COUNT(*) FROM settings WHERE name > ? AND name < ? AND CAST(substr(name, ?) AS INTEGER) "
               "<= ? AND value >= ?",
               {first, last, static_cast<Time>(first.size()) + 1, at, at}) != 0;
}

bool tookReading(Database& db, Time now, Time machine) {
    return trustedReading(now, machine) &&
           db.number("SELECT COUNT(*) FROM settings WHERE name = ?", {kUnanchored}) == 0;
}

Time machineSetBack(Database& db) {
    return db.number("SELECT IFNULL((SELECT value FROM settings WHERE name = ?), 0)", {kSetBack});
}

std::optional<MachineLine> machineLine(Database& db, Time machine) {
    const KeptClock kept = keptClock(db, machine);
    // A reading not trusted dates nothing: what the machine dated before it stays as it is.
    if (!trusted(kept, machine)) return std::nullopt;
    if (onSlewLine(kept)) return MachineLine{*kept.fromMachine, *kept.fromWorld};
    // Not found behind yet: the world goes on from the walked moment once it is.
    if (kept.walked <= machine) return std::nullopt;
    return MachineLine{machine, kept.walked};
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
    const Time until = movedOn(line, latest);
    // The first line that moved anything stays: a later start finds the world on it.
    db.run("INSERT OR IGNORE INTO settings VALUES (?, ?), (?, ?)",
           {kToldMachine, line.fromMachine, kToldWorld, line.fromWorld});
    db.run("INSERT INTO settings VALUES (?1, ?2) ON CONFLICT (name) DO UPDATE SET value = max(value, ?2)",
           {kToldUntil, until});
    // This release's own, which the next reading knows from another release's.
    db.run("REPLACE INTO settings SELECT ?, value FROM settings WHERE name = ?", {kSeenToldUntil, kToldUntil});
}

std::string whenTheMachineReadsSql(const MachineLine& line, std::string_view at) {
    // The two moments are the world's own settings, never input.
    return fmt::format("(CASE WHEN ({0}) <= {1} THEN ({0}) ELSE max(({0}), {2} + (({0}) - {1} + {3}) / {4}) END)", at,
                       line.fromMachine, line.fromWorld, kWorldSlew - 1, kWorldSlew);
}

} // namespace grelo::server

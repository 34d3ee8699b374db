#include "localserver/core/world_time.h"

#include <algorithm>

#include <fmt/format.h>

namespace grelo::server {
namespace {

/// Where the machine's clock read when it was first found behind, and the world's moment then: the line that the
/// world's clock follows until it meets the machine's. Kept as the moment, so that a spell of commands a second apart
/// moves the world as one long wait does.
constexpr const char* kSlewMachine = "world_slew_machine";
constexpr const char* kSlewWorld = "world_slew_world";
/// The line's pace: 1 where the machine's reading was not trusted and the world goes on at the machine's pace, else
/// (and on a line an older release kept) `kWorldSlew`.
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
/// The span of readings below `kMachineFrom` since, and the last reading where it was below.
constexpr const char* kReadLow = "world_machine_read_low";
constexpr const char* kReadHigh = "world_machine_read_high";
constexpr const char* kLastBelow = "world_machine_last_below";
/// Kept while a new world has had no reading it trusts: the first at or past `kEarliestTrusted` is taken, however far.
constexpr const char* kUnanchored = "world_clock_unanchored";

struct KeptClock {
    /// The walked moment; the first trusted reading of a new world, or where it begins.
    Time walked = 0;
    bool fresh = true, unanchored = false;
    std::optional<Time> fromMachine, fromWorld, pace, counted, countedWorld, setBack;
    std::optional<Time> machineFrom, readLow, readHigh, lastBelow;
    std::optional<Time> toldMachine, toldWorld, toldUntil;
};

KeptClock keptClock(Database& db, Time machine) {
    KeptClock kept{.walked = std::max(machine, kEarliestTrusted)};
    for (const Json& row :
         db.rows("SELECT name, value FROM settings WHERE name IN (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {kWorldClock, kSlewMachine, kSlewWorld, kLinePace, kLineCounted, kLineCountedWorld, kSetBack,
                  kMachineFrom, kUnanchored, kToldMachine, kToldWorld, kToldUntil, kReadLow, kReadHigh, kLastBelow})) {
        const std::string name = row.at("name");
        const Time value = row.at("value");
        if (name == kWorldClock) kept.walked = value, kept.fresh = false;
        if (name == kSlewMachine) kept.fromMachine = value;
        if (name == kSlewWorld) kept.fromWorld = value;
        if (name == kLinePace) kept.pace = value;
        if (name == kLineCounted) kept.counted = value;
        if (name == kLineCountedWorld) kept.countedWorld = value;
        if (name == kSetBack) kept.setBack = value;
        if (name == kMachineFrom) kept.machineFrom = value;
        if (name == kReadLow) kept.readLow = value;
        if (name == kReadHigh) kept.readHigh = value;
        if (name == kLastBelow) kept.lastBelow = value;
        if (name == kUnanchored) kept.unanchored = true;
        if (name == kToldMachine) kept.toldMachine = value;
        if (name == kToldWorld) kept.toldWorld = value;
        if (name == kToldUntil) kept.toldUntil = value;
    }
    return kept;
}

bool trusted(const KeptClock& kept, Time machine) {
    return kept.unanchored || kept.fresh ? machine >= kEarliestTrusted : trustedReading(kept.walked, machine);
}

bool onSlewLine(const KeptClock& kept) {
    return kept.fromMachine && kept.fromWorld && kept.pace.value_or(kWorldSlew) == kWorldSlew;
}

void dropLine(Database& db) {
    db.run("DELETE FROM settings WHERE name IN (?, ?, ?, ?, ?)",
           {kSlewMachine, kSlewWorld, kLinePace, kLineCounted, kLineCountedWorld});
}

/// Counts the machine found `by` behind where it read at least, down to `machine`, with the world at `walked`.
void countSetBack(Database& db, Time machine, Time walked, Time by) {
    db.run("INSERT INTO settings VALUES (?1, ?2) ON CONFLICT (name) DO UPDATE SET value = value + ?2", {kSetBack, by});
    db.run("REPLACE INTO settings VALUES (?, ?), (?, ?)", {kLineCounted, machine, kLineCountedWorld, walked});
}

/// The world's moment for a trusted reading behind the walked moment; `held` where the world keeps to the line of
/// what a start moved, which has already given the world no further.
Time behind(Database& db, const KeptClock& kept, Time machine, bool held) {
    const Time walked = kept.walked;
    if (!onSlewLine(kept)) {
        // Found behind (first, or after a clock it did not trust): the world goes on from where it was walked, which
        // the machine read at least.
        db.run("REPLACE INTO settings VALUES (?, ?), (?, ?), (?, ?)",
               {kSlewMachine, machine, kSlewWorld, walked, kLinePace, kWorldSlew});
        countSetBack(db, machine, walked, walked - machine);
        return walked;
    }
    const Time fromMachine = *kept.fromMachine, fromWorld = *kept.fromWorld;
    if (fromMachine <= machine && !held) {
        const Time slewed = fromWorld + (machine - fromMachine) / kWorldSlew;
        if (slewed > walked && machine >= fromWorld) {
            // Past what the world had told when the line began: a clock stepped back and then set right, or a
            // quiet spell, and nothing tells them apart. The world goes on from what it has told, on a line from
            // here, rather than take the jump at half its length.
            db.run("REPLACE INTO settings VALUES (?, ?), (?, ?), (?, ?), (?, ?)",
                   {kSlewMachine, machine, kSlewWorld, walked, kLineCounted, machine, kLineCountedWorld, walked});
            return walked;
        }
        if (slewed >= walked) return slewed;
    }
    // Behind the farthest the machine has read on the line: stepped back again. The line stays, so that the world
    // moves again only where the machine reads what it has not read, and a clock set right from here leaps nothing.
    const Time reach = fromMachine + (walked - fromWorld) * kWorldSlew;
    const bool sameDip = kept.counted && kept.countedWorld == walked;
    const Time from = sameDip ? std::min(*kept.counted, reach) : reach;
    if (machine < from) countSetBack(db, machine, walked, from - machine);
    return walked;
}

/// Widens the span of what the machine has read below `kMachineFrom` by `machine`.
void followReading(Database& db, const KeptClock& kept, Time machine) {
    if (!kept.machineFrom || machine < kEarliestTrusted) return;
    const Time from = *kept.machineFrom;
    // Since the last reading the machine ran through every moment to this one, unless it was stepped back: a jump
    // ahead is not told from a quiet spell.
    const Time low = kept.lastBelow && *kept.lastBelow <= machine ? *kept.lastBelow : machine;
    if (low < from) {
        db.run("REPLACE INTO settings VALUES (?, ?), (?, ?)",
               {kReadLow, std::min(kept.readLow.value_or(low), low), kReadHigh,
                std::max(kept.readHigh.value_or(low), std::min(machine, from))});
    }
    if (machine < from) {
        db.run("REPLACE INTO settings VALUES (?, ?)", {kLastBelow, machine});
    } else if (kept.lastBelow) {
        db.run("DELETE FROM settings WHERE name = ?", {kLastBelow});
    }
}

/// The world's moment on `line` when the machine reads `machine`: never behind the machine, rounded down.
Time onTheLine(const MachineLine& line, Time machine) {
    if (machine <= line.fromMachine) return machine;
    return std::max(machine, line.fromWorld + (machine - line.fromMachine) / kWorldSlew);
}

} // namespace

Time worldNow(Database& db, Time machine) {
    KeptClock kept = keptClock(db, machine);
    // Whether trusted or not: a receipt may be dated by it.
    followReading(db, kept, machine);
    // A line that a release before kept uncounted is counted as this release counts its own.
    if (onSlewLine(kept) && !kept.counted && !kept.setBack && *kept.fromWorld > *kept.fromMachine) {
        countSetBack(db, *kept.fromMachine, *kept.fromWorld, *kept.fromWorld - *kept.fromMachine);
        kept.counted = kept.fromMachine, kept.countedWorld = kept.fromWorld, kept.setBack = 0;
        // Such a release dated by the world on the line, up to where it meets the machine: all of it may have been
        // told.
        const MachineLine line{*kept.fromMachine, *kept.fromWorld};
        keepToTheLine(db, line, 2 * line.fromWorld - line.fromMachine);
        if (!kept.toldUntil) kept.toldMachine = line.fromMachine, kept.toldWorld = line.fromWorld;
        kept.toldUntil = std::max(kept.toldUntil.value_or(0), 2 * line.fromWorld - line.fromMachine);
    }
    const Time walked = kept.walked;
    if (!trusted(kept, machine)) {
        // Refused as a step (a dead battery's 1970, a year decades ahead): the world goes on from where it was at
        // that clock's pace, and counts no set-back, until a reading is trusted again.
        if (kept.fresh) db.run("REPLACE INTO settings VALUES (?, 1)", {kUnanchored});
        if (kept.fromMachine && kept.fromWorld && !onSlewLine(kept)) {
            // On the same wrong clock: the world moves only where it reads past what it has read, as on a slew, and
            // a step of it past the threshold starts the line again.
            const Time on = *kept.fromWorld + (machine - *kept.fromMachine);
            if (on - walked <= kTrustedStep && walked - on <= kTrustedStep) return std::max(walked, on);
        }
        db.run("REPLACE INTO settings VALUES (?, ?), (?, ?), (?, ?)",
               {kSlewMachine, machine, kSlewWorld, walked, kLinePace, 1});
        db.run("DELETE FROM settings WHERE name IN (?, ?)", {kLineCounted, kLineCountedWorld});
        return walked;
    }
    if (kept.unanchored) db.run("DELETE FROM settings WHERE name = ?", {kUnanchored});
    bool held = false;
    if (kept.toldUntil) {
        if (machine >= *kept.toldUntil || walked >= *kept.toldUntil) {
            db.run("DELETE FROM settings WHERE name IN (?, ?, ?)", {kToldMachine, kToldWorld, kToldUntil});
        } else {
            // Short of the farthest moved moment, a reading past the walked moment is not yet the world's: meeting
            // it would leave a moved moment that the machine has passed waiting for the world.
            const Time on = onTheLine({*kept.toldMachine, *kept.toldWorld}, machine);
            if (on >= walked) return on;
            held = true;
        }
    }
    if (machine >= walked && !held) {
        // Past what the world has told: the machine's clock is the world's.
        if (kept.fromMachine || kept.fromWorld) dropLine(db);
        return machine;
    }
    return behind(db, kept, machine, held);
}

bool machineMayHaveRead(Database& db, Time at) {
    std::optional<Time> from, low, high;
    for (const Json& row :
         db.rows("SELECT name, value FROM settings WHERE name IN (?, ?, ?)", {kMachineFrom, kReadLow, kReadHigh})) {
        const std::string name = row.at("name");
        (name == kMachineFrom ? from : name == kReadLow ? low : high) = row.at("value").get<Time>();
    }
    return !from || at >= *from || (low && high && *low <= at && at <= *high);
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
}

std::string whenTheMachineReadsSql(const MachineLine& line, std::string_view at) {
    // The two moments are the world's own settings, never input.
    return fmt::format("(CASE WHEN ({0}) <= {1} THEN ({0}) ELSE max(({0}), {2} + (({0}) - {1} + {3}) / {4}) END)", at,
                       line.fromMachine, line.fromWorld, kWorldSlew - 1, kWorldSlew);
}

} // namespace grelo::server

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
/// Kept while a new world has had no reading it trusts: the first at or past `kEarliestTrusted` is taken, however far.
constexpr const char* kUnanchored = "world_clock_unanchored";

struct KeptClock {
    /// The walked moment; the first trusted reading of a new world, or where it begins.
    Time walked = 0;
    bool fresh = true, unanchored = false;
    std::optional<Time> fromMachine, fromWorld, pace, counted, countedWorld, setBack, lowest;
};

KeptClock keptClock(Database& db, Time machine) {
    KeptClock kept{.walked = std::max(machine, kEarliestTrusted)};
    for (const Json& row : db.rows("SELECT name, value FROM settings WHERE name IN (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                   {kWorldClock, kSlewMachine, kSlewWorld, kLinePace, kLineCounted, kLineCountedWorld,
                                    kSetBack, kMachineLowest, kUnanchored})) {
        const std::string name = row.at("name");
        const Time value = row.at("value");
        if (name == kWorldClock) kept.walked = value, kept.fresh = false;
        if (name == kSlewMachine) kept.fromMachine = value;
        if (name == kSlewWorld) kept.fromWorld = value;
        if (name == kLinePace) kept.pace = value;
        if (name == kLineCounted) kept.counted = value;
        if (name == kLineCountedWorld) kept.countedWorld = value;
        if (name == kSetBack) kept.setBack = value;
        if (name == kMachineLowest) kept.lowest = value;
        if (name == kUnanchored) kept.unanchored = true;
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

/// The world's moment for a trusted reading behind the walked moment.
Time behind(Database& db, const KeptClock& kept, Time machine) {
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
    if (fromMachine <= machine) {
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

} // namespace

Time worldNow(Database& db, Time machine) {
    KeptClock kept = keptClock(db, machine);
    // Whether trusted or not: a receipt may be dated by it.
    if (kept.lowest && kEarliestTrusted <= machine && machine < *kept.lowest)
        db.run("UPDATE settings SET value = ? WHERE name = ?", {machine, kMachineLowest});
    // A line that a release before kept uncounted is counted as this release counts its own.
    if (onSlewLine(kept) && !kept.counted && !kept.setBack && *kept.fromWorld > *kept.fromMachine) {
        countSetBack(db, *kept.fromMachine, *kept.fromWorld, *kept.fromWorld - *kept.fromMachine);
        kept.counted = kept.fromMachine, kept.countedWorld = kept.fromWorld, kept.setBack = 0;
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
    if (machine >= walked) {
        // Past what the world has told: the machine's clock is the world's.
        if (kept.fromMachine || kept.fromWorld) dropLine(db);
        return machine;
    }
    return behind(db, kept, machine);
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

Time whenTheMachineReads(Database& db, Time machine, Time at) {
    const std::optional<MachineLine> line = machineLine(db, machine);
    if (!line || at <= line->fromMachine) return at;
    // Rounded up: worldNow rounds down, so the world reaches the moment when the machine's clock reads `at` or a
    // second after, never a second before.
    return std::max(at, line->fromWorld + (at - line->fromMachine + kWorldSlew - 1) / kWorldSlew);
}

std::string whenTheMachineReadsSql(const MachineLine& line, std::string_view at) {
    // The two moments are the world's own settings, never input.
    return fmt::format("(CASE WHEN ({0}) <= {1} THEN ({0}) ELSE max(({0}), {2} + (({0}) - {1} + {3}) / {4}) END)", at,
                       line.fromMachine, line.fromWorld, kWorldSlew - 1, kWorldSlew);
}

} // namespace grelo::server

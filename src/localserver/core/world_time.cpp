#include "localserver/core/world_time.h"

#include <cstdlib>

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
/// Where the machine read when the line's set-back was counted: a line without it was kept by a release that counted
/// none, and is counted when first read.
constexpr const char* kLineCounted = "world_line_counted";
/// How far, in all, the machine's clock has been found set back; the reading at which it was last found so, and the
/// count before that.
constexpr const char* kSetBack = "world_machine_set_back";
constexpr const char* kSetBackFound = "world_machine_set_back_found";
constexpr const char* kSetBackBefore = "world_machine_set_back_before";

/// The walked moment (the machine's reading if none is kept yet), and the line the world follows while off the
/// machine.
struct KeptClock {
    Time walked = 0;
    std::optional<Time> fromMachine, fromWorld, pace, counted, setBack;
};

KeptClock keptClock(Database& db, Time machine) {
    KeptClock kept{.walked = machine};
    for (const Json& row : db.rows("SELECT name, value FROM settings WHERE name IN (?, ?, ?, ?, ?, ?)",
                                   {kWorldClock, kSlewMachine, kSlewWorld, kLinePace, kLineCounted, kSetBack})) {
        const std::string name = row.at("name");
        const Time value = row.at("value");
        if (name == kWorldClock) kept.walked = value;
        if (name == kSlewMachine) kept.fromMachine = value;
        if (name == kSlewWorld) kept.fromWorld = value;
        if (name == kLinePace) kept.pace = value;
        if (name == kLineCounted) kept.counted = value;
        if (name == kSetBack) kept.setBack = value;
    }
    return kept;
}

void dropLine(Database& db) {
    db.run("DELETE FROM settings WHERE name IN (?, ?, ?, ?)", {kSlewMachine, kSlewWorld, kLinePace, kLineCounted});
}

/// Counts the machine found `by` behind where it read at least, as it reads `machine`: a receipt dated from that
/// reading on takes the new count, an older one the count before.
void countSetBack(Database& db, Time machine, Time by) {
    const Time before = db.number("SELECT IFNULL((SELECT value FROM settings WHERE name = ?), 0)", {kSetBack});
    db.run("REPLACE INTO settings VALUES (?, ?), (?, ?), (?, ?), (?, ?)",
           {kSetBack, before + by, kSetBackFound, machine, kSetBackBefore, before, kLineCounted, machine});
}

} // namespace

Time worldNow(Database& db, Time machine) {
    const KeptClock kept = keptClock(db, machine);
    const Time walked = kept.walked;
    const bool lined = kept.fromMachine && kept.fromWorld;
    const bool slewLine = lined && kept.pace.value_or(kWorldSlew) == kWorldSlew;
    // A line that a release before kept uncounted is counted as this release counts its own.
    if (slewLine && kept.counted != kept.fromMachine && !kept.setBack && *kept.fromWorld > *kept.fromMachine)
        countSetBack(db, *kept.fromMachine, *kept.fromWorld - *kept.fromMachine);
    if (std::abs(machine - walked) > kTrustedStep) {
        // A step past the threshold either way (a dead battery's 1970, a year decades ahead) is refused as a step:
        // the world goes on from where it was at the machine's pace, and counts no set-back, until the machine
        // reads near it again.
        if (lined && !slewLine) {
            // On the same wrong clock, which read this much at the walked moment; a step of it past the threshold
            // starts the line again.
            const Time read = *kept.fromMachine + (walked - *kept.fromWorld);
            if (read <= machine && machine - read <= kTrustedStep) return walked + (machine - read);
        }
        db.run("REPLACE INTO settings VALUES (?, ?), (?, ?), (?, ?)",
               {kSlewMachine, machine, kSlewWorld, walked, kLinePace, 1});
        db.run("DELETE FROM settings WHERE name = ?", {kLineCounted});
        return walked;
    }
    if (machine >= walked) {
        // Past what the world has told: the machine's clock is the world's.
        if (lined) dropLine(db);
        return machine;
    }
    if (slewLine && *kept.fromMachine <= machine) {
        const Time slewed = *kept.fromWorld + (machine - *kept.fromMachine) / kWorldSlew;
        if (slewed >= walked) return slewed;
    }
    // Found behind off the line (first, or stepped back again): the world goes on from where it was walked, at half
    // pace. The machine's clock read at least this much at the walked moment: the world's own reading, or on a slew
    // the one at which the world reached it.
    const Time read = slewLine ? *kept.fromMachine + (walked - *kept.fromWorld) * kWorldSlew : walked;
    db.run("REPLACE INTO settings VALUES (?, ?), (?, ?), (?, ?)",
           {kSlewMachine, machine, kSlewWorld, walked, kLinePace, kWorldSlew});
    if (read > machine)
        countSetBack(db, machine, read - machine);
    else
        db.run("REPLACE INTO settings VALUES (?, ?)", {kLineCounted, machine});
    return walked;
}

Time machineSetBack(Database& db) {
    return db.number("SELECT IFNULL((SELECT value FROM settings WHERE name = ?), 0)", {kSetBack});
}

Time setBackAt(Database& db, Time machine, Time reading) {
    Time total = 0, found = 0, before = 0;
    for (const Json& row : db.rows("SELECT name, value FROM settings WHERE name IN (?, ?, ?)",
                                   {kSetBack, kSetBackFound, kSetBackBefore})) {
        const std::string name = row.at("name");
        const Time value = row.at("value");
        if (name == kSetBack) total = value;
        if (name == kSetBackFound) found = value;
        if (name == kSetBackBefore) before = value;
    }
    // Read since the last set-back was found, or before it. A count of a release before knows no reading, and counts
    // as read since: never less than it was.
    if (found == 0 || (found <= reading && reading <= machine)) return total;
    return before;
}

std::optional<MachineLine> machineLine(Database& db, Time machine) {
    const KeptClock kept = keptClock(db, machine);
    // A reading not trusted dates nothing: what the machine dated before it stays as it is.
    if (std::abs(machine - kept.walked) > kTrustedStep) return std::nullopt;
    if (kept.fromMachine && kept.fromWorld && kept.pace.value_or(kWorldSlew) == kWorldSlew)
        return MachineLine{*kept.fromMachine, *kept.fromWorld};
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

#include "localserver/core/world_time.h"

#include <fmt/format.h>

namespace grelo::server {
namespace {

/// Where the machine's clock read when it was first found behind, and the world's moment then: the line that the
/// world's clock follows until it meets the machine's. Kept as the moment, so that a spell of commands a second apart
/// moves the world as one long wait does.
constexpr const char* kSlewMachine = "world_slew_machine";
constexpr const char* kSlewWorld = "world_slew_world";
/// How far, in all, the machine's clock has been found set back.
constexpr const char* kSetBack = "world_machine_set_back";

/// The walked moment (the machine's reading if none is kept yet), and the line the world follows while behind.
struct KeptClock {
    Time walked = 0;
    std::optional<Time> fromMachine, fromWorld;
};

KeptClock keptClock(Database& db, Time machine) {
    KeptClock kept{.walked = machine};
    for (const Json& row :
         db.rows("SELECT name, value FROM settings WHERE name IN (?, ?, ?)", {kWorldClock, kSlewMachine, kSlewWorld})) {
        const std::string name = row.at("name");
        const Time value = row.at("value");
        if (name == kWorldClock) kept.walked = value;
        if (name == kSlewMachine) kept.fromMachine = value;
        if (name == kSlewWorld) kept.fromWorld = value;
    }
    return kept;
}

} // namespace

Time worldNow(Database& db, Time machine) {
    const auto [walked, fromMachine, fromWorld] = keptClock(db, machine);
    const bool slewing = fromMachine && fromWorld && *fromMachine <= machine;
    const Time slewed = slewing ? *fromWorld + (machine - *fromMachine) / kWorldSlew : machine;
    if (machine >= walked && slewed <= machine) {
        // Met: the machine's clock is the world's again.
        if (fromMachine || fromWorld) db.run("DELETE FROM settings WHERE name IN (?, ?)", {kSlewMachine, kSlewWorld});
        return machine;
    }
    if (slewing && slewed >= walked) return slewed;
    // Found behind off the line (first, or stepped back again): the world goes on from where it was walked.
    db.run("REPLACE INTO settings VALUES (?, ?), (?, ?)", {kSlewMachine, machine, kSlewWorld, walked});
    // The machine's clock read at least this much at the walked moment: the world's own reading, or on the line the
    // one at which the world reached it.
    const Time read = fromMachine && fromWorld ? *fromMachine + (walked - *fromWorld) * kWorldSlew : walked;
    if (read > machine) {
        db.run("INSERT INTO settings VALUES (?1, ?2) ON CONFLICT (name) DO UPDATE SET value = value + ?2",
               {kSetBack, read - machine});
    }
    return walked;
}

Time machineSetBack(Database& db) {
    return db.number("SELECT IFNULL((SELECT value FROM settings WHERE name = ?), 0)", {kSetBack});
}

std::optional<MachineLine> machineLine(Database& db, Time machine) {
    const auto [walked, fromMachine, fromWorld] = keptClock(db, machine);
    if (fromMachine && fromWorld) return MachineLine{*fromMachine, *fromWorld};
    // Not found behind yet: the world goes on from the walked moment once it is.
    if (walked <= machine) return std::nullopt;
    return MachineLine{machine, walked};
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

#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "localserver/core/calendar.h"
#include "localserver/core/database.h"
#include "localserver/core/world_time.h"

// The world's clock under any history of machine readings: stepped back and forward, set right, decades off. It
// never runs back; a right clock past what the world has told is the world's; it never leaps ahead of what it was
// told and the time that passed, nor walks decades at once; and a receipt is aged by when it was bought, whatever the
// clock did after.
namespace grelo::server {
namespace {

constexpr Time kYear = 365 * Time{kDay};
constexpr Time kStart = 1'800'000'000;

/// What the store's line is at the first start that keeps every order id: as billing keeps it.
struct Line {
    Time since = 0, machineSince = 0;
};

/// Whether a receipt dated `bought` by the machine is taken for one bought more than a week before the line.
bool agedOut(Database& db, const Line& line, Time machine, Time bought) {
    return bought < line.since - 7 * kDay && bought + kTrustedStep >= line.since &&
           bought + setBackAt(db, machine, bought) < line.machineSince;
}

struct Purchase {
    Time bought;
    bool beforeTheLine;
};

void playHistory(unsigned seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const auto pick = [&](std::initializer_list<Time> from) {
        return *(from.begin() + std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random));
    };
    Database db({}, false);
    db.script("CREATE TABLE settings (name TEXT PRIMARY KEY, value)");
    Time real = kStart, lead = 0;
    // The world's first start, on a right clock.
    Time world = worldNow(db, kStart), told = world, toldAt = kStart, lastReal = kStart;
    db.run("REPLACE INTO settings VALUES ('world_clock', ?)", {world});
    Time lastMachine = kStart;
    std::optional<Line> line;
    std::vector<Purchase> purchases = {{kStart - 9 * kDay, true}, {kStart - 30 * kDay, true}};
    int stepsBackSinceTheLine = 0;
    Time lowestSinceTheLine = std::numeric_limits<Time>::max();
    for (int event = 0; event < 80; ++event) {
        real += pick({1, 37, kHour, 8 * kHour, kDay, 3 * kDay, 10 * kDay});
        const Time before = lead;
        switch (pick({0, 0, 0, 1, 2, 3, 4, 5})) {
        case 1: lead -= pick({2, kHour, 8 * kHour, kDay, 12 * kDay, 30 * kDay, kYear}); break;
        case 2: lead += pick({2, kHour, 8 * kHour, kDay, 12 * kDay, 30 * kDay, kYear}); break;
        case 3: lead = 0; break;
        case 4: lead = pick({86'400, 0}) - real; break; // a dead battery: 1970
        case 5: lead = pick({60 * kYear, 200 * kYear}); break;
        default: break;
        }
        if (lead < before && before - lead <= kTrustedStep && line) ++stepsBackSinceTheLine;
        const Time machine = real + lead;
        const Time now = worldNow(db, machine);
        // A command walks the world to its moment.
        db.run("REPLACE INTO settings VALUES ('world_clock', ?)", {now});
        SCOPED_TRACE(testing::Message() << "event " << event << ", lead " << lead << ", world " << now - real);
        ASSERT_GE(now, world) << "ran back";
        if (lead == 0 && machine >= told) EXPECT_EQ(now, machine) << "a right clock past what it told is the world's";
        if (lead == 0) EXPECT_LE(now, std::max(machine, told + (real - toldAt))) << "ahead of a right clock";
        if (now != machine)
            EXPECT_LE(now - world, std::max(real - lastReal, machine - lastMachine))
                << "the world went faster than time and the machine's clock";
        EXPECT_LE(now - world, std::max(real - lastReal, kTrustedStep)) << "walked decades at once";
        world = now;
        lastReal = real;
        lastMachine = machine;
        if (now > told) told = now, toldAt = real;
        if (!line && event == 10) {
            const Time dating = std::abs(machine - now) > kTrustedStep ? now : machine;
            line = Line{std::max(now, dating), dating + machineSetBack(db)};
            continue;
        }
        if (line) lowestSinceTheLine = std::min(lowestSinceTheLine, machine);
        // A purchase now, on the machine's clock; and every receipt sent again.
        if (line && pick({0, 1}) == 1) purchases.push_back({machine, false});
        for (const Purchase& purchase : purchases) {
            if (!line) continue;
            const bool aged = agedOut(db, *line, machine, purchase.bought);
            if (!purchase.beforeTheLine) EXPECT_FALSE(aged) << "a purchase after the line, bought " << purchase.bought;
            // Where no purchase since the line can bear its date, and a single set-back since says how far the
            // line's reading was ahead, a receipt from before it is known old.
            if (purchase.beforeTheLine && lowestSinceTheLine > purchase.bought && stepsBackSinceTheLine <= 1 &&
                line->machineSince - machineSetBack(db) <= line->since)
                EXPECT_TRUE(aged) << "a receipt bought before the line, on " << purchase.bought << " line "
                                  << line->since << " " << line->machineSince << " count "
                                  << setBackAt(db, machine, purchase.bought) << " machine " << machine;
        }
    }
}

TEST(WorldClockRule, HoldsOverGeneratedHistoriesOfMachineReadings) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        playHistory(seed);
        if (testing::Test::HasFailure()) break;
    }
}

} // namespace
} // namespace grelo::server

#include <algorithm>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "localserver/core/calendar.h"
#include "localserver/core/database.h"
#include "localserver/core/world_time.h"

// The world's clock under any history of machine readings: stepped back and forward, set right, decades off, a new
// world begun on a dead battery. It never runs back; a right clock past what the world has told is the world's; it
// never leaps ahead of what it told and the time that passed, nor walks years at once; and a receipt is aged by when
// it was bought, whatever the clock did after.
namespace grelo::server {
namespace {

constexpr Time kYear = 365 * Time{kDay};
constexpr Time kStart = 1'800'000'000;

/// The first start that keeps every order id, as billing keeps it: by the world and by the machine, counted.
struct Line {
    Time since = 0, machineSince = 0;
};

/// Whether a receipt dated `bought` by the machine is refused as one bought more than a week before the line.
bool agedOut(Database& db, const Line& line, Time bought) {
    return bought < line.since - 7 * kDay && bought + kTrustedStep >= line.since && bought >= kEarliestTrusted &&
           !machineMayHaveRead(db, bought);
}

struct Purchase {
    Time bought;
    bool beforeTheLine;
    /// Dated by a reading that the world took as the machine's clock.
    bool trusted = true;
};

class History {
public:
    explicit History(unsigned seed) : random_(seed), keepsIdsAt_(static_cast<int>(seed % 20)) {
        db_.script("CREATE TABLE settings (name TEXT PRIMARY KEY, value)");
        // Every sixth world is begun on a dead battery; every sixth other was walked ahead by a release that dated
        // by a machine running ahead, since set right.
        if (seed % 6 == 0) lead_ = 86'400 - kStart, begunWrong_ = true;
        if (seed % 6 == 3) {
            db_.run("INSERT INTO settings VALUES (?, ?)", {kWorldClock, kStart + pick({kHour, 3 * kDay, 30 * kDay})});
        }
    }

    void play() {
        read(false);
        if (db_.number("SELECT value FROM settings WHERE name = ?", {kWorldClock}) > real_) moveWhatTheMachineDated();
        for (int event = 0; event < 80; ++event) {
            SCOPED_TRACE(testing::Message() << "event " << event);
            real_ += pick({1, 37, kHour, 8 * kHour, kDay, 3 * kDay, 10 * kDay});
            step();
            read(event == keepsIdsAt_);
            if (testing::Test::HasFailure()) return;
        }
    }

private:
    Time pick(std::initializer_list<Time> from) {
        return *(from.begin() + std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random_));
    }

    /// The machine's clock moves: stepped back or forward by seconds to a year, set right, a dead battery's 1970, or
    /// decades ahead.
    void step() {
        switch (pick({0, 0, 0, 1, 2, 3, 4, 5})) {
        case 1: lead_ -= pick({2, kHour, 8 * kHour, kDay, 12 * kDay, 30 * kDay, kYear}); break;
        case 2: lead_ += pick({2, kHour, 8 * kHour, kDay, 12 * kDay, 30 * kDay, kYear}); break;
        case 3: lead_ = 0; break;
        case 4: lead_ = pick({86'400, 0}) - real_; break;
        case 5: lead_ = pick({60 * kYear, 200 * kYear}); break;
        default: break;
        }
    }

    /// What that release dated by the machine, moved at the start onto the world's clock, as the one-time steps do.
    void moveWhatTheMachineDated() {
        const Time ahead = db_.number("SELECT value FROM settings WHERE name = ?", {kWorldClock}) - real_;
        for (int row = 0; row < 6; ++row) {
            const Time at = real_ - kHour + static_cast<Time>(random_() % static_cast<unsigned>(3 * ahead + kHour));
            const Time moved = whenTheMachineReads(db_, real_ + lead_, at);
            dated_.push_back({at, moved});
            if (moved > told_) told_ = moved, toldAt_ = real_;
        }
    }

    /// A moved moment falls due neither before the machine's clock reads it nor more than a second after, by every
    /// path there: a jump, a set-right, steps back, or the clock's own pace. A clock gone wrong reads none of them.
    void checkDated(Time machine, Time now, bool trusted) {
        if (!trusted) readWrong_ = true;
        if (trusted) farthest_ = std::max(farthest_, machine);
        if (readWrong_) return;
        for (const auto& [at, moved] : dated_) {
            SCOPED_TRACE(testing::Message() << "dated " << at << ", moved " << moved);
            if (now >= moved) EXPECT_GE(farthest_, at) << "due before the machine read it";
            if (farthest_ > at) EXPECT_GE(now, moved) << "due after the machine read it";
        }
    }

    /// A command at the machine's reading, which walks the world to its moment; `keepsIds` makes it the first start
    /// that keeps every order id.
    void read(bool keepsIds) {
        const Time machine = real_ + lead_;
        const Time now = worldNow(db_, machine);
        db_.run("REPLACE INTO settings VALUES (?, ?)", {kWorldClock, now});
        SCOPED_TRACE(testing::Message() << "lead " << lead_ << ", world " << now - real_);
        if (world_) checkClock(machine, now);
        checkDated(machine, now, trustedReading(world_.value_or(now), machine));
        world_ = std::max(world_.value_or(now), now);
        if (now > told_) told_ = now, toldAt_ = real_;
        lastReal_ = real_, lastMachine_ = machine;
        if (keepsIds) keepIdsFrom(machine, now);
        if (line_) checkReceipts(machine, trustedReading(now, machine));
    }

    void checkClock(Time machine, Time now) {
        ASSERT_GE(now, *world_) << "ran back";
        if (lead_ == 0 && machine >= told_) EXPECT_EQ(now, machine) << "a right clock past what it told is the world's";
        // Ahead of a right clock only by what it told and the time since, or by no more than at the last right
        // reading: a clock stepped back and set right, however masked by the time between, leaps nothing.
        // Where the world was last at a machine that ran ahead, a step back from there and a set-right before it
        // passes what the world told cannot be told from a clock set right and a quiet spell: the world slews the
        // jump, at half its length.
        if (lead_ == 0 && leadWhenMet_ <= 0) {
            EXPECT_LE(now, std::max({machine, told_ + (real_ - toldAt_), machine + rightLead_}))
                << "ahead of a right clock";
        }
        if (lead_ == 0) rightLead_ = std::max<Time>(0, now - machine);
        if (now == machine) leadWhenMet_ = lead_;
        // Short of what it told, the world keeps to the line that moved what the machine dated, at the moment of
        // the farthest the machine has read, however long it stood.
        if (now != machine && now > told_)
            EXPECT_LE(now - *world_, std::max(real_ - lastReal_, machine - lastMachine_))
                << "the world went faster than time and the machine's clock";
        // A world begun on a dead battery takes its first right reading, however far: it has told nothing true.
        const bool firstRight = begunWrong_ && machine >= kEarliestTrusted;
        if (firstRight) begunWrong_ = false;
        if (!firstRight) EXPECT_LE(now - *world_, std::max(real_ - lastReal_, kTrustedStep)) << "walked years at once";
        EXPECT_GE(now, kEarliestTrusted) << "a world in the days before any release";
    }

    void keepIdsFrom(Time machine, Time now) {
        const bool trusted = trustedReading(now, machine);
        const Time dating = trusted ? machine : now;
        line_ = Line{std::max(now, dating), trusted ? dating + machineSetBack(db_) : now};
        db_.run("REPLACE INTO settings VALUES (?, ?)", {kMachineFrom, dating});
        from_ = dating, lastRead_ = machine, readBelow_.clear();
        purchases_ = {{dating - 9 * kDay, true}, {dating - 30 * kDay, true}};
    }

    /// A purchase now, on the machine's clock; and every receipt sent again.
    void checkReceipts(Time machine, bool trusted) {
        // What the machine read below the line: each reading, and the moments it ran through from the last.
        if (machine >= kEarliestTrusted) {
            const Time low = lastRead_ >= kEarliestTrusted && lastRead_ <= machine ? lastRead_ : machine;
            if (low < from_) readBelow_.emplace_back(low, std::min(machine, from_));
            lastRead_ = machine;
        }
        if (pick({0, 1}) == 1) purchases_.push_back({machine, false, trusted});
        for (const Purchase& purchase : purchases_) {
            const bool aged = agedOut(db_, *line_, purchase.bought);
            SCOPED_TRACE(testing::Message() << "bought " << purchase.bought << ", line " << line_->since);
            if (!purchase.beforeTheLine) {
                EXPECT_FALSE(aged) << "a purchase after the line";
                // Nor by the count that the releases before compare on, which know only a clock that is trusted.
                if (purchase.trusted)
                    EXPECT_GE(purchase.bought + machineSetBack(db_), line_->machineSince) << "after the line, counted";
            }
            // Where every moment that the machine read below the line is after its date, or every one before it, a
            // receipt from before the line is known old, though the clock is set back below it.
            const bool unread =
                std::ranges::all_of(readBelow_, [&](const auto& read) { return read.first > purchase.bought; }) ||
                std::ranges::all_of(readBelow_, [&](const auto& read) { return read.second < purchase.bought; });
            if (purchase.beforeTheLine && unread && purchase.bought >= kEarliestTrusted)
                EXPECT_TRUE(aged) << "a receipt from before";
        }
    }

    std::mt19937 random_;
    Database db_{{}, false};
    Time real_ = kStart, lead_ = 0;
    std::optional<Time> world_;
    Time told_ = 0, toldAt_ = kStart, lastReal_ = kStart, lastMachine_ = kStart;
    Time rightLead_ = 0, leadWhenMet_ = 0;
    bool begunWrong_ = false;
    int keepsIdsAt_;
    std::optional<Line> line_;
    std::vector<Purchase> purchases_;
    /// Moments dated by the machine and moved onto the world's clock; the farthest trusted reading since.
    std::vector<std::pair<Time, Time>> dated_;
    Time farthest_ = 0;
    bool readWrong_ = false;
    Time from_ = 0, lastRead_ = 0;
    std::vector<std::pair<Time, Time>> readBelow_;
};

TEST(WorldClockRule, HoldsOverGeneratedHistoriesOfMachineReadings) {
    for (unsigned seed = 1; seed <= 600; ++seed) {
        SCOPED_TRACE(seed);
        History(seed).play();
        if (testing::Test::HasFailure()) break;
    }
}

} // namespace
} // namespace grelo::server

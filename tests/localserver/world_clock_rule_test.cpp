#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <span>
#include <utility>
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
/// A right clock reads no earlier than the release was made.
const Time kStart = std::max<Time>(1'800'000'000, releasedOn() + kDay);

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
    /// Dated by a moment that the machine read since the line, sent only later.
    bool read = false;
};

/// A span of the machine's calendar that it read.
using Span = std::pair<Time, Time>;

bool within(const std::vector<Span>& spans, Time at) {
    return std::ranges::any_of(spans, [&](const Span& span) { return span.first <= at && at <= span.second; });
}

class History {
public:
    explicit History(unsigned seed) : random_(seed), keepsIdsAt_(static_cast<int>(seed % 20)) {
        db_.script("CREATE TABLE settings (name TEXT PRIMARY KEY, value)");
        // Every sixth world is begun on a dead battery, every sixth other far off (half of those far ahead and set
        // right within the spell); every sixth other was walked ahead by a release that dated by a machine running
        // ahead, since set right.
        if (seed % 6 == 0)
            lead_ = pick({86'400, 946'684'800, 1'262'304'000, releasedOn() - 90 * kDay}) - kStart, begunWrong_ = true;
        if (seed % 12 == 1) lead_ = pick({3 * kYear + 2 * kDay, -(3 * kYear + 2 * kDay), 33 * kYear});
        if (seed % 12 == 7) lead_ = pick({kTrustedStep + kDay, 33 * kYear}), setRightSoon_ = true;
        // A first reading just before the release's date, on a clock that runs on past it.
        if (seed % 6 == 2) {
            lead_ = releasedOn() - pick({kMinute, kHour, 2 * kDay}) - kStart, begunWrong_ = true;
            script_ = {{anySize(3 * kDay), kRunsOn}, {3 * kDay + anySize(40 * kDay), kRunsOn}};
        }
        // The same, run on past the date through a shutdown longer or shorter than the clock lags (so that it may come
        // up still behind the world's own days), then through up to three more, each shorter or longer than what it
        // lags, and set right in the last boot after the trust spell, or at a boot.
        if (seed % 12 == 10) {
            const Time short_ = pick({kMinute, kHour, 2 * kDay});
            lead_ = releasedOn() - short_ - kStart, begunWrong_ = true;
            script_ = {{anySize(2 * kDay), kRunsOn}, {anySize(13 * kDay), kRunsOn, true}};
            for (Time boots = pick({0, 1, 2, 3}); boots > 0; --boots)
                script_.push_back(
                    {pick({0, 1}) == 1 ? anySize(short_ - 1) : short_ + anySize(13 * kDay), kRunsOn, true});
            script_.push_back({kTrustSpell + anySize(20 * kDay), 0, pick({0, 1}) == 1});
        }
        // A dead battery set right by hand in steps: first a moment past the release's date, still wrong, then right.
        if (seed % 6 == 5) {
            lead_ = 86'400 - kStart, begunWrong_ = true;
            script_ = {{anySize(5 * kMinute), releasedOn() + (kStart - releasedOn()) / 2}, {anySize(4 * kMinute), 0}};
            // Or set a minute to days past the right clock first, and back to it minutes to days later.
            // Later than a calendar's drift from the steady clock would hide the overshoot in.
            const Time ahead = kMinute + anySize(3 * kDay);
            Time later = 0;
            if (seed % 12 == 11) {
                script_ = {{anySize(5 * kMinute), 0, false, ahead},
                           {pick({0, 1}) == 1
                                ? anySize(4 * kMinute)
                                : kTrustSpell + anySize(std::min<Time>(3 * kDay, (ahead - 3) * 1000 - kTrustSpell)),
                            0}};
                // Or corrected at a later boot: the machine comes up right after a shutdown shorter than the
                // overshoot, or comes up on the overshoot run on and is corrected in that boot.
                later = pick({0, 1, 2});
                if (later == 1) script_.back() = {anySize(ahead - 1), 0, true};
                if (later == 2) script_.insert(script_.end() - 1, {anySize(3 * kDay), kRunsOn, true});
            }
            // Stepped back onto a clock no right one reads, before the release's date, after the overshoot or after
            // the set-right, and set right minutes later.
            if (pick({0, 1, 2}) == 0 && later == 0) {
                const Scripted wrong{anySize(3 * kMinute), releasedOn() - anySize(300 * kDay), false, 0, kWrong};
                script_.insert(pick({0, 1}) == 1 ? script_.end() - 1 : script_.end(), wrong);
                if (script_.back().expect == kWrong)
                    script_.push_back({2 * kMinute + anySize(kHour), 0, false, 0, kMet});
            }
        }
        // A board without a clock battery, up a minute: its last shutdown's time, which a time daemon sets right
        // minutes later.
        if (seed % 12 == 4) {
            steady_ = pick({30, 200});
            lead_ = std::max(-pick({kHour, 3 * kDay, 40 * kDay}), releasedOn() - kStart);
            script_ = {{anySize(8 * kMinute), 0}};
        }
        firstFar_ = seed % 6 == 1 && kStart + lead_ - releasedOn() > kTrustedStep;
        if (seed % 6 == 3) {
            const Time ahead = pick({kHour, 3 * kDay, 30 * kDay});
            db_.run("INSERT INTO settings VALUES (?, ?)", {kWorldClock, kStart + ahead});
            allowed_ = ahead;
        }
        leadAtStep_ = lead_, steppedAt_ = steady_;
    }

    /// Plays the history to its end or its first fault; whether it broke.
    bool play() {
        const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
        const int parts = result.total_part_count();
        read(false);
        if (db_.number("SELECT value FROM settings WHERE name = ?", {kWorldClock}) > real_) moveWhatTheMachineDated();
        for (int event = 0; event < 80 && result.total_part_count() == parts; ++event) {
            SCOPED_TRACE(testing::Message() << "event " << event);
            pass();
            read(event == keepsIdsAt_);
        }
        return result.total_part_count() != parts;
    }

private:
    Time pick(std::initializer_list<Time> from) {
        return *(from.begin() + std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random_));
    }
    /// From a second to `most`, as evenly over the orders of size as over each.
    Time anySize(Time most) {
        return static_cast<Time>(std::exp(std::uniform_real_distribution<double>(0, std::log(double(most)))(random_)));
    }

    /// Time passes on the steady clock, and the machine's calendar may move at any moment within it: stepped back or
    /// forward by any size, set right, halved, a dead battery's, or decades ahead; a server started again between,
    /// in the same boot or after a reboot.
    void pass() {
        checkMet_ = std::exchange(setRightSoon_, false);
        // A step of the few that a history begins with: set right, or to a reading of its own.
        std::optional<Scripted> scripted;
        if (!script_.empty()) scripted = script_.front(), script_.erase(script_.begin());
        setRightNow_ = scripted && scripted->reading != kRunsOn && scripted->expect == kSetRight;
        checkMet_ = checkMet_ || setRightNow_ || (scripted && scripted->expect == kMet);
        const Time spell = scripted            ? scripted->spell
                           : checkMet_         ? anySize(kTrustSpell - 1)
                           : pick({0, 1}) == 1 ? anySize(40 * kDay)
                                               : pick({kTrustSpell, kTrustSpell + 1, 3 * kTrustSpell});
        const Time before = std::uniform_int_distribution<Time>(0, spell)(random_);
        const Time was = real_ + lead_, wasLead = lead_, steadyWas = steady_;
        const bool reboot = scripted ? scripted->reboot : !checkMet_ && pick({0, 0, 0, 0, 0, 0, 0, 1}) == 1;
        switch (checkMet_ ? 3 : scripted ? 0 : pick({0, 0, 0, 1, 2, 3, 4, 5, 6})) {
        case 1: lead_ -= anySize(40 * kYear); break;
        case 2: lead_ += anySize(40 * kYear); break;
        case 3: lead_ = 0; break;
        case 4: lead_ /= 2; break;
        case 5: lead_ = pick({86'400, 946'684'800}) - (real_ + spell); break;
        case 6: lead_ = pick({2 * kYear, 5 * kYear, 60 * kYear}); break;
        default: break;
        }
        if (scripted && scripted->reading != kRunsOn && scripted->reading != 0)
            lead_ = scripted->reading - (real_ + spell);
        if (setRightNow_ && scripted->ahead != 0) lead_ = scripted->ahead;
        real_ += spell;
        const Time now = real_ + lead_;
        if (reboot) {
            // What it read after the last reading and before this one, around the reboot, nothing tells: it may
            // have run through every moment between them, but a purchase there is known by no reading.
            ++boot_, steady_ = 30;
            readWhole(was, now, true);
        } else {
            steady_ += spell;
            readNow({was, was + before}), readNow({now - (spell - before), now});
            readWhole(was, now, false, spell);
        }
        // A step within what a drifting calendar may differ by is none. A spell goes on across a reboot where the
        // reading does not go back: nothing tells the time between two boots, and the spells are summed.
        if (reboot) {
            ranBefore_ = now >= was ? ranBefore_ + steadyWas - steppedAt_ : 0;
            steppedAt_ = steady_, leadAtStep_ = lead_;
        } else if (std::abs(lead_ - leadAtStep_) > 2 + (steady_ - steppedAt_) / 1000) {
            steppedAt_ = steady_ - (spell - before), leadAtStep_ = lead_, ranBefore_ = 0;
        }
        if (reboot && lead_ == 0 && wasLead == 0 && rightSince_) {
            rightBefore_ += steadyWas - rightSince_->second;
            rightSince_ = std::pair{boot_, steady_};
        } else if (lead_ != 0 || wasLead != 0 || reboot) {
            rightSince_.reset(), rightBefore_ = 0;
        }
    }

    /// What the machine truly read between two readings.
    void readNow(Span span) {
        if (line_ && span.first <= span.second) read_.push_back(span);
    }
    /// The most that the steady clock lets the machine have read between two readings: as long as it ran, from the one
    /// and up to the other; across a reboot, all between where it went forward.
    void readWhole(Time was, Time now, bool reboot, Time ran = 0) {
        if (!line_) return;
        if (reboot) {
            mayRead_.emplace_back(was <= now ? was : now, now);
        } else {
            mayRead_.emplace_back(was, was + ran), mayRead_.emplace_back(now - ran, now);
        }
    }

    /// What that release dated by the machine, moved at the start onto the world's clock, as the one-time steps do.
    void moveWhatTheMachineDated() {
        const Time ahead = db_.number("SELECT value FROM settings WHERE name = ?", {kWorldClock}) - real_;
        for (int row = 0; row < 6; ++row) {
            const Time at = real_ - kHour + static_cast<Time>(random_() % static_cast<unsigned>(3 * ahead + kHour));
            const Time moved = whenTheMachineReads(db_, real_ + lead_, at);
            dated_.push_back({at, moved});
            allowed_ = std::max(allowed_, moved - at);
        }
    }

    /// A moved moment falls due never before the machine's clock reads it, or a right clock does, by every path there:
    /// a jump, a set-right, steps back, or the clock's own pace. The line it was moved by is this release's own, which
    /// the world does not keep to past its walked moment: it may fall due late, and with the machine set back the world
    /// reaches it at its own pace. A clock gone wrong reads none of them.
    void checkDated(Time machine, Time now, bool trusted) {
        if (!trusted) readWrong_ = true;
        if (trusted) farthest_ = std::max(farthest_, machine);
        if (readWrong_) return;
        for (const auto& [at, moved] : dated_) {
            SCOPED_TRACE(testing::Message() << "dated " << at << ", moved " << moved);
            if (now >= moved) EXPECT_GE(std::max(farthest_, real_), at) << "due before the machine read it";
        }
    }

    /// A command at the machine's reading, which walks the world to its moment; `keepsIds` makes it the first start
    /// that keeps every order id.
    void read(bool keepsIds) {
        const Time machine = real_ + lead_;
        // Right since this reading, as far as the world can tell.
        if (lead_ == 0 && !rightSince_) rightSince_ = std::pair{boot_, steady_};
        const bool onToldLine =
            db_.number("SELECT COUNT(*) FROM settings WHERE name = 'world_line_told_until' AND value > ?", {machine}) !=
            0;
        if (db_.number("SELECT COUNT(*) FROM settings WHERE name = ?", {kWorldClock}) == 0) {
            firstUntrusted_ = machine < releasedOn() || machine - releasedOn() > kTrustedStep;
            // Before the release's date, as a dead battery's: no machine runs a build before it was made.
            begunWrong_ = begunWrong_ || machine < releasedOn();
        }
        // A new world's own days, which began no earlier than the release's date and went on at the steady clock's
        // pace: never ahead of a right clock, so a reading behind them is a clock gone wrong.
        const bool wasUnanchored = firstUntrusted_ && !anchored_;
        const Time ownDays =
            !world_ ? releasedOn() : *world_ + (ownBoot_ == boot_ ? std::max<Time>(0, steady_ - ownSteady_) : 0);
        const Time setBack = machineSetBack(db_);
        const Time now = worldNow(db_, machine, {boot_, steady_});
        ownBoot_ = boot_, ownSteady_ = steady_;
        const bool unanchored = firstUntrusted_ && !anchored_;
        if (wasUnanchored && machine < ownDays)
            EXPECT_NE(now, machine) << "a new world took a reading behind its own days";
        // A line the world doubts (a new world's first reading in the first minutes of a boot, a line just set right)
        // stepped ahead of within the trust spell, in its boot: the clock set right again.
        // A held line run on through a shutdown stays doubted in the next boot too: its reading ahead of the last by at
        // least what the line lags a right clock may be the clock set right while the machine was off.
        const bool carried = doubt_ && doubt_->lag > 0 && doubt_->boot != boot_;
        const bool doubtStep = doubt_ && (carried ? machine - doubt_->last >= doubt_->lag
                                                  : doubt_->boot == boot_ &&
                                                        (steady_ - doubt_->steady < doubt_->spell || doubt_->lag > 0) &&
                                                        lead_ - doubt_->lead > 2 + (steady_ - doubt_->steady) / 1000);
        // The line set right in a boot before, which the machine's clock ran on through the shutdown: a reading that
        // does not go back from what the world told is on it still; one behind that, where a right clock may read, is
        // the overshoot corrected while the machine was off.
        bool overshotAcross = false;
        // Taken on before the trust spell of the line set right was over: doubted for the trust spell.
        bool takenOnYoung = false;
        Time floorThen = 0;
        if (!doubtStep && setRight_ && setRight_->boot != boot_ && world_ && trustedReading(*world_, machine)) {
            floorThen = setRight_->floor + std::max<Time>(0, *world_ - setRight_->machine);
            if (machine >= *world_) {
                takenOnYoung = *world_ - setRight_->machine < kTrustSpell;
                setRight_ = SetRightLine{boot_, steady_, lead_, floorThen, machine};
            } else {
                overshotAcross = machine >= floorThen;
            }
        }
        // Stepped back from the line set right, however long after, to where a right clock may read: the clock set
        // right overshot, and the world goes back to the reading with what it dated.
        const bool overshot =
            overshotAcross ||
            (!doubtStep && setRight_ && setRight_->boot == boot_ &&
             lead_ - setRight_->lead < -(2 + (steady_ - setRight_->steady) / 1000) &&
             machine >= setRight_->floor + (steady_ - setRight_->steady) && world_ && trustedReading(*world_, machine));
        // The least a right clock reads now, as the record tells it.
        Time floor = releasedOn();
        if (doubt_ && doubt_->floor != 0)
            floor = std::max(
                floor, doubt_->floor + (doubt_->boot == boot_ ? steady_ - doubt_->steady : doubt_->last - doubt_->at));
        if (setRight_ && setRight_->boot == boot_)
            floor = std::max(floor, setRight_->floor + steady_ - setRight_->steady);
        floor = std::max(floor, floorThen);
        // What a new world dated on a clock it did not trust, or on one it doubts, is moved onto the reading that sets
        // it right (`Registry::anchor`), and only there.
        const bool anchoring = db_.number("SELECT COUNT(*) FROM settings WHERE name = ?", {kWorldAnchoring}) != 0;
        if (overshot) EXPECT_TRUE(anchoring) << "an overshoot corrected was not moved back";
        if (anchoring) {
            EXPECT_TRUE(unanchored || doubtStep || overshot) << "moved onto a reading it had no cause to";
            EXPECT_GE(machine, releasedOn()) << "moved onto a clock that no right one reads";
            EXPECT_EQ(now, machine) << "moved short of the reading";
            anchored_ = true;
            db_.run("DELETE FROM settings WHERE name = ?", {kWorldAnchoring});
        }
        if (doubtStep && world_ && machine > *world_ && trustedReading(*world_, machine))
            EXPECT_TRUE(anchoring) << "a doubted line set right within the spell was walked, not moved";
        if (setRightNow_) EXPECT_TRUE(anchoring) << "a wrong clock set right within the spell was walked, not moved";
        // The same clock run on from a reading the world did not trust, in the same boot, however far past the
        // release's date.
        const bool onHeld =
            held_ && held_->boot == boot_ && std::abs(lead_ - held_->lead) <= 2 + (steady_ - held_->steady) / 1000;
        if (onHeld) EXPECT_FALSE(anchoring || now == machine) << "took a reading on the line of one it did not trust";
        // Taken in another boot, not gone back from the last reading on such a line: the same clock run on through a
        // shutdown, as far as anything tells, doubted for its whole boot.
        const bool runOn = anchoring && held_ && held_->boot != boot_ && machine >= held_->last;
        // A held clock lags a right one by at least how far its reading lay behind the world's own days.
        const Time lag = runOn ? held_->lag : 0;
        // Moved on at the boot by less than setting it right would move it, it is the held line still.
        const bool stillHeld = runOn && machine - held_->last < lag;
        if (unanchored && !anchoring && onHeld) {
            held_->last = machine;
        } else if (unanchored && !anchoring && machine < std::max(now, releasedOn())) {
            // Behind the world's own days, by at least what the held clock lags a right one.
            held_ = Doubt{boot_, steady_, lead_, 0, machine, std::max(now, releasedOn()) - machine};
        } else {
            held_.reset();
        }
        // The line set right in this boot: kept until another boot or a step ahead of it that is followed.
        if (anchoring) {
            setRight_ = SetRightLine{boot_, steady_, lead_, floor, machine};
        } else if (setRight_ &&
                   (setRight_->boot != boot_ || lead_ - setRight_->lead > 2 + (steady_ - setRight_->steady) / 1000) &&
                   (now == machine || (world_ && trustedReading(*world_, machine)) || machineSetBack(db_) > setBack)) {
            setRight_.reset();
        }
        if (anchoring && overshot) {
            doubt_ = Doubt{boot_, steady_, lead_, kTrustSpell, machine};
        } else if (anchoring || (!world_ && now == machine && steady_ < kTrustSpell)) {
            // Moved at a boot, it may still be the held line run on through a long shutdown: a step ahead in that
            // boot, or in any boot after, is the clock set right. A young boot's first reading is no later than a
            // right clock.
            doubt_ = Doubt{boot_,   steady_,
                           lead_,   stillHeld ? kWholeBoot : kTrustSpell,
                           machine, carried ? doubt_->lag : lag,
                           0,       stillHeld ? machine + lag : anchoring ? 0 : machine,
                           machine};
        } else if (doubt_ && doubt_->lag > 0 &&
                   !(now == machine || (world_ && trustedReading(*world_, machine)) || machineSetBack(db_) > setBack)) {
            // A reading it does not take, near or behind once it has run steadily, tells nothing of a line it carries
            // across boots.
        } else if (carried && machine >= doubt_->last) {
            // Short of what setting it right moves it on by: it lags as much still, through any number of boots.
            doubt_ = Doubt{boot_, steady_, lead_, kWholeBoot, machine, doubt_->lag, 0, machine + doubt_->lag, machine};
        } else if (takenOnYoung) {
            doubt_ = Doubt{boot_, steady_, lead_, kTrustSpell, machine};
        } else if (doubt_ &&
                   (doubt_->boot != boot_ || (steady_ - doubt_->steady >= doubt_->spell && doubt_->lag == 0))) {
            doubt_.reset();
        } else if (doubt_) {
            doubt_->last = std::max(doubt_->last, machine);
        }
        // A new world that has taken no reading yet dates no receipt by the machine.
        const bool took = !(firstUntrusted_ && !anchored_) && trustedReading(now, machine);
        db_.run("REPLACE INTO settings VALUES (?, ?)", {kWorldClock, now});
        // A new world's first reading far past the release's date is a clock not set yet: the world begins at that
        // date, and set right within the spell it is at the right clock, never where that reading was.
        if (!world_ && firstFar_) EXPECT_EQ(now, releasedOn()) << "begun where the clock was not set yet";
        if (std::exchange(checkMet_, false)) EXPECT_EQ(now, machine) << "set right within the spell, not met";
        SCOPED_TRACE(testing::Message() << "lead " << lead_ << ", world " << now - real_ << ", allowed " << allowed_);
        // What the world took from the machine, and the moments it moved, are what it told; the lead it has on a right
        // clock grows by nothing else.
        if (now == machine || onToldLine) allowed_ = std::max(allowed_, now - real_);
        if (world_ && !overshot) checkClock(machine, now);
        checkDated(machine, now, trustedReading(world_.value_or(now), machine));
        world_ = overshot ? now : std::max(world_.value_or(now), now);
        told_ = std::max(told_, now);
        if (keepsIds) keepIdsFrom(machine, now, took);
        if (line_) checkReceipts(machine, took);
    }

    void checkClock(Time machine, Time now) {
        ASSERT_GE(now, *world_) << "ran back";
        // So nothing falls due early on a right clock, but by what the world took from the machine.
        EXPECT_LE(now - real_, allowed_) << "ahead of a right clock by more than it told and the time since";
        const bool runSteadily =
            rightSince_ && rightSince_->first == boot_ && rightBefore_ + steady_ - rightSince_->second >= kTrustSpell;
        if (lead_ == 0 && machine >= told_ && (trustedReading(*world_, machine) || runSteadily))
            EXPECT_EQ(now, machine) << "a right clock past what it told is the world's";
        // Years at once only on a reading that has run steadily since it was stepped, or the first that a dead
        // battery's world takes (from the release's date on, and not far past it): it has told nothing true.
        const bool firstRight =
            begunWrong_ && machine >= releasedOn() && machine - std::max(*world_, releasedOn()) <= kTrustedStep;
        // Until then the line it did not trust may run on past the release's date.
        if (now == machine) begunWrong_ = false;
        const bool steadySinceStep = ranBefore_ + steady_ - steppedAt_ >= kTrustSpell;
        if (now - *world_ > std::max(real_ - lastReal_, kTrustedStep) && !firstRight)
            EXPECT_TRUE(steadySinceStep) << "walked years on a reading that had not run steadily ";
        lastReal_ = real_;
        EXPECT_GE(now, kEarliestTrusted) << "a world in the days before any release";
    }

    void keepIdsFrom(Time machine, Time now, bool trusted) {
        const Time dating = trusted ? machine : now;
        line_ = Line{std::max(now, dating), trusted ? dating + machineSetBack(db_) : now};
        db_.run("REPLACE INTO settings VALUES (?, ?)", {kMachineFrom, dating});
        keepLastReading(db_, machine, {boot_, steady_});
        purchases_ = {{dating - 9 * kDay, true}, {dating - 30 * kDay, true}, {dating - 20 * kDay, true}};
        sentUpTo_ = 0;
        read_ = {{dating, dating}}, mayRead_ = {{dating, dating}};
    }

    /// A purchase now, on the machine's clock, and one within what it read since the last reading, whose verify
    /// comes only now; and every receipt sent again.
    void checkReceipts(Time machine, bool trusted) {
        if (machine >= kEarliestTrusted) read_.emplace_back(machine, machine);
        if (pick({0, 1}) == 1) purchases_.push_back({machine, false, trusted});
        if (!read_.empty() && pick({0, 1}) == 1) {
            const Span span = read_[std::uniform_int_distribution<std::size_t>(0, read_.size() - 1)(random_)];
            const Time at = std::uniform_int_distribution<Time>(span.first, span.second)(random_);
            if (at >= kEarliestTrusted && at >= line_->since - 7 * kDay - kTrustedStep)
                purchases_.push_back({at, at < line_->since, false, true});
        }
        // Every receipt is sent again now and then, the new ones at once.
        const std::size_t sentFrom = ++reads_ % 8 == 0 ? 0 : sentUpTo_;
        sentUpTo_ = purchases_.size();
        for (const Purchase& purchase : std::span(purchases_).subspan(std::min(sentFrom, purchases_.size()))) {
            const bool aged = agedOut(db_, *line_, purchase.bought);
            SCOPED_TRACE(testing::Message() << "bought " << purchase.bought << ", line " << line_->since);
            if (!purchase.beforeTheLine || purchase.read) {
                EXPECT_FALSE(aged) << "a purchase on a moment the machine read";
                // Nor by the count that the releases before compare on, which know only a clock that is trusted.
                if (purchase.trusted && !purchase.beforeTheLine)
                    EXPECT_GE(purchase.bought + machineSetBack(db_), line_->machineSince) << "after the line, counted";
            }
            // A moment that the machine cannot have read since the line, though the clock is set back below it: a
            // receipt of it is one from before, unless dated by a clock gone wrong.
            if (purchase.beforeTheLine && !purchase.read && !within(mayRead_, purchase.bought) &&
                purchase.bought >= kEarliestTrusted && purchase.bought + kTrustedStep >= line_->since)
                EXPECT_TRUE(aged) << "a receipt from before";
        }
    }

    /// A line the world had cause to doubt: its boot, the steady clock then, the machine's lead on it, for how long of
    /// the steady clock, and its last reading; for a held line run on, the least it lags a right clock (0 for none).
    struct Doubt {
        Time boot, steady, lead, spell, last, lag = 0, first = 0;
        /// Where the line tells it, the least a right clock read at its reading (0 for none), and that reading.
        Time floor = 0, at = 0;
    };
    /// The line set right in a boot, and the least a right clock read then.
    struct SetRightLine {
        Time boot, steady, lead, floor, machine;
    };
    std::optional<SetRightLine> setRight_;
    static constexpr Time kWholeBoot = std::numeric_limits<Time>::max();

    std::mt19937 random_;
    Database db_{{}, false};
    Time real_ = kStart, lead_ = 0, steady_ = 1000, boot_ = 1;
    std::optional<Time> world_;
    Time told_ = 0, lastReal_ = kStart, allowed_ = 0;
    /// Where the calendar was last stepped, on the steady clock of this boot, and the spell since in boots before.
    Time steppedAt_ = 0, leadAtStep_ = 0, ranBefore_ = 0;
    /// The boot and the steady clock of the last reading, from which a new world's own days went on.
    Time ownBoot_ = 0, ownSteady_ = 0;
    /// Since when, on the steady clock of which boot, the machine's clock has been right.
    std::optional<std::pair<Time, Time>> rightSince_;
    Time rightBefore_ = 0;
    bool begunWrong_ = false, firstFar_ = false, setRightSoon_ = false, checkMet_ = false;
    bool firstUntrusted_ = false, anchored_ = false, setRightNow_ = false;
    std::optional<Doubt> held_, doubt_;
    /// The steps a history begins with: each after a spell, to a reading (0: the right clock; `kRunsOn`: none, the
    /// clock running on), and whether the machine boots in it.
    static constexpr Time kRunsOn = -1;
    /// What a step is: the clock set right, which is moved onto; a clock gone wrong; or the clock right again after
    /// one, which the world meets.
    enum Expect { kSetRight, kWrong, kMet };
    struct Scripted {
        Time spell, reading;
        bool reboot = false;
        /// Past the right clock by this much, where the reading is the right clock's.
        Time ahead = 0;
        Expect expect = kSetRight;
    };
    std::vector<Scripted> script_;
    int keepsIdsAt_;
    std::optional<Line> line_;
    std::vector<Purchase> purchases_;
    std::size_t reads_ = 0, sentUpTo_ = 0;
    /// What the machine read since the line, and the most the steady clock lets it have read.
    std::vector<Span> read_, mayRead_;
    /// Moments dated by the machine and moved onto the world's clock; the farthest trusted reading since.
    std::vector<std::pair<Time, Time>> dated_;
    Time farthest_ = 0;
    bool readWrong_ = false;
};

TEST(WorldClockRule, HoldsOverGeneratedHistoriesOfMachineReadings) {
    // Every history is played, so that a broken rule shows how many it breaks.
    constexpr unsigned kHistories = 400;
    // Another GRELO_HISTORIES_SEED plays another 400 of the same shapes.
    const char* named = std::getenv("GRELO_HISTORIES_SEED");
    const unsigned from =
        1 + kHistories * (named == nullptr ? 0 : static_cast<unsigned>(std::strtoul(named, nullptr, 10)));
    unsigned broke = 0;
    for (unsigned seed = from; seed < from + kHistories; ++seed) {
        SCOPED_TRACE(seed);
        if (History(seed).play()) ++broke;
    }
    EXPECT_EQ(broke, 0u) << broke << " of " << kHistories << " histories broke";
}

} // namespace
} // namespace grelo::server

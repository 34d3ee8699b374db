#include "localserver/core/world_clock_record.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace grelo::server::world_clock {

/// Whether a new world takes the reading as its first: it has told nobody anything true, but a clock before the
/// release's date is wrong (no machine runs a build before it was made), and one far past it has not been set yet and
/// would carry the world there for good.
bool firstTrusted(Time machine, Time walked, Time released) {
    return machine >= released && machine - std::max(walked, released) <= kTrustedStep;
}

bool trusted(const ClockRecord& record, Time walked, Time machine) {
    return record.unanchored || !record.clock ? firstTrusted(machine, walked, record.released)
                                              : trustedReading(walked, machine);
}

/// The earliest reading that a spell of steady readings makes trusted: a new world's is never before the release's
/// date, as its first reading is not; a world that has taken a trusted reading takes any from 2024 on.
Time earliestTrusted(const ClockRecord& record) {
    return !record.clock || record.unanchored ? record.released : kEarliestTrusted;
}

/// How far a reading lies ahead of the line of an earlier one in the same boot (`lineMachine` when the steady clock
/// read `lineSteady`), or behind it; none where the boot is another, or the steady clock reads less.
std::optional<Time> offTheLine(Time machine, SteadyReading steady, Time lineMachine, Time lineSteady, Time lineBoot) {
    if (lineBoot != steady.boot || steady.seconds < lineSteady) return std::nullopt;
    return machine - lineMachine - (steady.seconds - lineSteady);
}

/// Whether a reading `off` a line from a reading `ran` seconds of the steady clock before is on it: a calendar slewed
/// by a time daemon, or a drifting one, may differ from the steady clock by a little.
bool agrees(Time off, Time ran) {
    return std::abs(off) <= 2 + ran / 1000;
}

/// How far the watched reading of a new world lay behind its own days, where it did. One watched by a build that kept
/// no such lag lay behind them where it read short of the release's date, by that much at least.
std::optional<Time> heldLag(const ClockRecord& record) {
    if (!record.unanchored || !record.candidateMachine) return std::nullopt;
    if (record.candidateLag) return record.candidateLag;
    if (*record.candidateMachine < record.released) return record.released - *record.candidateMachine;
    return std::nullopt;
}

/// Whether a new world that has taken no reading is on the line of one behind its own days: the same clock run on,
/// which is no truer for having run past them.
bool onAHeldLine(const ClockRecord& record, Time machine, SteadyReading steady) {
    if (!heldLag(record) || !record.candidateSteady || !record.candidateBoot) return false;
    const std::optional<Time> off =
        offTheLine(machine, steady, *record.candidateMachine, *record.candidateSteady, *record.candidateBoot);
    return off && agrees(*off, steady.seconds - *record.candidateSteady);
}

/// Whether a new world that has taken no reading held a line behind its own days in another boot, and the reading does
/// not go back from the last on it: the same clock run on while the machine was off, as far as anything tells.
bool runOnFromAHeldLine(const ClockRecord& record, Time machine, SteadyReading steady) {
    return heldLag(record) && record.candidateBoot && record.candidateLast && *record.candidateBoot != steady.boot &&
           machine >= *record.candidateLast;
}

/// Whether a doubted held line run on is read in a later boot.
bool carriedIntoAnotherBoot(const ClockRecord& record, SteadyReading steady) {
    return record.doubtLag && record.doubtLast && record.doubtBoot && *record.doubtBoot != steady.boot;
}

/// Whether a reading steps ahead of a line the world doubts, within its spell: the calendar set right (again).
bool stepsAheadOfADoubt(const ClockRecord& record, Time machine, SteadyReading steady) {
    // Setting a held line right moves it on by at least what it lags; a shutdown may account for less.
    if (carriedIntoAnotherBoot(record, steady)) return machine - *record.doubtLast >= *record.doubtLag;
    // A held line's lag watches its whole boot.
    if (!record.doubtBoot || !record.doubtMachine || !record.doubtSteady || !record.doubtUntil ||
        (steady.seconds >= *record.doubtUntil && !record.doubtLag))
        return false;
    const std::optional<Time> off =
        offTheLine(machine, steady, *record.doubtMachine, *record.doubtSteady, *record.doubtBoot);
    return off && *off > 0 && !agrees(*off, steady.seconds - *record.doubtSteady);
}

/// Doubts the line of the reading for `spell` of the steady clock, or for the rest of its boot; with `lag`, that of a
/// held line run on that may lag a right clock by that much, for the rest of its boot and the next boot too.
/// `floor`: the least a right clock reads now, where the line tells it.
void doubt(ClockRecord& record, Time machine, SteadyReading steady, std::optional<Time> spell, std::optional<Time> lag,
           std::optional<Time> floor) {
    record.doubtBoot = steady.boot, record.doubtMachine = machine, record.doubtSteady = steady.seconds;
    record.doubtUntil = spell ? steady.seconds + *spell : std::numeric_limits<Time>::max();
    record.doubtLag = lag;
    record.doubtLast = record.doubtLag ? std::optional<Time>(machine) : std::nullopt;
    record.doubtFloor = floor;
}

/// The least a right clock reads now: never before the release's date, and never behind what the doubted line tells
/// of it, which goes on with the steady clock in its boot and as far as the line last read across one.
Time floorOf(const ClockRecord& record, SteadyReading steady) {
    if (!record.doubtFloor || !record.doubtBoot || !record.doubtSteady || !record.doubtMachine) return record.released;
    const Time ran = *record.doubtBoot == steady.boot && steady.seconds >= *record.doubtSteady
                         ? steady.seconds - *record.doubtSteady
                         : std::max<Time>(0, record.doubtLast.value_or(*record.doubtMachine) - *record.doubtMachine);
    return std::max(record.released, *record.doubtFloor + ran);
}

/// Keeps the line of the reading as the one set right in this boot, with the least a right clock reads now.
void setRightAt(ClockRecord& record, Time machine, SteadyReading steady, Time floor) {
    record.setRightBoot = steady.boot, record.setRightMachine = machine, record.setRightSteady = steady.seconds;
    record.setRightFloor = floor, record.setRightRan = steady.seconds;
}

void dropSetRight(ClockRecord& record) {
    record.setRightBoot.reset(), record.setRightMachine.reset(), record.setRightSteady.reset();
    record.setRightFloor.reset(), record.setRightRan.reset();
}

/// How far a reading lies off the line set right in this boot; none where there is none.
std::optional<Time> offTheSetRight(const ClockRecord& record, Time machine, SteadyReading steady) {
    if (!record.setRightBoot || !record.setRightMachine || !record.setRightSteady) return std::nullopt;
    return offTheLine(machine, steady, *record.setRightMachine, *record.setRightSteady, *record.setRightBoot);
}

/// Whether a reading steps back from the line set right in this boot, to where a right clock may read: the clock set
/// right overshot, and is corrected. Nothing tells how long a person takes to notice, so the whole boot is watched
/// (and the boots after, which take the line on).
bool stepsBackFromASetRight(const ClockRecord& record, Time machine, SteadyReading steady) {
    const std::optional<Time> off = offTheSetRight(record, machine, steady);
    if (!off || *off >= 0 || agrees(*off, steady.seconds - *record.setRightSteady)) return false;
    return machine >= record.setRightFloor.value_or(record.released) + steady.seconds - *record.setRightSteady;
}

void dropDoubt(ClockRecord& record) {
    record.doubtBoot.reset(), record.doubtMachine.reset(), record.doubtSteady.reset(), record.doubtUntil.reset();
    record.doubtLag.reset(), record.doubtLast.reset(), record.doubtFloor.reset();
}

/// Whether a reading far off has kept the steady clock's pace for the trust spell, summed over the boots it spans; else
/// it is watched from here. The agreement is checked within each boot, since nothing tells the time between two; a
/// reading that goes back from the last one that agreed starts the spell again.
/// `behind`: how far the reading lies behind a new world's own days, where it does.
bool ranSteadily(ClockRecord& record, Time machine, SteadyReading steady, std::optional<Time> behind) {
    Time before = 0;
    if (record.candidateMachine && record.candidateSteady) {
        if (record.candidateBoot == steady.boot && steady.seconds >= *record.candidateSteady) {
            const Time ran = steady.seconds - *record.candidateSteady, read = machine - *record.candidateMachine;
            if (agrees(read - ran, ran)) {
                record.candidateLast = machine;
                return record.candidateBefore.value_or(0) + ran >= kTrustSpell;
            }
        } else if (record.candidateBoot != steady.boot && record.candidateLast && machine >= *record.candidateLast) {
            // Another boot: the spell up to the last reading that agreed counts on.
            before = record.candidateBefore.value_or(0) + (*record.candidateLast - *record.candidateMachine);
        }
    }
    record.candidateMachine = machine, record.candidateSteady = steady.seconds, record.candidateBoot = steady.boot;
    record.candidateBefore = before, record.candidateLast = machine, record.candidateLag = behind;
    return before >= kTrustSpell;
}

} // namespace grelo::server::world_clock

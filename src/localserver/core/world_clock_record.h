#pragma once

#include <map>
#include <optional>

#include "localserver/core/world_time.h"

// The world's record of its clock, and what it tells of how far a reading is to be trusted; `worldNow` steps it.
namespace grelo::server::world_clock {

/// Everything the world keeps of its clock, read whole before a step and written back after it: the settings by their
/// names (among them the forms that the releases before read and write, which every release's own record shares),
/// the spans of readings below `kMachineFrom`, and what the world's starts tell. A step is a function of this record
/// and the two readings alone, so whichever release wrote the world, the same record gives the same moment.
struct ClockRecord {
    /// The walked moment, where the world keeps one.
    std::optional<Time> clock;
    bool unanchored = false;
    std::optional<Time> anchoring, anchoringOwn;
    std::optional<Time> fromMachine, fromWorld, pace, counted, countedWorld, setBack;
    std::optional<Time> machineFrom, readLow, readHigh, lastBelow, lastRead, lastReadSteady, lastReadBoot;
    std::optional<Time> toldMachine, toldWorld, toldUntil;
    std::optional<Time> steadyBoot, steadyFrom, steadyWorld, steadyPace, countedHigh;
    std::optional<Time> candidateMachine, candidateSteady, candidateBoot, candidateBefore, candidateLast, candidateLag,
        setBackSeen;
    std::optional<Time> doubtBoot, doubtMachine, doubtSteady, doubtUntil, doubtLag, doubtLast, doubtFloor;
    std::optional<Time> setRightBoot, setRightMachine, setRightSteady, setRightFloor, setRightRan;
    std::optional<Time> seen, seenSlewMachine, seenSlewWorld, seenReadLow, seenReadHigh, seenStart, seenWorld,
        seenToldUntil, lineFound;
    /// Where this release's line began on the machine, where it leaves the releases before the line from where it began
    /// in the world instead.
    std::optional<Time> ownLineMachine;
    /// The spans below `kMachineFrom` that the machine may have read, by their first moment.
    std::map<Time, Time> spans;
    /// The latest row of `world_starts`, where the world keeps them.
    std::optional<Time> latestStart;
    /// The lowest machine's and world's moments of the starts that another release made since this one last read the
    /// machine (or, without that, since this release's last start).
    std::optional<Time> startsMachine, startsWorld;
    /// Whether what a release before 1f2f04ee dated by the machine (one that named the published periods' first
    /// days, recorded before the steps that move them) was moved by a release that kept no bound of it
    /// (0de2878f and the releases in `kUntoldMovers`), and where the machine and the world read at the first start of
    /// a release that tells.
    bool movedUntold = false;
    std::optional<Time> tellerMachine, tellerWorld;
    /// Where the machine and the world read at the start of such a mover that moved those rows, where the world's
    /// starts record it: the line it moved them onto is the one the world kept then, if it was ahead.
    std::optional<Time> moverMachine, moverWorld;
    /// The latest login that the world's rows hold, read only while a new world is on its own days: a release that
    /// keeps no walked moment dates it by the machine, and one past what this release last gave tells that moment.
    std::optional<Time> lastLogin;

    /// The release's date (`releasedOn`), which the world's server was told: read with the record, never written.
    Time released = 0;

    bool operator==(const ClockRecord&) const = default;
};

bool firstTrusted(Time machine, Time walked, Time released);
bool trusted(const ClockRecord& record, Time walked, Time machine);
Time earliestTrusted(const ClockRecord& record);
std::optional<Time> offTheLine(Time machine, SteadyReading steady, Time lineMachine, Time lineSteady, Time lineBoot);
bool agrees(Time off, Time ran);
std::optional<Time> heldLag(const ClockRecord& record);
bool onAHeldLine(const ClockRecord& record, Time machine, SteadyReading steady);
bool runOnFromAHeldLine(const ClockRecord& record, Time machine, SteadyReading steady);
bool carriedIntoAnotherBoot(const ClockRecord& record, SteadyReading steady);
bool stepsAheadOfADoubt(const ClockRecord& record, Time machine, SteadyReading steady);
void doubt(ClockRecord& record, Time machine, SteadyReading steady, std::optional<Time> spell,
           std::optional<Time> lag = std::nullopt, std::optional<Time> floor = std::nullopt);
Time floorOf(const ClockRecord& record, SteadyReading steady);
void setRightAt(ClockRecord& record, Time machine, SteadyReading steady, Time floor);
void dropSetRight(ClockRecord& record);
std::optional<Time> offTheSetRight(const ClockRecord& record, Time machine, SteadyReading steady);
bool stepsBackFromASetRight(const ClockRecord& record, Time machine, SteadyReading steady);
void dropDoubt(ClockRecord& record);
bool ranSteadily(ClockRecord& record, Time machine, SteadyReading steady, std::optional<Time> behind);

} // namespace grelo::server::world_clock

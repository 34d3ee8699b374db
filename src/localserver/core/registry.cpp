#include "localserver/core/registry.h"

#include <algorithm>

#include "engine/base/log.h"

namespace grelo::server {
namespace {

/// What is found due before the walked moment (after a start, or in a world saved before) happens then, never before
/// what has been walked already.
constexpr const char* kWalked = kWorldClock;
/// Steps at one moment beyond which the walk is going round in a circle, which is a fault of the steps.
constexpr int kMostStepsAtOneMoment = 1000;
/// The latest moment at which the walk closed or opened a period: a world is not moved back onto a clock set right
/// after it overshot past it, so that nothing lands in a period already published.
constexpr const char* kTurned = "world_calendar_turned";

/// Tells the steps where the walk goes, for as long as it lasts.
class Walking {
public:
    Walking(Call& call, Time to) : call_(call) { call_.walkingTo = to; }
    ~Walking() { call_.walkingTo = 0; }
    Walking(const Walking&) = delete;
    Walking& operator=(const Walking&) = delete;

private:
    Call& call_;
};

/// How far before a new world's first moment its rows may date what they hold (the running periods' first days, a
/// standing ranking's of four weeks), and how far after its last what it dated ahead (a period's end, a lapse):
/// nothing of the world's own lies outside, and what does (a date of the content, a reading of a clock gone wrong, a
/// moment that stands for never) is left as it is.
constexpr Time kDatedBefore = 120 * Time{kDay};
constexpr Time kDatedAfter = 4 * 365 * Time{kDay};
/// Past every moment a world holds: a unique column's rows are moved through it, so that none meets another's on the
/// way.
constexpr Time kAside = 1'000'000'000'000'000;
/// Moments from `first` to `last` of a column that all go `step` on.
struct Run {
    Time first = 0;
    Time last = 0;
    Time step = 0;
};

/// The moments of a column from `low` to `high` moved `days` local days on at their wall-clock time, as runs of
/// moments that go alike: the step changes only where an offset does on either side, a few times a year.
std::vector<Run> runsOfMoments(Database& db, const std::string& table, const std::string& column,
                               const std::string& also, Time low, Time high, int days) {
    std::vector<Run> runs;
    const std::string sql = fmt::format("SELECT DISTINCT {1} AS at FROM {0} WHERE {1} BETWEEN ? AND ?{2} ORDER BY {1}",
                                        table, column, also);
    for (const Json& row : db.rows(sql.c_str(), {low, high})) {
        const Time at = row.at("at");
        const Time step = wallClockDaysLater(at, days) - at;
        if (!runs.empty() && runs.back().step == step)
            runs.back().last = at;
        else
            runs.push_back({at, at, step});
    }
    return runs;
}

/// The local days of a column from that of `low` to that of `walked`, each to the latest day that it reached once
/// its moments go `gap` on, and never past the day of `now`: as runs of days that go alike. What was done on a day
/// may have truly fallen on any day it reached; on the latest, nothing is paid twice on a day and no day's bound is
/// passed.
std::vector<Run> runsOfPlayedDays(Database& db, const std::string& table, const std::string& column,
                                  const std::string& also, Time low, Time walked, Time gap, Time now) {
    std::vector<Run> runs;
    const std::string sql = fmt::format("SELECT DISTINCT {1} AS day FROM {0} WHERE {1} BETWEEN ? AND ?{2} ORDER BY {1}",
                                        table, column, also);
    for (const Json& row : db.rows(sql.c_str(), {dayOf(low), dayOf(walked)})) {
        const Time day = row.at("day");
        const Time reached = std::min(dayOf(startOfDay(static_cast<int>(day) + 1) - 1 + gap), dayOf(now));
        const Time step = reached - day;
        if (!runs.empty() && runs.back().step == step)
            runs.back().last = day;
        else
            runs.push_back({day, day, step});
    }
    std::erase_if(runs, [](const Run& run) { return run.step == 0; });
    return runs;
}

/// Sets the day of each row whose moment lies from `low` to `high` to the local day of that moment, a run of moments on
/// one day at a time.
void countOnTheDayDone(Database& db, const std::string& table, const std::string& day, const std::string& at, Time low,
                       Time high) {
    std::vector<Run> runs;
    const std::string sql =
        fmt::format("SELECT DISTINCT {1} AS at FROM {0} WHERE {1} BETWEEN ? AND ? ORDER BY {1}", table, at);
    for (const Json& row : db.rows(sql.c_str(), {low, high})) {
        const Time moment = row.at("at");
        if (!runs.empty() && runs.back().step == dayOf(moment))
            runs.back().last = moment;
        else
            runs.push_back({moment, moment, dayOf(moment)});
    }
    const std::string update = fmt::format("UPDATE {0} SET {1} = ? WHERE {2} BETWEEN ? AND ?", table, day, at);
    for (const Run& run : runs) db.run(update.c_str(), {run.step, run.first, run.last});
}

/// Moves each run of a column by its step. A unique column's rows go through `kAside`, so that none meets another's
/// on the way, and so do the rows of runs that go both ways; the others go from the latest run down where they go on
/// and from the earliest up where they go back, so that none is met by a run moved before it.
void moveRuns(Database& db, const std::string& table, const std::string& column, const std::string& also,
              std::vector<Run> runs) {
    if (runs.empty()) return;
    const bool back = std::ranges::all_of(runs, [](const Run& run) { return run.step <= 0; });
    const bool on = std::ranges::all_of(runs, [](const Run& run) { return run.step >= 0; });
    const bool unique =
        (!back && !on) ||
        db.number("SELECT COUNT(*) FROM pragma_table_info(?) WHERE name = ? AND pk > 0", {table, column}) != 0 ||
        db.number(
            "SELECT COUNT(*) FROM pragma_index_list(?) AS l, pragma_index_info(l.name) AS i WHERE "
            "l.\"unique\" AND i.name = ?",
            {table, column}) != 0;
    if (!back) std::ranges::reverse(runs);
    const std::string update =
        fmt::format("UPDATE {0} SET {1} = {1} + ? WHERE {1} BETWEEN ? AND ?{2}", table, column, also);
    for (const Run& run : runs) db.run(update.c_str(), {run.step + (unique ? kAside : 0), run.first, run.last});
    if (unique)
        db.run(fmt::format("UPDATE {0} SET {1} = {1} - ? WHERE {1} >= ?{2}", table, column, also).c_str(),
               {kAside, kAside / 2});
}

} // namespace

// A new world whose first reading it did not trust (a dead battery's 1970, a clock decades ahead) began at a date of
// its own, and told nobody anything true until its first trusted reading. Walking from that date to the reading would
// hold every player for years of periods; instead, what it dated is moved onto the reading, once:
// - only in a world that this release made and alone has run, whose rows are all dated by this release's rules;
// - what was done in the spell (`Dated::Moment`, `Dated::PlayedMoment`) lands where it truly happened, as the steady
//   clock tells: the spell's last moment is the reading's, so what is counted over an hour or a day (registrations
//   from an address, free presents, a product's sales, the AP bar, the daily bonus) counts it where it fell;
// - what was given or asked for a spell (`Dated::Lapse`) goes as far, so that nothing lapses sooner;
// - what is counted by local days (`Dated::PlayedDay`) goes to the latest day of the right clock that the world's day
//   reached, so no day's bound is passed and nothing is paid twice on a day, or where the row keeps the deed's moment
//   (`countedOn`), to the day that moment truly fell on;
// - what counts from the world's first day (`Dated::FromFirstDay`: the contests) goes as many local days on as that
//   day truly is, so that no contest opens, closes or pays before or after a right clock's;
// - the periods of the rankings and sweepstakes that the spell held go to the right clock's that they truly ended in,
//   and those published before by whole periods (the redaters), so that nothing of the spell is published or paid on
//   its own, early or twice; no period, day or month of the calendar is moved by cycles, and the world walks on from
//   the spell's last moment where it truly fell;
// - never after the world has walked past the reading: from then on it has told the truth, and never goes back.
void Registry::anchor(Call& call) const {
    Database& db = call.db;
    const Json pending = db.row("SELECT value FROM settings WHERE name = ?", {kWorldAnchoring});
    if (pending.is_null()) return;
    const Json own = db.row("SELECT value FROM settings WHERE name = ?", {kWorldAnchoringOwn});
    db.run("DELETE FROM settings WHERE name IN (?, ?)", {kWorldAnchoring, kWorldAnchoringOwn});
    const Json clock = db.row("SELECT value FROM settings WHERE name = ?", {kWalked});
    // Walked on since the reading (a reply read back from the file began a call that walked nothing): what the world
    // told from then on was true, and it stands.
    if (clock.is_null() || clock.at("value") != pending.at("value")) {
        if (!clock.is_null()) call.now = std::max<Time>(call.now, clock.at("value"));
        return;
    }
    const Time walked = clock.at("value");
    // Past the reading: the line it followed overshot, and is moved back.
    if (!own.is_null() && (call.now < walked || own.at("value").get<Time>() > call.now)) {
        moveBack(call, walked, std::max<Time>(walked, own.at("value")));
        return;
    }
    // What was given for a spell keeps all it had left at the last command; what was done goes to where it fell.
    const Time gap = call.now - walked;
    const Time offset = call.now - std::clamp(own.is_null() ? walked : own.at("value").get<Time>(), walked, call.now);
    // Only what this release dated is known to be dated by its rules; a world that another release ran walks as
    // before.
    if (gap <= 0 || !onlyThisReleaseRan(db)) return;
    const Time began = db.number("SELECT MIN(world) FROM world_starts");
    if (began > walked) return;
    const Time low = began - kDatedBefore, high = walked + kDatedAfter;
    // A world begun then would have seeded what counts from its first day (the contests' periods) on the day the
    // spell truly began. A world set right again counts from where the last set-right placed its beginning.
    const Json placed = db.row("SELECT value FROM settings WHERE name = ?", {kWorldBegunTruly});
    const Time begunAt = placed.is_null() ? began : placed.at("value").get<Time>();
    const int firstDays = dayOf(begunAt + offset) - dayOf(begunAt);
    db.run("REPLACE INTO settings VALUES (?, ?)", {kWorldBegunTruly, begunAt + offset});
    for (const auto& [table, column, how, where, every] : dated_) {
        // The names are the modules' own constants, never input.
        const std::string also = where ? fmt::format(" AND ({})", where) : "";
        if (how == Dated::Calendar || how == Dated::Day) continue;
        if (how == Dated::FromFirstDay) {
            if (firstDays != 0)
                moveRuns(db, table, column, also, runsOfMoments(db, table, column, also, low, high, firstDays));
            continue;
        }
        if (how == Dated::Moment || how == Dated::PlayedMoment) {
            // Nothing was done after the spell's last walked moment.
            moveRuns(db, table, column, also, {{low, how == Dated::Moment ? high : walked, offset}});
            continue;
        }
        if (how == Dated::PlayedDay) {
            moveRuns(db, table, column, also, runsOfPlayedDays(db, table, column, also, low, walked, offset, call.now));
            continue;
        }
        moveRuns(db, table, column, also, {{low, high, gap}});
    }
    // What is counted a day where the moment of the deed is kept is counted on the day it truly fell on.
    for (const auto& [table, day, at] : countedOn_) countOnTheDayDone(db, table, day, at, low + offset, call.now);
    const Redating redating{.from = low,
                            .to = high,
                            .offset = offset,
                            .began = began,
                            .walked = walked,
                            .reading = call.now,
                            .firstDays = firstDays,
                            .begunTruly = begunAt + offset};
    for (const Redater& redate : redaters_) redate(call, redating);
    // The starts keep the world's own moments, from which a later set-right reads where its own days began.
    const Time moved = walked + offset;
    db.run("REPLACE INTO settings VALUES (?, ?)", {kWalked, moved});
    log::info(
        "The new world took its first trusted reading: what it dated goes {} s on, where it truly was, and it "
        "walks {} s.",
        offset, call.now - moved);
}

// A clock set right by hand that overshot and was corrected within the spell: what the world dated on the overshoot
// goes back to where it truly happened, as the forward move does, and the world stands at the reading. The calendar
// stays: where the overshoot closed or opened a period, what it told stands, and nothing is moved.
void Registry::moveBack(Call& call, Time walked, Time own) const {
    Database& db = call.db;
    const Time reading = call.now;
    // Where nothing is moved, or the moving fails, the world stands at what it told, or the reading past it.
    call.now = std::max(reading, walked);
    if (!onlyThisReleaseRan(db)) return;
    const Time began = db.number("SELECT MIN(world) FROM world_starts");
    if (began > walked) return;
    const Time turned = db.number("SELECT IFNULL((SELECT value FROM settings WHERE name = ?), 0)", {kTurned});
    // A period closed or opened on the overshoot stands, with all that was dated by it: the world goes on from what it
    // told, as after any clock that ran ahead and was set right.
    if (turned > reading) return;
    const Time to = reading, offset = reading - own, gap = to - walked;
    if (offset >= 0) return;
    const Time low = began - kDatedBefore, high = walked + kDatedAfter;
    // Where the world truly began goes back as far, and what counts from its first day with it.
    const Json placed = db.row("SELECT value FROM settings WHERE name = ?", {kWorldBegunTruly});
    const Time begunAt = placed.is_null() ? began : placed.at("value").get<Time>();
    const int firstDays = dayOf(begunAt + offset) - dayOf(begunAt);
    db.run("REPLACE INTO settings VALUES (?, ?)", {kWorldBegunTruly, begunAt + offset});
    for (const auto& [table, column, how, where, every] : dated_) {
        // The names are the modules' own constants, never input.
        const std::string also = where ? fmt::format(" AND ({})", where) : "";
        if (how == Dated::Moment || how == Dated::PlayedMoment)
            moveRuns(db, table, column, also, {{low, how == Dated::Moment ? high : walked, offset}});
        else if (how == Dated::PlayedDay)
            moveRuns(db, table, column, also, runsOfPlayedDays(db, table, column, also, low, walked, offset, to));
        else if (how == Dated::Lapse)
            moveRuns(db, table, column, also, {{low, high, gap}});
        else if (how == Dated::FromFirstDay && firstDays != 0)
            moveRuns(db, table, column, also, runsOfMoments(db, table, column, also, low, high, firstDays));
    }
    for (const auto& [table, day, at] : countedOn_) countOnTheDayDone(db, table, day, at, low + offset, to);
    const Redating redating{.from = low,
                            .to = high,
                            .offset = offset,
                            .began = began,
                            .walked = walked,
                            .reading = to,
                            .firstDays = firstDays,
                            .begunTruly = begunAt + offset};
    call.now = to;
    try {
        for (const Redater& redate : redaters_) redate(call, redating);
    } catch (...) {
        call.now = std::max(reading, walked);
        throw;
    }
    db.run("REPLACE INTO settings VALUES (?, ?)", {kWalked, to});
    log::info("The clock set right had overshot: what the world dated on it goes {} s back, and it stands {} s back.",
              -offset, walked - to);
}

void Registry::command(const std::string& name, Handler handler, Access access) {
    if (!commands_.emplace(name, Command{std::move(handler), access}).second) {
        throw std::logic_error("Two modules have the command " + name + ".");
    }
}

void Registry::setUp(const std::string& key, std::string usage, Handler handler) {
    if (!setUps_.emplace(key, SetUp{std::move(handler), std::move(usage)}).second) {
        throw std::logic_error("Two modules have the set-up " + key + ".");
    }
}

const Registry::Page* Registry::findPage(const std::string& name) const {
    const auto found = pages_.find(name);
    return found == pages_.end() ? nullptr : &found->second;
}

std::vector<std::string> Registry::commandNames() const {
    std::vector<std::string> names;
    for (const auto& [name, command] : commands_) names.push_back(name);
    return names;
}

void Registry::announce(Call& call, const Deed& deed) const {
    for (const Listener& listener : listeners_) listener(call, deed);
}

void Registry::catchUp(Call& call) const {
    const Time now = call.now;
    const Json kept = call.db.row("SELECT value FROM settings WHERE name = ?", {kWalked});
    // The world's first command starts its clock. `worldNow` never gives a moment before the walked one.
    const Time stored = kept.is_null() ? now : kept.at("value").get<Time>();
    Time walked = std::min(stored, now);
    std::vector<std::optional<Time>> moments(dues_.size());
    const Walking walking(call, now);
    int stepsAtMoment = 0;
    std::optional<Time> turned;
    // On the world's own days, or a line it doubts, where a right clock's turn falls is not known: no period closes (a
    // publishing) until a reading the world believes places it, so that none closes early, and none opens on a line
    // just doubted, which a step back would show overshot. What waits is done at the first walk after.
    const bool doubted = onADoubtedLine(call.db, call.steady);
    const bool justDoubtedLine = doubted && justDoubted(call.db, call.steady);
    // What counts from the world's first day waits there until the steady clock tells it has come on any right clock
    // (`Due::fromFirstDay`), and a step back moves it with that day: it is no turn that the world must stand at.
    const bool ownDays = onItsOwnDays(call.db, call.steady);
    for (;;) {
        std::size_t first = dues_.size();
        for (std::size_t i = 0; i < dues_.size(); ++i) {
            if ((dues_[i].order == DueOrder::Closing && doubted) ||
                (dues_[i].order == DueOrder::Opening && justDoubtedLine && !dues_[i].fromFirstDay)) {
                moments[i].reset();
                continue;
            }
            moments[i] = dues_[i].next(call);
            if (moments[i]) moments[i] = std::max(*moments[i], walked);
            if (!moments[i] || *moments[i] > now) continue;
            if (first == dues_.size() ||
                std::pair(*moments[i], dues_[i].order) < std::pair(*moments[first], dues_[first].order))
                first = i;
        }
        if (first == dues_.size()) break;
        const Time moment = *moments[first];
        stepsAtMoment = moment == walked ? stepsAtMoment + 1 : 0;
        if (stepsAtMoment > kMostStepsAtOneMoment)
            throw std::logic_error(fmt::format("{} keeps falling due at {}.", dues_[first].name, moment));
        Time until = now;
        for (std::size_t i = 0; i < dues_.size(); ++i) {
            if (i != first && moments[i]) until = std::min(until, *moments[i] - 1);
        }
        walked = moment;
        if (dues_[first].order != DueOrder::Happening && !(dues_[first].fromFirstDay && ownDays))
            turned = std::max(turned.value_or(moment), moment);
        const AsAt then(call, moment);
        dues_[first].run(call, std::max(until, moment));
    }
    if (turned) call.db.run("REPLACE INTO settings VALUES (?, ?)", {kTurned, *turned});
    if (now > stored || kept.is_null()) call.db.run("REPLACE INTO settings VALUES (?, ?)", {kWalked, now});
}

void Registry::completeFarmBlock(Call& call, const Farm& farm, Json& block) const {
    for (const FarmExtension& extension : farmExtensions_) extension(call, farm, block);
}

bool runApart(Call& call, const std::string& what, const std::function<void()>& work) {
    call.db.run("SAVEPOINT apart");
    std::string failure;
    try {
        work();
        call.db.run("RELEASE apart");
        return true;
    } catch (const Refusal& refusal) {
        failure = refusal.details.value("error", fmt::format("refused with code {}", refusal.code));
    } catch (const Json::exception& error) {
        // A row whose value is not what the world writes there.
        failure = error.what();
    } catch (const StorageFailure&) {
        // The disk, not the world: the whole start is tried again.
        throw;
    } catch (const MissingContent&) {
        throw;
    } catch (const std::exception& error) {
        // Anything else that the world's rows bring about, such as a constraint that they break.
        failure = error.what();
    }
    // Should the failure have ended the whole transaction, this throws, and the caller sees that.
    call.db.run("ROLLBACK TO apart");
    call.db.run("RELEASE apart");
    log::warn("{}: {}; left out.", what, failure);
    return false;
}

} // namespace grelo::server

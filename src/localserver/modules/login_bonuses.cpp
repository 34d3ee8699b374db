#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "localserver/core/own_days.h"
#include "localserver/core/registry.h"
#include "localserver/core/world_time.h"
#include "localserver/modules/inventory.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

enum Type { kTotal = 1, kSeries, kCalendar };

constexpr int bitOf(int type) {
    return 1 << type;
}

/// A player's days of play. Only those who have one get bonuses.
struct Attendance {
    Time last = 0;
    int total = 0;
    int series = 0;
    int inMonth = 0;
    /// The bits of the types that are still to be paid and reported.
    int due = 0;

    int step(int type) const { return type == kTotal ? total : type == kSeries ? series : inMonth; }
};

std::optional<Attendance> attendanceOf(Call& call) {
    const Json row = call.db.row("SELECT * FROM attendance WHERE user = ?", {call.user});
    if (row.is_null()) return std::nullopt;
    return Attendance{row.at("last"), row.at("total"), row.at("series"), row.at("in_month"), row.at("due")};
}

void store(Call& call, UserId user, const Attendance& days) {
    call.db.run("REPLACE INTO attendance VALUES (?, ?, ?, ?, ?, ?)",
                {user, days.last, days.total, days.series, days.inMonth, days.due});
}

const Json& rules(Call& call) {
    return call.content.file("server/login_bonuses.json");
}

/// "yyyy-MM".
std::string monthOf(Time time) {
    return formatDate(time).substr(0, 7);
}

Time lastSecondOfMonth(Time time) {
    Time midnight = endOfDay(time);
    while (monthOf(midnight + kHour) == monthOf(time)) midnight = endOfDay(midnight + kHour);
    return midnight - 1;
}

/// The last of the steps that `day` has reached, or their end.
Json::const_iterator reachedStep(const Json& steps, int day) {
    const auto next =
        std::find_if(steps.begin(), steps.end(), [day](const Json& step) { return step.at("cond") > day; });
    return next == steps.begin() ? steps.end() : std::prev(next);
}

Json recordOf(Call& call, int type, int day) {
    Json record = rules(call).at("bonuses").at(static_cast<std::size_t>(type - 1));
    const Json steps = record.at("list");
    const auto reached = reachedStep(steps, day);
    auto next = reached == steps.end() ? steps.begin() : std::next(reached);
    // The last step of a series is given on every further day.
    if (type == kSeries && next == steps.end()) next = reached;
    const bool givenToday = reached != steps.end() && (type == kSeries || reached->at("cond") == day);

    record["step"] = day;
    record["this_items"] = givenToday ? Json::array({*reached}) : Json::array();
    record["next_items"] = next != steps.end() ? Json::array({*next}) : Json::array();
    record["st_dttm"] = monthOf(call.now) + "-01 00:00:00";
    record["ed_dttm"] = formatTime(lastSecondOfMonth(call.now));
    if (type == kTotal && reached != steps.end()) record["list"] = Json(reached, steps.end());
    return record;
}

int daysAwayForGift(Call& call) {
    return rules(call).at("comeback").at("distance_date");
}

void welcomeBack(Call& call) {
    const Json& bonus = rules(call).at("comeback");
    call.reply["comeback_bonus"] = bonus;
    sendGift(call, call.user, bonus.get<Item>(), bonus.at("name"));
}

/// Counts a day `daysAway` days after the last one counted, at `at`.
void countDay(Attendance& days, int daysAway, Time at) {
    ++days.total;
    days.series = daysAway == 1 ? days.series + 1 : 1;
    days.inMonth = monthOf(days.last) == monthOf(at) ? days.inMonth + 1 : 1;
    days.last = at;
    days.due = bitOf(kTotal) | bitOf(kSeries) | bitOf(kCalendar);
}

/// The latest moment the player looked in on days of its own, if it did since they were last believed.
std::optional<Time> latestOwnDayLook(Call& call) {
    const Json row = call.db.row("SELECT MAX(at) AS at FROM own_day_looks WHERE user = ?", {call.user});
    return row.is_null() || row.at("at").is_null() ? std::nullopt : std::optional<Time>(row.at("at").get<Time>());
}

/// Whether it paid the gift for coming back.
bool countToday(Call& call, Attendance& days) {
    const int daysAway = dayOf(call.now) - dayOf(days.last);
    if (daysAway <= 0) return false;
    // On days of its own the days away may be one more than a right clock's: the gift waits for as many of the longest
    // days since the last look, or for the right clock's days once they are believed (`payHeldDays`).
    bool back = days.total > 0 && daysAway >= daysAwayForGift(call);
    if (back && onItsOwnDays(call.db, call.steady))
        back =
            call.now - latestOwnDayLook(call).value_or(days.last) > daysAwayForGift(call) * longestDayAround(call.now);
    if (back) welcomeBack(call);
    countDay(days, daysAway, call.now);
    return back;
}

/// Whether the caller's day is one the days played have not counted yet. A world on days of its own (a dead
/// battery's, before its first trusted reading, or a line it doubts, which may have been set by hand short of the right
/// clock) cannot tell where a right clock's midnight falls: its day is a new day
/// of the right clock only once the longest of days has gone by since the last count, so that no right day is paid
/// twice; the day on which the clock is set right counts from the moment the last count truly fell on.
bool newDay(Call& call, Time last) {
    if (dayOf(call.now) <= dayOf(last)) return false;
    return !onItsOwnDays(call.db, call.steady) || call.now - last >= longestDayAround(call.now);
}

/// Pays the steps that are due, and stores the days.
void payDue(Call& call, Attendance& days) {
    for (const int type : {kCalendar, kSeries, kTotal}) {
        if ((days.due & bitOf(type)) == 0) continue;
        const Json record = recordOf(call, type, days.step(type));
        if (record.at("this_items").empty()) continue;
        award(call, call.user, record.at("this_items").front().get<Item>(), record.at("name"));
        call.reply["login_bonus"].push_back(record);
    }
    days.due = 0;
    store(call, call.user, days);
}

/// What a look did to the days played.
struct Looked {
    bool player = false;
    bool counted = false;
    bool back = false;
    /// The last day counted before it.
    Time last = 0;
};

Looked payLoginBonuses(Call& call) {
    std::optional<Attendance> days = attendanceOf(call);
    if (!days) return {};
    Looked looked{.player = true, .counted = newDay(call, days->last), .last = days->last};
    // Later looks of the day change nothing, and write nothing, so that they keep no reply for a retry (on days of its
    // own the look itself is kept, `noteOwnDayLook`).
    if (!looked.counted && days->due == 0) return looked;
    if (looked.counted) looked.back = countToday(call, *days);
    payDue(call, *days);
    return looked;
}

/// The ids of a comma list.
std::set<std::int64_t> idsIn(const Json& list) {
    std::set<std::int64_t> ids;
    if (!list.is_string()) return ids;
    const std::string& text = list.get_ref<const std::string&>();
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(',', at), text.size());
        if (end > at) ids.insert(std::strtoll(text.c_str() + at, nullptr, 10));
        at = end + 1;
    }
    return ids;
}

/// The ids that a query of the caller's packs finds, given the caller and the call's moment.
std::string commaList(Call& call, const char* sql) {
    std::string list;
    for (const Json& row : call.db.rows(sql, {call.user, call.now}))
        list += (list.empty() ? "" : ",") + std::to_string(row.at("id").get<std::int64_t>());
    return list;
}

/// Shorter than any local day: summer time takes an hour at most.
constexpr Time kShortestDay = 22 * kHour;

/// The looks kept a player on days of its own; past it the oldest go, and the days they held back with them.
constexpr int kMostOwnDayLooks = 64;

/// Keeps a look on days of its own: a world that cannot tell where a right clock's midnight falls holds back a day it
/// cannot tell from the last one counted, and once its days are believed, the looks tell which right days they fell
/// on (`payHeldDays`). With the first, the last day counted before.
void noteOwnDayLook(Call& call, const Looked& looked) {
    enum Kind { kBefore, kHeld, kCounted, kCountedBack };
    if (call.db.number("SELECT COUNT(*) FROM own_day_looks WHERE user = ?", {call.user}) == 0 && looked.last > 0)
        call.db.run("INSERT INTO own_day_looks (user, at, kind) VALUES (?, ?, ?)", {call.user, looked.last, kBefore});
    // The packs whose share a new right day pays: those the look paid, and those it held back.
    const std::string shared = commaList(call, "SELECT id FROM daily_packs WHERE user = ? AND paid = ? ORDER BY id");
    const std::string held = commaList(
        call, "SELECT id FROM daily_packs WHERE user = ? AND cnt > 0 AND cnt < num AND paid <> ? ORDER BY id");
    const int kind = looked.back ? kCountedBack : looked.counted ? kCounted : kHeld;
    // Within less than any local day of the last count, the days from it to this look are at most two, which the count
    // and this look tell: a look held back since stands for no other, and this one takes its place.
    const Json latest = call.db.row(
        "SELECT rowid AS id, kind FROM own_day_looks WHERE user = ? ORDER BY at DESC, kind DESC LIMIT 1", {call.user});
    if (kind == kHeld && !latest.is_null() && latest.at("kind") == kHeld && call.now - looked.last < kShortestDay) {
        call.db.run("UPDATE own_day_looks SET at = ?, shared = shared || ',' || ?, held = ? WHERE rowid = ?",
                    {call.now, shared, held, latest.at("id").get<std::int64_t>()});
        return;
    }
    call.db.run("INSERT INTO own_day_looks (user, at, kind, shared, held) VALUES (?, ?, ?, ?, ?)",
                {call.user, call.now, kind, shared, held});
    // The oldest go; the one left first then stands for the last day counted, so that nothing is paid twice.
    if (call.db.number("SELECT COUNT(*) FROM own_day_looks WHERE user = ?", {call.user}) <= kMostOwnDayLooks) return;
    call.db.run(
        "DELETE FROM own_day_looks WHERE user = ?1 AND rowid NOT IN (SELECT rowid FROM own_day_looks WHERE user = ?1 "
        "ORDER BY at DESC, kind DESC LIMIT ?2)",
        {call.user, kMostOwnDayLooks});
    call.db.run(
        "UPDATE own_day_looks SET kind = ?2 WHERE rowid = (SELECT rowid FROM own_day_looks WHERE user = ?1 ORDER BY "
        "at, kind LIMIT 1)",
        {call.user, kBefore});
}

/// Once the world's days are believed (its clock set right, and the looks moved to where they truly fell), the right
/// days that the looks on days of its own fell on are known: each that no count of the spell paid is paid now, with
/// its packs' shares and the gift for coming back where it was due, and the day last counted is the latest of them.
void payHeldDays(Call& call) {
    const Json looks =
        call.db.rows("SELECT at, kind, shared, held FROM own_day_looks WHERE user = ? ORDER BY at, kind", {call.user});
    if (looks.empty()) return;
    call.db.run("DELETE FROM own_day_looks WHERE user = ?", {call.user});
    std::optional<Attendance> days = attendanceOf(call);
    if (!days) return;
    struct RightDay {
        int day = 0;
        bool counted = false;
        bool back = false;
        std::set<std::int64_t> shared, held;
        Time last = 0;
    };
    std::optional<int> before;
    std::vector<RightDay> rightDays;
    for (const Json& look : looks) {
        const Time at = look.at("at");
        const int kind = look.at("kind"), day = dayOf(at);
        if (kind == 0) {
            before = day;
            continue;
        }
        if (before && day <= *before) continue;
        if (rightDays.empty() || rightDays.back().day < day) rightDays.push_back({.day = day});
        RightDay& right = rightDays.back();
        right.counted = right.counted || kind >= 2;
        right.back = right.back || kind == 3;
        right.shared.merge(idsIn(look.at("shared")));
        right.held.merge(idsIn(look.at("held")));
        right.last = at;
    }
    std::optional<int> last = before;
    Time lastCounted = days->last;
    for (const RightDay& right : rightDays) {
        // Today's, if no count of the spell paid it, is counted as any day is, from the last day before it.
        if (right.day >= dayOf(call.now) && !right.counted) break;
        lastCounted = std::max(lastCounted, right.last);
        const int away = last ? right.day - *last : 0;
        last = right.day;
        if (!right.counted) {
            // A day's count of its own, before the counts of the days after it.
            const Time counted = days->last;
            if (days->total > 0 && away >= daysAwayForGift(call)) welcomeBack(call);
            countDay(*days, away, startOfDay(right.day));
            days->last = counted;
            payDue(call, *days);
            for (const std::int64_t pack : right.held) {
                if (right.shared.contains(pack)) continue;
                const Json row = call.db.row(
                    "SELECT id, name, gold, num, cnt + 1 AS cnt FROM daily_packs WHERE id = ? AND cnt < num", {pack});
                if (row.is_null()) continue;
                call.db.run("UPDATE daily_packs SET cnt = cnt + 1, day = MAX(day, ?) WHERE id = ?", {right.day, pack});
                sendGift(call, call.user, {ItemKind::Gold, 0, row.at("gold")}, row.at("name"), GiftLife::Kept);
                call.reply["daily_pack_result"].push_back(row);
            }
        } else if (!right.back && days->total > 0 && away >= daysAwayForGift(call)) {
            welcomeBack(call);
        }
    }
    if (lastCounted > days->last) {
        days->last = lastCounted;
        store(call, call.user, *days);
    }
}

/// A pack's share comes once a day. On days of its own the world pays the shares after the first only with a day's
/// count, which alone tells a new day of the right clock (`newDay`), and none within the longest of days of the last,
/// which may have fallen on the same right day (a pack bought after the day's count).
void deliverDailyPacks(Call& call, bool counted) {
    const int today = dayOf(call.now);
    const char* held = !counted && onItsOwnDays(call.db, call.steady) ? " AND cnt = 0" : "";
    // The condition is one of the two texts above, never input.
    for (Json pack : call.db.rows(fmt::format("SELECT id, name, gold, num, cnt + 1 AS cnt FROM daily_packs "
                                              "WHERE user = ?1 AND day < ?2 AND cnt < num AND paid < ?3{}",
                                              held)
                                      .c_str(),
                                  {call.user, today, earliestOfToday(call)})) {
        // Bought, so it never lapses.
        sendGift(call, call.user, {ItemKind::Gold, 0, pack.at("gold")}, pack.at("name"), GiftLife::Kept);
        call.reply["daily_pack_result"].push_back(std::move(pack));
    }
    call.db.run(
        fmt::format("UPDATE daily_packs SET cnt = cnt + 1, day = ?2, paid = ?4 WHERE user = ?1 AND day < ?2 AND "
                    "cnt < num AND paid < ?3{}",
                    held)
            .c_str(),
        {call.user, today, earliestOfToday(call), call.now});
}

void addBonuses(Call& call) {
    const bool ownDays = onItsOwnDays(call.db, call.steady);
    if (!ownDays) payHeldDays(call);
    const Looked looked = payLoginBonuses(call);
    deliverDailyPacks(call, looked.counted);
    if (ownDays && looked.player) noteOwnDayLook(call, looked);
    // These blocks were written before the rewards were paid.
    call.reply["user"].update(statusBlock(loadUser(call, call.user)));
    call.reply["present"] = presentBlock(call, call.user);
}

/// Without a type, every campaign: the notice box looks for its calendar among them.
void getLoginBonus(Call& call) {
    const Attendance days = attendanceOf(call).value_or(Attendance{});
    Json& records = call.reply["login_bonus_info"] = Json::array();
    for (int type = kTotal; type <= kCalendar; ++type) {
        if (call.form.has("type") && call.form.integer("type", kTotal, kCalendar) != type) continue;
        records.push_back(recordOf(call, type, days.step(type)));
    }
}

void enrol(Call& call, const Deed& deed) {
    if (deed.kind == Deed::Kind::Register) store(call, deed.user, {});
}

void exemptPreparedPlayer(Call& call, Preset) {
    call.db.run("DELETE FROM attendance WHERE user = ?", {call.user});
}

void setUpLoginBonus(Call& call) {
    const int day = call.form.integer("day", 1);
    Attendance days{call.now, day, day, day};
    for (const int type : call.form.ids("types")) days.due |= bitOf(std::clamp<int>(type, kTotal, kCalendar));
    store(call, call.user, days);
}

void setUpAbsence(Call& call) {
    store(call, call.user, {call.now - Time{kDay} * call.form.integer("days", 1), 1, 1, 1});
}

void setUpDailyPack(Call& call) {
    call.db.run("INSERT INTO daily_packs (user, name, gold, num, cnt, day) VALUES (?, ?, ?, ?, 0, 0)",
                {call.user, call.form.text("name"), call.form.integer("gold", 1), call.form.integer("days", 1)});
}

} // namespace

void addLoginBonusModule(Registry& registry) {
    registry.tables(R"(CREATE TABLE IF NOT EXISTS attendance (
        user INTEGER PRIMARY KEY, last INTEGER, total INTEGER, series INTEGER, in_month INTEGER, due INTEGER))");
    registry.tables(R"(CREATE TABLE IF NOT EXISTS daily_packs (
        id INTEGER PRIMARY KEY, user INTEGER, name TEXT, gold INTEGER, num INTEGER, cnt INTEGER, day INTEGER))");
    // A player's looks on days of its own, until they are believed (`noteOwnDayLook`): where each fell, whether it
    // counted a day (1 held back, 2 counted, 3 with the gift for coming back; 0 the day counted before), and the packs
    // whose share it paid or held back.
    registry.tables(R"(CREATE TABLE IF NOT EXISTS own_day_looks (
        user INTEGER, at INTEGER, kind INTEGER, shared TEXT, held TEXT))");
    registry.index("own_day_looks", "user, at, kind");
    registry.dated("own_day_looks", "at", Dated::PlayedMoment);
    // A pack running is found among every pack the player has bought; it stands for the index by user alone that a
    // world saved before had.
    registry.index("daily_packs", "user, name");
    // When the last share was paid, by which a world on days of its own tells what may lie on the right clock's day.
    registry.column("daily_packs", "paid", "INTEGER DEFAULT 0");
    registry.seed("daily_packs_index", [](Call& call) { call.db.script("DROP INDEX IF EXISTS daily_packs_by_user"); });
    registry.command("user.get_login_bonus", getLoginBonus);
    registry.extend("user.mypage2", addBonuses);
    registry.listen(enrol);
    registry.prepare(exemptPreparedPlayer);
    registry.setUp("login_bonus", "types day", setUpLoginBonus);
    registry.setUp("away", "days", setUpAbsence);
    registry.setUp("daily_pack", "name gold days", setUpDailyPack);
}

} // namespace grelo::server

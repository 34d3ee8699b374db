#include <algorithm>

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

void welcomeBack(Call& call, int daysAway) {
    const Json& bonus = rules(call).at("comeback");
    if (daysAway < bonus.at("distance_date")) return;
    call.reply["comeback_bonus"] = bonus;
    sendGift(call, call.user, bonus.get<Item>(), bonus.at("name"));
}

void countToday(Call& call, Attendance& days) {
    const int daysAway = dayOf(call.now) - dayOf(days.last);
    if (daysAway <= 0) return;
    if (days.total > 0) welcomeBack(call, daysAway);
    ++days.total;
    days.series = daysAway == 1 ? days.series + 1 : 1;
    days.inMonth = monthOf(days.last) == monthOf(call.now) ? days.inMonth + 1 : 1;
    days.last = call.now;
    days.due = bitOf(kTotal) | bitOf(kSeries) | bitOf(kCalendar);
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

/// Whether it counted a new day.
bool payLoginBonuses(Call& call) {
    std::optional<Attendance> days = attendanceOf(call);
    if (!days) return false;
    const bool counted = newDay(call, days->last);
    // Later looks of the day change nothing, and write nothing, so that they keep no reply for a retry.
    if (!counted && days->due == 0) return false;
    if (counted) countToday(call, *days);
    for (const int type : {kCalendar, kSeries, kTotal}) {
        if ((days->due & bitOf(type)) == 0) continue;
        const Json record = recordOf(call, type, days->step(type));
        if (record.at("this_items").empty()) continue;
        award(call, call.user, record.at("this_items").front().get<Item>(), record.at("name"));
        call.reply["login_bonus"].push_back(record);
    }
    days->due = 0;
    store(call, call.user, *days);
    return counted;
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
    deliverDailyPacks(call, payLoginBonuses(call));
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

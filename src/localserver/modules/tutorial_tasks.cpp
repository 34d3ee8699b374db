/*
 * Keeps each player's open lessons as table rows, ordered by place. Registering opens the full
 * set, reporting a lesson deletes its row, and the remaining ids go out as a list with the replies
 * that show progress.
 */
#include <charconv>
#include <sstream>

#include "localserver/core/registry.h"

namespace grelo::server {
namespace {

constexpr int kFirstTask = 0;
constexpr int kLastTask = 3;

enum ReportCode { kNotOpen = 1 };

Json openTasks(Call& call) {
    Json tasks = Json::array();
    for (const int id : call.db.numbers("SELECT id FROM tutorial_tasks WHERE user = ? ORDER BY place", {call.user})) {
        tasks.push_back(id);
    }
    return tasks;
}

void addTasks(Call& call) {
    call.reply["task"] = openTasks(call);
}

// A lesson that is not open is refused, so a second report of the same one fails with kNotOpen.
// The reply carries the list that is left.
void report(Call& call) {
    const int id = call.form.integer("id");
    require(call.db.number("SELECT COUNT(*) FROM tutorial_tasks WHERE user = ? AND id = ?", {call.user, id}) > 0,
            kNotOpen);
    call.db.run("DELETE FROM tutorial_tasks WHERE user = ? AND id = ?", {call.user, id});
    addTasks(call);
}

/// The words in the order the lessons are to run; "none" closes them all.
void setUpTasks(Call& call) {
    // The old rows go first, so the words replace the list instead of adding to it.
    call.db.run("DELETE FROM tutorial_tasks WHERE user = ?", {call.user});
    std::istringstream words(call.form.text("ids"));
    int place = 0;
    for (std::string word; words >> word;) {
        if (word == "none") continue;
        int id = -1;
        const auto [end, fault] = std::from_chars(word.data(), word.data() + word.size(), id);
        // The number must fill the whole word: "2x" parses as 2 but stops before the end, and is
        // refused like an id outside 0 to 3.
        if (fault != std::errc() || end != word.data() + word.size() || id < kFirstTask || id > kLastTask) {
            refuseMalformed("ids");
        }
        // A repeated id moves to its later place: "2 0 2" leaves 0 at place 1 and 2 at place 2, so
        // 0 runs first.
        call.db.run("INSERT OR REPLACE INTO tutorial_tasks VALUES (?, ?, ?)", {call.user, id, place++});
    }
}

/// A newcomer has every lesson ahead; the prepared players of tests have played them, and a set-up opens them again.
void openLessons(Call& call, const Deed& deed) {
    // Listeners hear of other deeds as well; only a registration opens lessons.
    if (deed.kind != Deed::Kind::Register) return;
    for (int id = kFirstTask; id <= kLastTask; ++id) {
        call.db.run("INSERT OR REPLACE INTO tutorial_tasks VALUES (?, ?, ?)", {deed.user, id, id - kFirstTask});
    }
}

void closeLessons(Call& call, Preset) {
    call.db.run("DELETE FROM tutorial_tasks WHERE user = ?", {call.user});
}

} // namespace

void addTutorialTaskModule(Registry& registry) {
    registry.tables(
        "CREATE TABLE IF NOT EXISTS tutorial_tasks (user INTEGER, id INTEGER, place INTEGER, "
        "PRIMARY KEY (user, id))");
    registry.command("quest.report", report);
    for (const char* reader : {"user.mypage2", "farm.get_status2", "quest.start", "quest.finish"}) {
        registry.extend(reader, addTasks);
    }
    registry.listen(openLessons);
    registry.prepare(closeLessons);
    registry.setUp("tutorial_tasks", "ids...", setUpTasks);
}

} // namespace grelo::server

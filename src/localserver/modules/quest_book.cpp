/*
 * Works out where a player stands with each quest by joining the rows of quests.json with two
 * tables, and writes back what a deed changes. The state is never stored: load derives it at each
 * read from the finish time, the task counts, the expiry, the couple and the level. A Quest is
 * therefore a snapshot, and after a write it must be fetched again to show the new state.
 */
#include "localserver/modules/quest_book.h"

#include <algorithm>

#include "engine/io/text_format.h"
#include "localserver/modules/inventory.h"
#include "localserver/modules/relations.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

Deed::Kind deedNamed(const std::string& name) {
    using enum Deed::Kind;
    // A name missing here makes at() throw, so a new deed name in quests.json needs its entry
    // first.
    static const std::map<std::string, Deed::Kind> kDeeds{
        {"plow", Plow},
        {"sow", Sow},
        {"water", Water},
        {"rid_worms", RidWorms},
        {"harvest", Harvest},
        {"sell", SellCrop},
        {"use_item", UseItem},
        {"place_object", PlaceObject},
        {"status", RaiseStatus},
        {"visit", VisitFarm},
        {"help", HelpFriend},
        {"favourite", AddFavourite},
        {"forecast", ViewForecast},
        {"keep_gacha_prize", KeepGachaPrize},
    };
    return kDeeds.at(name);
}

// The lengths must match as well as the counts, which holds because load sizes the progress by the
// tasks.
bool allDone(const Json& tasks, const std::vector<int>& progress) {
    return std::ranges::equal(tasks, progress, [](const Json& task, int count) { return task.at("count") <= count; });
}

/// When the quest before it was finished; 0 while it is not.
Time unlockedAt(Call& call, const User& user, const Json& row) {
    if (!row.contains("after")) return user.registered;
    return call.db.number("SELECT finished FROM quests WHERE user = ? AND id = ?",
                          {user.id, row.at("after").get<int>()});
}

// A row in the quests table means started, even with a finish time of 0. Counts are read only for
// a started quest; otherwise they stay 0. The quest keeps a reference to its row, so the content
// must outlive it.
Quest load(Call& call, const User& user, const Json& row) {
    Quest quest{row, user.id};
    const Json& tasks = row.at("tasks");
    quest.progress.resize(tasks.size());
    const Json record = call.db.row("SELECT finished FROM quests WHERE user = ? AND id = ?", {user.id, quest.id()});
    const bool started = !record.is_null();
    for (std::size_t task = 0; started && task < tasks.size(); ++task) {
        quest.progress[task] = static_cast<int>(call.db.number(
            "SELECT count FROM quest_progress WHERE user = ? AND id = ? AND task = ?", {user.id, quest.id(), task}));
    }
    if (started) quest.finished = record.at("finished");
    const Time unlocked = unlockedAt(call, user, row);
    // The days run from the unlocking, not from the player's start: unlocked at T with 3 days, it
    // expires at T + 3 * kDay. Until it is unlocked it has no expiry.
    if (unlocked != 0 && row.contains("days")) quest.expiry = unlocked + Time{kDay} * row.at("days").get<int>();

    const bool expired = quest.expiry != 0 && call.now > quest.expiry;
    // The order decides. Cleared comes before the expiry and the couple, so a quest done in time
    // can still be finished after its last day or a divorce. The level is asked of new quests
    // alone, and one that fits no branch stays Locked.
    if (quest.finished != 0) {
        quest.state = Quest::State::Finished;
    } else if (started && allDone(tasks, quest.progress)) {
        quest.state = Quest::State::Cleared;
    } else if (expired || (quest.isForCouples() && !coupleOf(call, user.id))) {
        quest.state = Quest::State::Locked;
    } else if (started) {
        quest.state = Quest::State::Running;
    } else if (unlocked != 0 && user.level >= row.value("level", 1)) {
        quest.state = Quest::State::New;
    }
    return quest;
}

std::string nameOf(Call& call, const Item& item) {
    const auto master = [&](const char* category) { return call.content.find(category, item.id).value("name", ""); };
    switch (item.kind) {
    case ItemKind::Money: return "金幣";
    case ItemKind::Gold: return "鑽石";
    case ItemKind::Crop: return master("crop") + "種子";
    case ItemKind::Object: return master("object");
    case ItemKind::GachaTicket: return master("gacha_ticket") + "券";
    default: return master("support_item");
    }
}

} // namespace

std::vector<Quest> questsOf(Call& call, UserId user) {
    const User player = loadUser(call, user);
    std::vector<Quest> quests;
    for (const Json& row : call.content.file("server/quests.json")) quests.push_back(load(call, player, row));
    return quests;
}

std::optional<Quest> findQuest(Call& call, UserId user, int id) {
    for (const Json& row : call.content.file("server/quests.json")) {
        if (row.at("id") == id) return load(call, loadUser(call, user), row);
    }
    return std::nullopt;
}

bool inFirstLessons(Call& call, UserId user) {
    return std::ranges::any_of(call.content.file("server/quests.json"), [&](const Json& row) {
        return row.contains("tutorial") &&
               call.db.number("SELECT COUNT(*) FROM quests WHERE user = ? AND id = ? AND finished > 0",
                              {user, row.at("id").get<int>()}) == 0;
    });
}

// An existing row is left alone, so starting again cannot wipe a finish time.
void markStarted(Call& call, UserId user, int id) {
    call.db.run("INSERT OR IGNORE INTO quests VALUES (?, ?, 0)", {user, id});
}

// Replaces the started row, or makes one for a quest that was never started.
void markFinished(Call& call, UserId user, int id) {
    call.db.run("INSERT OR REPLACE INTO quests VALUES (?, ?, ?)", {user, id, call.now});
}

void setProgress(Call& call, const Quest& quest, std::size_t task, int count) {
    call.db.run("INSERT OR REPLACE INTO quest_progress VALUES (?, ?, ?, ?)", {quest.user, quest.id(), task, count});
}

// Works on a copy of the progress: the caller's quest keeps its old counts, and the return value
// alone tells of the clearing. One deed counts towards each task of its kind.
bool countDeed(Call& call, const Quest& quest, const Deed& deed) {
    const Json& tasks = quest.row.at("tasks");
    std::vector<int> progress = quest.progress;
    for (std::size_t task = 0; task < tasks.size(); ++task) {
        if (deedNamed(tasks[task].at("deed")) != deed.kind) continue;
        // Capped at what the task asks: 8 of 10 and a deed of 5 give 10, not 13.
        progress[task] = std::min(progress[task] + deed.count, tasks[task].at("count").get<int>());
        setProgress(call, quest, task, progress[task]);
    }
    return allDone(tasks, progress);
}

std::vector<std::string> rewardLines(Call& call, const Quest& quest) {
    std::vector<std::string> lines;
    for (const Item& item : quest.row.at("rewards").get<std::vector<Item>>()) {
        // Money counts in its own unit; anything else is named, then counted.
        const bool money = item.kind == ItemKind::Money || item.kind == ItemKind::Gold;
        lines.push_back(money ? withThousands(item.count) + nameOf(call, item)
                              : fmt::format("{} {}{}", nameOf(call, item), item.count,
                                            item.kind == ItemKind::GachaTicket ? "張" : "個"));
    }
    lines.push_back(fmt::format("經驗值 {}", quest.row.at("exp").get<int>()));
    return lines;
}

} // namespace grelo::server

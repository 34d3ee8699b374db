/*
 * Answers the quest commands, counts deeds as other modules report them, and adds quest news to
 * other replies. A quest goes from New through startQuest to Running, hearOf counts deeds until it
 * is Cleared, and finishQuest pays for it. Each step reads the state afresh through the quest
 * book, so a list added after a write already shows its effect. The set-ups at the end write the
 * same tables directly, without paying rewards.
 */
#include "localserver/modules/inventory.h"
#include "localserver/modules/quest_book.h"
#include "localserver/modules/relations.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

using enum Quest::State;

enum Code { kNoSuchQuest = 1, kNotCleared = 2, kAlreadySo = 3 };

// Cleared and Finished both read as 2. Locked would too, but the callers leave locked quests out.
int statusOf(const Quest& quest) {
    // The tens mark it unread, and for a husband the hundreds.
    if (quest.state == New) return quest.isForCouples() ? 110 : 10;
    return quest.state == Running ? 1 : 2;
}

Json questBlock(Call& call, const Quest& quest) {
    Json block = {{"id", quest.id()},
                  {"type", quest.isForCouples() ? 1 : 0},
                  {"status", statusOf(quest)},
                  {"started", quest.state == New ? 0 : 1},
                  {"item_text", fmt::format("{}", fmt::join(rewardLines(call, quest), "\n"))}};
    for (const char* key : {"title", "start_text", "finish_text", "link", "link_param", "lift"}) {
        if (quest.row.contains(key)) block[key] = quest.row.at(key);
    }
    // The array comes into being with the first push, so a quest without tasks has no "task" key.
    for (std::size_t index = 0; const Json& task : quest.row.at("tasks")) {
        block["task"].push_back(
            {{"text", task.at("text")}, {"req_num", task.at("count")}, {"progress", quest.progress[index++]}});
    }
    if (quest.expiry != 0) block["expiry_dttm"] = formatTime(quest.expiry);
    if (quest.state == Finished) block["finish_dttm"] = formatTime(quest.finished);
    return block;
}

// Commands

void addOpenQuests(Call& call) {
    // Set to an array first, so that a player without open quests gets an empty list and not null.
    Json& open = call.reply["quests"] = Json::array();
    for (const Quest& quest : questsOf(call, call.user)) {
        if (quest.isOpen()) open.push_back(questBlock(call, quest));
    }
}

void listQuests(Call& call) {
    addOpenQuests(call);
    Json& history = call.reply["finish_quests"] = Json::array();
    for (const int id : call.db.numbers(
             "SELECT id FROM quests WHERE user = ? AND finished != 0 ORDER BY finished DESC, id DESC", {call.user})) {
        // A finished quest whose row has left quests.json is passed over.
        if (const auto quest = findQuest(call, call.user, id)) history.push_back(questBlock(call, *quest));
    }
    const auto couple = coupleOf(call, call.user);
    call.reply["part"] = couple ? couple->partOf(call.user) : -1;
}

// A locked quest is answered like one that does not exist. The state is left for the caller to
// check.
Quest requestedQuest(Call& call) {
    const auto quest = findQuest(call, call.user, call.form.integer("qid"));
    require(quest && quest->state != Locked, kNoSuchQuest);
    return *quest;
}

void startQuest(Call& call) {
    const Quest quest = requestedQuest(call);
    require(quest.state == New, kAlreadySo);
    markStarted(call, call.user, quest.id());
    if (call.form.integerOr("list", 0) == 1) addOpenQuests(call);
}

void finishQuest(Call& call) {
    const Quest quest = requestedQuest(call);
    // Asked before Cleared, so that a repeated request hears that it is finished already and not
    // that it is uncleared.
    require(quest.state != Finished, kAlreadySo);
    require(quest.state == Cleared, kNotCleared);
    // From here a quest that names this one in "after" counts as unlocked, which the list at the
    // end then shows.
    markFinished(call, call.user, quest.id());
    for (const Item& item : quest.row.at("rewards").get<std::vector<Item>>()) {
        award(call, call.user, item, quest.row.at("title"));
    }
    call.reply["exp"] = quest.row.at("exp");
    if (Json levelUp = gainExp(call, call.user, quest.row.at("exp")); !levelUp.is_null()) {
        call.reply["levelup"] = std::move(levelUp);
    }
    // Loaded again after the rewards and the experience, so that the reply tells of what they
    // changed.
    call.reply["user"] = statusBlock(loadUser(call, call.user));
    if (call.form.integerOr("list", 0) == 1) addOpenQuests(call);
}

// What other replies tell of quests

/// The farm is fetched again after each quest that it shows, so it hears only of those that this moves on.
void reportAtEntry(Call& call, const std::vector<Quest>& quests, bool onCoupleFarm) {
    // Stops at the first match in the order of the file, so a reply carries one quest at most.
    for (const Quest& quest : quests) {
        if (quest.isForCouples() != onCoupleFarm) continue;
        if (quest.state == Cleared || (quest.state == New && quest.isGuided())) {
            call.reply["quest"] = questBlock(call, quest);
            return;
        }
    }
}

void addToMyPage(Call& call) {
    const std::vector<Quest> quests = questsOf(call, call.user);
    reportAtEntry(call, quests, false);
    for (const Quest& quest : quests) {
        if (quest.isGuided() && quest.state == Running) call.reply["tutorialId"] = quest.row.at("tutorial");
    }
}

void addToFarmStatus(Call& call) {
    if (call.reply.contains("couple")) reportAtEntry(call, questsOf(call, call.user), true);
}

void addUnreadFlag(Call& call) {
    // Runs on every reply. Without this check the assignment below would add a "user_param" to
    // those that have none.
    if (!call.reply.contains("user_param")) return;
    call.reply["user_param"]["exist_unread_quest"] = std::ranges::any_of(
        questsOf(call, call.user), [](const Quest& quest) { return quest.state == New || quest.state == Cleared; });
}

void hearOf(Call& call, const Deed& deed) {
    // A couple's beginning and end count toward no quest; a start may tell of an end whose user is gone.
    if (deed.kind == Deed::Kind::EndMarriage || deed.kind == Deed::Kind::Marry) return;
    const bool isCaller = deed.user == call.user;
    for (const Quest& quest : questsOf(call, deed.user)) {
        // The state is tested first, so deeds done before the start or after the clearing are not
        // counted.
        const bool cleared = quest.state == Running && countDeed(call, quest, deed);
        // A guided quest's banner would come only after the page of the next one.
        if (cleared && isCaller && !quest.isGuided()) {
            call.reply["quest_data"]["finish_quest"] = true;
            call.reply["quest_data"]["id"].push_back(quest.id());
        }
        // Compares for equality: a quest of level 5 is announced on reaching 5, not again at 6. It
        // must also be New, so one still waiting for an earlier quest stays unannounced.
        const bool reachedItsLevel = deed.kind == Deed::Kind::LevelUp && quest.row.value("level", 0) == deed.subject;
        if (quest.state == New && reachedItsLevel && isCaller) call.reply["quest_data"]["start_quest"] = true;
    }
    // A deed counts for the spouse's couple quests too, each spouse having progress of their own.
    // The reply says nothing of a quest cleared this way.
    if (const auto couple = coupleOf(call, deed.user)) {
        for (const Quest& quest : questsOf(call, couple->spouseOf(deed.user))) {
            if (quest.isForCouples() && quest.state == Running) countDeed(call, quest, deed);
        }
    }
}

// Set-ups

void clear(Call& call, const Quest& quest) {
    markStarted(call, call.user, quest.id());
    for (std::size_t index = 0; const Json& task : quest.row.at("tasks")) {
        setProgress(call, quest, index++, task.at("count"));
    }
}

void skipGuidedQuests(Call& call, Preset) {
    for (const Quest& quest : questsOf(call, call.user)) {
        if (!quest.isGuided()) continue;
        clear(call, quest);
        markFinished(call, call.user, quest.id());
    }
}

void setUpAllQuests(Call& call) {
    call.db.run("DELETE FROM quests WHERE user = ?", {call.user});
    call.db.run("DELETE FROM quest_progress WHERE user = ?", {call.user});
    // Choice 1 is "off": the guided quests are marked finished. With "on" they stay unstarted, as
    // the deletes left them.
    if (call.form.choice("switch", {"on", "off"}) == 1) skipGuidedQuests(call, Preset::New);
}

void setUpQuest(Call& call) {
    // Follows the order of the names given to choice below.
    enum { kNew, kRunning, kCleared };
    const auto quest = findQuest(call, call.user, call.form.integer("id"));
    if (!quest) refuseMalformed("id");
    // With both deleted, "new" needs no more. It still reads as Locked if the level or the quest
    // before it is lacking.
    call.db.run("DELETE FROM quests WHERE user = ? AND id = ?", {call.user, quest->id()});
    call.db.run("DELETE FROM quest_progress WHERE user = ? AND id = ?", {call.user, quest->id()});
    const int state = call.form.choice("state", {"new", "running", "cleared"});
    if (state == kRunning) markStarted(call, call.user, quest->id());
    if (state == kCleared) clear(call, *quest);
}

} // namespace

void addQuestModule(Registry& registry) {
    // The primary keys are what the quest book's INSERT OR IGNORE and OR REPLACE rely on to keep
    // one row for each quest and task.
    registry.tables(R"(
        CREATE TABLE IF NOT EXISTS quests (user INTEGER, id INTEGER, finished INTEGER, PRIMARY KEY (user, id));
        CREATE TABLE IF NOT EXISTS quest_progress (
            user INTEGER, id INTEGER, task INTEGER, count INTEGER, PRIMARY KEY (user, id, task)))");
    registry.command("quest.list", listQuests);
    registry.command("quest.start", startQuest);
    registry.command("quest.finish", finishQuest);
    registry.extend("user.mypage2", addToMyPage);
    registry.extend("farm.get_status2", addToFarmStatus);
    registry.extendAll(addUnreadFlag);
    registry.listen(hearOf);
    registry.prepare(skipGuidedQuests);
    registry.setUp("quests", "switch", setUpAllQuests);
    registry.setUp("quest", "id state", setUpQuest);
}

} // namespace grelo::server

#include <charconv>

#include "localserver/core/own_days.h"
#include "localserver/core/registry.h"
#include "localserver/modules/friend_requests.h"
#include "localserver/modules/relations.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

constexpr int kMostFound = 100;
/// A search by conditions looks at no more than these, the players seen last, so that its cost stays the same
/// however many players the world holds.
constexpr int kMostLookedAt = 1000;

/// A number as the player typed it: blanks around it and a sign are allowed.
int conditionNumber(const Form& form, const char* key) {
    std::string_view text = form.text(key);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.starts_with('+')) text.remove_prefix(1);
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) refuseMalformed(key);
    return number;
}

/// The players seen last who are neither the caller nor friends and who meet the form's conditions, in one
/// statement, so that each of the players looked at costs a few indexed lookups.
std::vector<UserId> matching(Call& call, const Form& form) {
    const auto given = [&](const char* key) { return form.has(key) ? 1 : 0; };
    const auto number = [&](const char* key) { return form.has(key) ? conditionNumber(form, key) : 0; };
    const auto text = [&](const char* key) { return form.has(key) ? form.text(key) : std::string(); };
    const int sex = form.has("sex") ? form.integer("sex", 0, 1) : 0;
    const int married = form.has("married") ? form.integer("married", 0, 1) : 0;
    const std::string name = text("name"), comment = text("comment");
    return call.db.numbers(
        "SELECT u.id FROM (SELECT id, name, sex, level, marriage_level, last_login FROM users WHERE id != ?1 "
        "ORDER BY last_login DESC, id LIMIT ?2) AS u LEFT JOIN greetings AS g ON g.user = u.id "
        "WHERE NOT EXISTS (SELECT 1 FROM friendships WHERE user = ?1 AND friend = u.id) "
        "AND (?3 = 0 OR u.sex = ?4) "
        "AND (?5 = 0 OR (EXISTS (SELECT 1 FROM couples WHERE husband = u.id) "
        "OR EXISTS (SELECT 1 FROM couples WHERE wife = u.id)) = ?6) "
        "AND (?7 = 0 OR IFNULL(g.stance, ?8) = ?9) "
        "AND (?10 = 0 OR u.level >= ?11) AND (?12 = 0 OR u.marriage_level >= ?13) "
        "AND (?14 = 0 OR instr(u.name, ?15) > 0) AND (?16 = 0 OR instr(IFNULL(g.comment, ''), ?17) > 0) "
        "ORDER BY u.last_login DESC, u.id LIMIT ?18",
        {call.user, kMostLookedAt, given("sex"), sex, given("married"), married, given("kstate"), Greeting{}.stance,
         number("kstate"), given("level"), number("level"), given("klevel"), number("klevel"), given("name"), name,
         given("comment"), comment, kMostFound});
}

/// By id alone, or by conditions among those who are not friends yet; the most recently seen first.
void search(Call& call) {
    enum { kNobody = 1 };
    std::vector<UserId> found;
    if (call.form.has("code")) {
        // The id field takes any text; one that is no id finds nobody.
        const std::string& code = call.form.text("code");
        UserId id = 0;
        const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), id);
        const bool isId = error == std::errc() && end == code.data() + code.size();
        if (isId && id != call.user && userExists(call, id)) found.push_back(id);
    } else {
        found = matching(call, call.form);
    }
    require(!found.empty(), kNobody);
    call.reply["result"] = Json::array();
    for (const UserId id : found) call.reply["result"].push_back(friendRow(call, id));
    call.reply["status"] = friendStatusBlock(call, call.user);
    call.reply["total_assets"] = 0;
}

// Advice names the single friends of the other sex to a single player, each once.

bool takesAdvice(Call& call) {
    return call.db.number("SELECT COUNT(*) FROM advice_off WHERE user = ?", {call.user}) == 0 &&
           !coupleOf(call, call.user);
}

Json nextAdvice(Call& call) {
    const Sex sex = loadUser(call, call.user).sex;
    for (const UserId id : friendsOf(call, call.user)) {
        const User friendUser = loadUser(call, id);
        if (friendUser.sex == sex || coupleOf(call, id)) continue;
        if (call.db.number("SELECT COUNT(*) FROM advice_seen WHERE user = ? AND target = ?", {call.user, id}) > 0) {
            continue;
        }
        return {{"user_id", id}, {"name", friendUser.name}, {"sex", friendUser.sex}};
    }
    return nullptr;
}

/// Someone who is neither a friend nor asked, once a day.
int nextSuggestion(Call& call) {
    const int today = dayOf(call.now);
    const CountKey key{"suggestions", call.user};
    const CountingDays days = countingDays(call, key);
    if (call.db.number("SELECT COUNT(*) FROM suggestions WHERE user = ? AND day IN (?, ?)",
                       {call.user, today, days.earlier}) > 0)
        return -1;
    for (const UserId id : call.db.numbers("SELECT id FROM users WHERE id < ? ORDER BY id", {kFirstPlayerId})) {
        if (areFriends(call, call.user, id) || hasAsked(call, call.user, id) || hasAsked(call, id, call.user)) continue;
        call.db.run("INSERT OR REPLACE INTO suggestions VALUES (?, ?)", {call.user, today});
        noteCount(call, key);
        return id;
    }
    return -1;
}

void addAdvice(Call& call) {
    if (!takesAdvice(call)) return;
    const Json advice = nextAdvice(call);
    if (!advice.is_null()) call.reply["advice"] = advice;
    const int suggestion = nextSuggestion(call);
    if (suggestion > 0) call.reply["suggestion"] = suggestion;
}

void checkAdvice(Call& call) {
    enum { kNotAFriend = 1 };
    const UserId id = call.form.integer("tuid");
    require(areFriends(call, call.user, id), kNotAFriend);
    call.db.run("INSERT OR IGNORE INTO advice_seen VALUES (?, ?)", {call.user, id});
    const Json advice = nextAdvice(call);
    if (!advice.is_null()) call.reply["advice"] = advice;
}

/// Prepared players have had their advice, so that the friend list opens without pop-ups.
void prepareAdvice(Call& call, Preset /*preset*/) {
    call.db.run("INSERT OR IGNORE INTO advice_off VALUES (?)", {call.user});
}

void setUpAdvice(Call& call) {
    call.db.run("DELETE FROM advice_off WHERE user = ?", {call.user});
    call.db.run("DELETE FROM advice_seen WHERE user = ?", {call.user});
    call.db.run("DELETE FROM suggestions WHERE user = ?", {call.user});
}

} // namespace

void addFriendSearchModule(Registry& registry) {
    registry.tables(R"(
        CREATE TABLE IF NOT EXISTS advice_off (user INTEGER PRIMARY KEY);
        CREATE TABLE IF NOT EXISTS advice_seen (user INTEGER, target INTEGER, PRIMARY KEY (user, target));
        CREATE TABLE IF NOT EXISTS suggestions (user INTEGER PRIMARY KEY, day INTEGER))");
    registry.command("friend.search", search);
    registry.command("friend.check_advice", checkAdvice);
    registry.extend("friend.list", addAdvice);
    registry.prepare(prepareAdvice);
    registry.setUp("advice", "", setUpAdvice);
}

} // namespace grelo::server

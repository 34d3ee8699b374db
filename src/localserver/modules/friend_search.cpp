#include <charconv>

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

bool matches(Call& call, UserId id, const Form& form) {
    const User user = loadUser(call, id);
    const auto couple = coupleOf(call, id);
    const Greeting greeting = greetingOf(call, id);
    const auto atLeast = [&](const char* key, int value) {
        return !form.has(key) || value >= conditionNumber(form, key);
    };
    const auto contains = [&](const char* key, const std::string& text) {
        return !form.has(key) || text.find(form.text(key)) != std::string::npos;
    };
    if (form.has("sex") && static_cast<int>(user.sex) != form.integer("sex", 0, 1)) return false;
    if (form.has("married") && couple.has_value() != (form.integer("married", 0, 1) == 1)) return false;
    if (form.has("kstate") && greeting.stance != conditionNumber(form, "kstate")) return false;
    return atLeast("level", user.level) && atLeast("klevel", user.marriageLevel) && contains("name", user.name) &&
           contains("comment", greeting.comment);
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
        const std::vector<int> latest = call.db.numbers(
            "SELECT id FROM users WHERE id != ? ORDER BY last_login DESC, id LIMIT ?", {call.user, kMostLookedAt});
        for (const UserId id : latest) {
            if (std::ssize(found) == kMostFound) break;
            if (!areFriends(call, call.user, id) && matches(call, id, call.form)) found.push_back(id);
        }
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
    if (call.db.number("SELECT COUNT(*) FROM suggestions WHERE user = ? AND day = ?", {call.user, today}) > 0)
        return -1;
    for (const UserId id : call.db.numbers("SELECT id FROM users WHERE id < ? ORDER BY id", {kFirstPlayerId})) {
        if (areFriends(call, call.user, id) || hasAsked(call, call.user, id) || hasAsked(call, id, call.user)) continue;
        call.db.run("INSERT OR REPLACE INTO suggestions VALUES (?, ?)", {call.user, today});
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

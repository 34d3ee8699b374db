
#include <algorithm>
#include <array>

#include "engine/io/strings.h"
#include "localserver/core/own_days.h"
#include "localserver/core/registry.h"
#include "localserver/modules/interior.h"
#include "localserver/modules/inventory.h"
#include "localserver/modules/neighbours.h"
#include "localserver/modules/outfits.h"
#include "localserver/modules/relations.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

constexpr int kChatPage = 20;
constexpr int kHistoryPage = 5;
/// In UTF-16 units, as the client counts. Longer texts are refused rather than cut: the client cuts at this length.
constexpr int kLongestMessage = 48;
/// How long a neighbour spouse takes to answer a message.
constexpr Time kNeighbourThought = 90;
constexpr int kMemorialStep = 100;
constexpr std::int64_t kExpPerMessage = 5;
constexpr std::int64_t kExpPerGood = 3;
/// The most that lines and good marks pay a player in a day, as posts and good marks on the boards have theirs, so that
/// a burst of them buys no marriage level.
constexpr std::int64_t kDailyExp = 60;
constexpr std::int64_t kDailyFriendship = 12;
constexpr std::int64_t kAnniversaryMoney = 3000;
/// A person's pace: a few lines at once, and no more than one every three seconds for a minute. Each bound is read
/// off the writer's newest lines, so it costs the same however long the chat is.
constexpr int kBurstLines = 5;
constexpr Time kBurstWindow = 10;
constexpr int kMinuteLines = 20;
/// Lines of an ended couple's chat deleted by one command, so that a long chat holds nobody for long as it goes: some
/// 1.5 ms in the release build, about half of a quiet look at the home page.
constexpr int kEndedLinesAtOnce = 250;

enum ChatCode { kNoCouple = 1, kBadText, kNotMember, kNoMessage, kNotOwn, kGoodRefused, kTooFast };
enum TextError { kEmpty = 1, kTooLong, kRepeated };
enum PresentCode { kNotTheDay = 1, kTakenAlready };

enum class Status { Standing, Manager, Owner, Author };
enum class Anniversary { Both, Year, Days };

constexpr std::array kAnswers = {
    "收到～今天辛苦了！", "好啊，晚上一起去農場看看。", "哈哈，你真可愛。", "我剛澆完水，作物長得很好喔！",
    "記得吃飯喔～",       "明天一起收成吧！",           "想你了 ❤",         "我在房間等你。",
};

struct Civil {
    int year, month, day;
};

Civil civilOf(Time time) {
    const LocalTime local = localTime(time);
    return {local.year, local.month, local.day};
}

bool sameDate(const Civil& a, int month, int day) {
    return a.month == month && a.day == day;
}

/// The couple whose room is asked for: the caller's, or the one of "ouid".
Couple roomCouple(Call& call) {
    const UserId owner = call.form.has("ouid") ? call.form.integer("ouid") : call.user;
    const auto couple = coupleOf(call, owner);
    require(couple.has_value(), kNoCouple);
    return *couple;
}

Couple ownCouple(Call& call) {
    const Couple couple = roomCouple(call);
    require(couple.includes(call.user), kNotMember);
    return couple;
}

/// A neighbour keeps the room company in the daytime, as a player who lives there would.
Time stayOf(Call& call, const Couple& couple, UserId member) {
    if (isNeighbour(call, member)) {
        const int hour = localTime(call.now).hour;
        return hour >= 8 && hour < 23 ? call.now : midnightOf(call.now) - kHour;
    }
    return call.db.number("SELECT IFNULL(MAX(stay), 0) FROM couple_stays WHERE couple = ? AND user = ?",
                          {couple.id, member});
}

Json membersOf(Call& call, const Couple& couple) {
    Json users = Json::array();
    for (const UserId id : {couple.husband, couple.wife}) {
        const User member = loadUser(call, id);
        users.push_back({{"user_id", id},
                         {"name", member.name},
                         {"sex", member.sex},
                         {"part", couple.partOf(id)},
                         {"stay_dttm", formatTime(stayOf(call, couple, id))},
                         {"update_dttm", formatTime(member.lastLogin)},
                         {"avatar", outfitBlock(call, id)}});
    }
    return users;
}

/// The next day to celebrate, counted from today: a yearly anniversary, a hundredth day, or both at once.
Json anniversaryBlock(Call& call, const Couple& couple) {
    const int wedding = dayOf(couple.married);
    const int today = dayOf(call.now);
    const Civil married = civilOf(couple.married);
    for (int ahead = 0;; ++ahead) {
        const Time then = startOfDay(today + ahead);
        const Civil date = civilOf(then);
        const int days = today + ahead - wedding;
        const bool yearly = days > 0 && sameDate(date, married.month, married.day);
        const bool memorial = days > 0 && days % kMemorialStep == 0;
        if (!yearly && !memorial) continue;
        const int years = date.year - married.year;
        const Anniversary type = yearly && memorial ? Anniversary::Both
                                 : yearly           ? Anniversary::Year
                                                    : Anniversary::Days;
        const bool taken =
            call.db.number("SELECT COUNT(*) FROM couple_presents WHERE couple = ? AND user = ? AND year = ?",
                           {couple.id, call.user, years}) > 0;
        return {{"type", static_cast<int>(type)},
                {"next_days", ahead},
                {"anniversary_year", years},
                {"memorial_days", days},
                {"present_flag", ahead == 0 && yearly && couple.includes(call.user) && !taken}};
    }
}

Json messageRow(const Json& row) {
    return {{"idx", row.at("idx")},   {"user_id", row.at("user")},     {"status", row.at("status")},
            {"text", row.at("text")}, {"create_dttm", row.at("dttm")}, {"good", row.at("good")}};
}

void writeMessage(Call& call, const Couple& couple, UserId writer, const std::string& text, Time when) {
    call.db.run("INSERT INTO couple_chat (couple, user, text, created) VALUES (?, ?, ?, ?)",
                {couple.id, writer, text, when});
}

/// Writes the newest page, or the page older than "first", with what a chat reply always carries.
void replyChat(Call& call, const Couple& couple) {
    const int first = call.form.has("first") ? call.form.integer("first") : INT32_MAX;
    const Json rows = call.db.rows(
        "SELECT idx, user, status, text, dttm(created) AS dttm, good FROM couple_chat "
        "WHERE couple = ? AND idx < ? ORDER BY idx DESC LIMIT ?",
        {couple.id, first, kChatPage + 1});
    Json log = Json::array();
    for (std::size_t i = 0; i < rows.size() && i < std::size_t(kChatPage); ++i) log.push_back(messageRow(rows[i]));
    call.reply["log"] = log;
    call.reply["more"] = rows.size() > std::size_t(kChatPage);
    call.reply["log_sum"] = call.db.number("SELECT lines FROM couple_chat_counts WHERE couple = ?", {couple.id});
    call.reply["users"] = membersOf(call, couple);
    call.reply["anniversary"] = anniversaryBlock(call, couple);
    call.reply["interior_updated"] = coupleRoomUpdated(call, couple.id);
    const UserId spouse = couple.spouseOf(call.user);
    const Time lastPresent =
        call.db.number("SELECT sent FROM present_last WHERE sender = ? AND receiver = ?", {call.user, spouse});
    const bool waiting = lastPresent > 0 && call.now - lastPresent < call.content.constant("PRESENT_INTERVAL");
    call.reply["present_dttm"] = formatTime(lastPresent);
    call.reply["present_status"] = waiting ? 0 : 1;
}

/// What a line or a mark pays the caller, within what is left of the day's bounds, and the level-up it brings.
void pay(Call& call, const Couple& couple, std::int64_t exp) {
    const int today = dayOf(call.now);
    // What may lie on the right clock's day goes on counting in it.
    const Json paid = call.db.row("SELECT exp, friendship FROM couple_pay WHERE user = ? AND (day = ? OR at >= ?)",
                                  {call.user, today, earliestOfToday(call)});
    const std::int64_t expPaid = paid.is_null() ? 0 : paid.at("exp").get<std::int64_t>();
    const std::int64_t friendshipPaid = paid.is_null() ? 0 : paid.at("friendship").get<std::int64_t>();
    exp = std::clamp<std::int64_t>(kDailyExp - expPaid, 0, exp);
    const std::int64_t points = friendshipPaid < kDailyFriendship ? 1 : 0;
    call.reply["kexp"] = exp;
    call.reply["friendship"] = points;
    if (exp == 0 && points == 0) return;
    call.db.run("REPLACE INTO couple_pay (user, day, exp, friendship, at) VALUES (?, ?, ?, ?, ?)",
                {call.user, today, expPaid + exp, friendshipPaid + points, call.now});
    if (points > 0) befriend(call, call.user, couple.spouseOf(call.user), points);
    if (exp == 0) return;
    if (Json levelUp = gainMarriageExp(call, call.user, exp); !levelUp.is_null()) call.reply["klevelup"] = levelUp;
}

void post(Call& call, const Couple& couple) {
    std::string text = validUtf8(call.form.text("message"));
    std::erase(text, '\n');
    const auto textError = [](int error) { return Refusal{kBadText, {{"text_error", error}}}; };
    if (looksBlank(text)) throw textError(kEmpty);
    if (utf16Length(text) > kLongestMessage) throw textError(kTooLong);
    const Json newest =
        call.db.rows("SELECT text, created FROM couple_chat WHERE couple = ? AND user = ? ORDER BY idx DESC LIMIT ?",
                     {couple.id, call.user, kMinuteLines});
    const auto writtenSince = [&](std::size_t nth, Time window) {
        return newest.size() > nth && call.now - newest[nth].at("created").get<Time>() < window;
    };
    if (writtenSince(0, kMinute) && newest[0].at("text") == text) throw textError(kRepeated);
    require(!writtenSince(kBurstLines - 1, kBurstWindow) && !writtenSince(kMinuteLines - 1, kMinute), kTooFast);
    writeMessage(call, couple, call.user, text, call.now);
    pay(call, couple, kExpPerMessage);
}

Json ownedMessage(Call& call, const Couple& couple, int idx) {
    const Json row = call.db.row("SELECT * FROM couple_chat WHERE couple = ? AND idx = ?", {couple.id, idx});
    require(!row.is_null(), kNoMessage);
    return row;
}

void markGood(Call& call, const Couple& couple) {
    const int idx = call.form.integer("good");
    const Json row = ownedMessage(call, couple, idx);
    require(row.at("user") != call.user && row.at("good") == 0, kGoodRefused);
    call.db.run("UPDATE couple_chat SET good = 1 WHERE idx = ?", {idx});
    // The screen still offers the mark on a deleted line; it is kept, but a line its writer took back earns nothing.
    if (row.at("status") != 0) {
        call.reply["kexp"] = 0;
        call.reply["friendship"] = 0;
        return;
    }
    pay(call, couple, kExpPerGood);
}

void deleteMessage(Call& call, const Couple& couple) {
    const int idx = call.form.integer("delete");
    const Json row = ownedMessage(call, couple, idx);
    require(row.at("user") == call.user && row.at("status") == 0, kNotOwn);
    call.db.run("UPDATE couple_chat SET status = ? WHERE idx = ?", {Status::Author, idx});
}

void coupleChat(Call& call) {
    if (call.form.has("good")) return markGood(call, ownCouple(call));
    if (call.form.has("delete")) return deleteMessage(call, ownCouple(call));
    // A couple's chat is theirs alone: "ouid" may name the spouse, never another couple.
    const Couple couple = ownCouple(call);
    call.db.run("INSERT OR REPLACE INTO couple_stays VALUES (?, ?, ?)", {couple.id, call.user, call.now});
    if (call.form.has("message")) post(call, couple);
    replyChat(call, couple);
}

void anniversaryPresent(Call& call) {
    const auto couple = coupleOf(call, call.user);
    require(couple.has_value(), kNotTheDay);
    const Json block = anniversaryBlock(call, *couple);
    require(block.at("next_days") == 0 && block.at("type") != static_cast<int>(Anniversary::Days), kNotTheDay);
    require(block.at("present_flag").get<bool>(), kTakenAlready);
    const int years = block.at("anniversary_year");
    call.db.run("INSERT INTO couple_presents VALUES (?, ?, ?)", {couple->id, call.user, years});
    award(call, call.user, {ItemKind::Money, 0, kAnniversaryMoney}, fmt::format("結婚{}週年快樂！", years));
    call.db.run("INSERT INTO couple_history (couple, user, text, time) VALUES (?, ?, ?, ?)",
                {couple->id, call.user, fmt::format("領取了結婚{}週年的紀念禮物。", years), call.now});
    call.reply["anniversary"] = anniversaryBlock(call, *couple);
}

void coupleHistory(Call& call) {
    const auto couple = coupleOf(call, call.user);
    require(couple.has_value(), 1);
    const int page = call.form.integer("p", 0);
    // The wedding is the first line of every couple's history.
    const Json rows = call.db.rows(
        "SELECT user, text, time FROM (SELECT -1 AS user, '兩人結婚了！' AS text, ? AS time, 0 AS id "
        "UNION ALL SELECT user, text, time, id FROM couple_history WHERE couple = ?) ORDER BY time DESC, id DESC",
        {couple->married, couple->id});
    Json history = Json::array();
    for (std::size_t i = std::size_t(page) * kHistoryPage;
         i < rows.size() && i < (std::size_t(page) + 1) * kHistoryPage; ++i) {
        const Json& row = rows[i];
        history.push_back(
            {{"user_id", row.at("user")}, {"text", row.at("text")}, {"dttm", formatTime(row.at("time"))}});
    }
    call.reply["history"] = history;
    call.reply["total_results"] = rows.size();
    call.reply["total_pages"] = (rows.size() + kHistoryPage - 1) / kHistoryPage;
    call.reply["page"] = page;
    call.reply["own_part"] = couple->partOf(call.user);
    call.reply["users"] = membersOf(call, *couple);
}

/// A neighbour spouse reads the player's messages after a while, answers the last of them and likes some.
void answerAsSpouse(Call& call) {
    if (call.user == 0) return;
    const auto couple = coupleOf(call, call.user);
    if (!couple || !isNeighbour(call, couple->spouseOf(call.user))) return;
    // In the order of the partial index of unread lines, which holds only these and the lines of couples of two
    // players.
    const Json unread = call.db.rows(
        "SELECT idx, created FROM couple_chat WHERE couple = ? AND user = ? AND read = 0 "
        "AND created <= ? ORDER BY created, idx",
        {couple->id, call.user, call.now - kNeighbourThought});
    if (unread.empty()) return;
    for (const Json& row : unread) {
        const int idx = row.at("idx");
        call.db.run("UPDATE couple_chat SET read = 1, good = IIF(status = 0 AND idx % 2 = 1, 1, good) WHERE idx = ?",
                    {idx});
    }
    const Json& last = unread.back();
    const int idx = last.at("idx");
    writeMessage(call, *couple, couple->spouseOf(call.user), kAnswers[std::size_t(idx) % kAnswers.size()],
                 last.at("created").get<Time>() + kNeighbourThought);
}

/// A year of marriage all but a few days, a few dozen lines of chat (a hundred for a veteran) and the level-ups on the
/// way.
void prepareCoupleRoom(Call& call, Preset preset) {
    const auto couple = coupleOf(call, call.user);
    if (!couple) return;
    const Time married = preset == Preset::Married ? call.now - 362 * Time(kDay) : call.now - 1000 * Time(kDay);
    call.db.run("UPDATE couples SET married = ? WHERE id = ?", {married, couple->id});
    const UserId spouse = couple->spouseOf(call.user);
    for (int level = 2; level <= couple->level; ++level) {
        call.db.run("INSERT INTO couple_history (couple, user, text, time) VALUES (?, ?, ?, ?)",
                    {couple->id, level % 2 ? spouse : call.user, fmt::format("夫妻等級升到{}級了！", level),
                     married + Time(level) * 9 * kDay + 5 * kHour});
    }
    constexpr std::array kLines = {
        "早安！今天天氣真好。", "早～我去農場澆水了。", "晚上想吃什麼？",
        "你煮的咖哩！",         "好，我去買材料。",     "謝謝你 ❤",
        "今天收成了好多番茄！", "太厲害了吧！",         "週末要不要去海邊？",
        "好啊好啊！",
    };
    const int kLineCount = preset == Preset::Veteran ? 100 : 36;
    for (int i = 0; i < kLineCount; ++i) {
        const UserId writer = i % 2 == 0 ? call.user : spouse;
        const Time when = call.now - Time(kLineCount - i) * 3 * kHour;
        writeMessage(call, *couple, writer, kLines[std::size_t(i) % kLines.size()], when);
    }
    call.db.run("UPDATE couple_chat SET read = 1, good = IIF(idx % 3 = 0, 1, 0) WHERE couple = ?", {couple->id});
    call.db.run("UPDATE couple_chat SET status = ? WHERE idx = (SELECT MIN(idx) + 4 FROM couple_chat WHERE couple = ?)",
                {Status::Author, couple->id});
}

/// The player's lines, written at this second, as a player who has just written them.
void setUpChatLines(Call& call) {
    const Couple couple = ownCouple(call);
    const int count = call.form.integer("count", 1, kMinuteLines);
    for (int i = 0; i < count; ++i) writeMessage(call, couple, call.user, fmt::format("第{}句", i + 1), call.now);
}

/// Deletes some of an ended couple's lines; true once none is left.
bool endSomeLines(Call& call, int couple) {
    const int deleted =
        call.db.run("DELETE FROM couple_chat WHERE idx IN (SELECT idx FROM couple_chat WHERE couple = ? LIMIT ?)",
                    {couple, kEndedLinesAtOnce});
    return deleted < kEndedLinesAtOnce;
}

/// What the two wrote and kept together is theirs alone, and goes with the couple. A long chat goes over the
/// commands that follow, a few hundred lines each, so that nobody waits for all of it.
void forgetCouple(Call& call, const Deed& deed) {
    if (deed.kind != Deed::Kind::EndMarriage) return;
    for (const char* sql :
         {"DELETE FROM couple_chat_counts WHERE couple = ?", "DELETE FROM couple_stays WHERE couple = ?",
          "DELETE FROM couple_presents WHERE couple = ?", "DELETE FROM couple_history WHERE couple = ?"}) {
        call.db.run(sql, {deed.subject});
    }
    if (!endSomeLines(call, deed.subject))
        call.db.run("INSERT OR IGNORE INTO couple_chat_ending VALUES (?)", {deed.subject});
}

void endEndedChats(Call& call) {
    const int couple = static_cast<int>(call.db.number("SELECT couple FROM couple_chat_ending LIMIT 1"));
    if (couple != 0 && endSomeLines(call, couple)) {
        call.db.run("DELETE FROM couple_chat_ending WHERE couple = ?", {couple});
    }
}

} // namespace

void addCoupleRoomModule(Registry& registry) {
    registry.tables(R"(
        CREATE TABLE IF NOT EXISTS couple_chat (
            idx INTEGER PRIMARY KEY AUTOINCREMENT, couple INTEGER, user INTEGER, text TEXT, created INTEGER,
            status INTEGER DEFAULT 0, good INTEGER DEFAULT 0, read INTEGER DEFAULT 0);
        CREATE TABLE IF NOT EXISTS couple_stays (couple INTEGER, user INTEGER, stay INTEGER, PRIMARY KEY (couple, user));
        CREATE TABLE IF NOT EXISTS couple_presents (couple INTEGER, user INTEGER, year INTEGER,
            PRIMARY KEY (couple, user, year));
        CREATE TABLE IF NOT EXISTS couple_history (
            id INTEGER PRIMARY KEY AUTOINCREMENT, couple INTEGER, user INTEGER, text TEXT, time INTEGER);
        CREATE TABLE IF NOT EXISTS couple_chat_counts (couple INTEGER PRIMARY KEY, lines INTEGER);
        CREATE TRIGGER IF NOT EXISTS couple_chat_counted AFTER INSERT ON couple_chat BEGIN
            INSERT INTO couple_chat_counts VALUES (NEW.couple, 1) ON CONFLICT DO UPDATE SET lines = lines + 1;
        END;
        CREATE TABLE IF NOT EXISTS couple_chat_ending (couple INTEGER PRIMARY KEY);
        CREATE TABLE IF NOT EXISTS couple_pay (user INTEGER PRIMARY KEY, day INTEGER, exp INTEGER, friendship INTEGER))");
    registry.index("couple_chat", "couple");
    // The last moment paid, by which a world on days of its own tells what may lie on the right clock's day.
    registry.column("couple_pay", "at", "INTEGER DEFAULT 0");
    // A writer's newest lines, for the pace and the repeated text.
    registry.index("couple_chat", "couple, user");
    registry.index("couple_chat", "couple, user, created", "read = 0");
    registry.index("couple_history", "couple");
    // A world saved before counted its lines at every look. The lines of a couple that has ended, which a step
    // before may just have queued to go, are counted for nobody.
    registry.seed("couple_chat_counts", [](Call& call) {
        call.db.run(
            "REPLACE INTO couple_chat_counts SELECT couple, COUNT(*) FROM couple_chat "
            "WHERE couple IN (SELECT id FROM couples) GROUP BY couple");
    });
    // The step above once counted them, so that an ended couple kept its count for good.
    registry.seed("ended couples' chat counts", [](Call& call) {
        call.db.run("DELETE FROM couple_chat_counts WHERE couple NOT IN (SELECT id FROM couples)");
    });
    registry.guard(endEndedChats);
    registry.guard(answerAsSpouse);
    registry.listen(forgetCouple);
    registry.command("couple.chat", coupleChat);
    registry.command("couple.anniversary_present", anniversaryPresent);
    registry.command("couple.history", coupleHistory);
    registry.prepare(prepareCoupleRoom);
    registry.setUp("chat_lines", "count", setUpChatLines);
}

} // namespace grelo::server

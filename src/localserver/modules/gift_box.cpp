#include "localserver/modules/gift_box.h"

#include "localserver/core/registry.h"
#include "localserver/core/world_time.h"
#include "localserver/modules/play_history.h"
#include "localserver/modules/user_rows.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

enum ReceiveCode { kNotInBox = 1 };

/// What the set-up "present" sends, from whoever it names.
constexpr const char* kSetUpPresentText = "謝謝你！";

/// Longer lists say "more", and the rest waits for the next look.
constexpr int kListed = 100;

struct Present {
    UserId from;
    Item item;
    const char* message;
};

/// What the neighbours have sent a prepared player, and what the game has.
constexpr Present kPreparedPresents[] = {
    {42, {ItemKind::CropA, 3, 4}, "謝謝你上次幫我澆水！"},
    {43, {ItemKind::Object, 5, 1}, "送你一個小裝飾，放在農場吧！"},
    {77, {ItemKind::Support, 1, 3}, "累了就喝一瓶吧！"},
    {41, {ItemKind::Money, 0, 300}, "一點心意。"},
    {45, {ItemKind::CropS, 10, 2}, "今年收成最好的一批。"},
    {-1, {ItemKind::Gold, 0, 10}, "登入獎勵"},
    {44, {ItemKind::Crop, 4, 5}, "種子分你一些。"},
    {-1, {ItemKind::Support, 6, 2}, "活動贈禮"},
    {46, {ItemKind::Object, 2, 1}, "生日快樂！"},
    {47, {ItemKind::CropB, 1, 6}, "吃不完，分你。"},
    {-1, {ItemKind::Money, 0, 1000}, "維護補償"},
    {48, {ItemKind::Support, 3, 1}, "加油喔！"},
};

struct Valuable {
    Item item;
    const char* text;
};

constexpr Valuable kPreparedValuables[] = {
    {{ItemKind::Gold, 0, 50}, "活動序號獎勵"},
    {{ItemKind::Object, 10, 1}, "比賽獎品"},
    {{ItemKind::Support, 2, 2}, "倉庫已滿時保管的物品"},
    {{ItemKind::CropS, 12, 3}, "倉庫已滿時保管的物品"},
};

std::vector<std::int64_t> wantedIndexes(Call& call) {
    std::vector<std::int64_t> wanted;
    for (const int idx : call.form.ids("idx")) wanted.push_back(idx);
    if (wanted.empty()) refuseMalformed("idx");
    return wanted;
}

/// Moves what fits from the box into the holdings, in the order asked. What does not fit stays, and "over" says so.
void receiveFrom(Call& call, const char* select, const char* remove) {
    Json received = Json::array();
    bool over = false;
    bool found = false;
    for (const std::int64_t idx : wantedIndexes(call)) {
        const Json row = call.db.row(select, {idx, call.user});
        if (row.is_null()) continue;
        found = true;
        const Item item{row.at("kind"), row.at("item"), row.at("num")};
        if (!hasRoom(call, call.user, item)) {
            over = true;
            continue;
        }
        give(call, call.user, item);
        call.db.run(remove, {idx});
        received.push_back(idx);
    }
    require(found, kNotInBox);
    call.reply["received"] = received;
    call.reply["over"] = over;
}

/// 0 while the interval after the player's last present to that user runs.
int presentStatus(Call& call, UserId to) {
    const Time last =
        call.db.number("SELECT sent FROM present_last WHERE sender = ? AND receiver = ?", {call.user, to});
    return last > 0 && call.now - last < call.content.constant("PRESENT_INTERVAL") ? 0 : 1;
}

/// A gift whose time in the box has run lapses, unless it was bought or the player's own: that moves to the saved
/// valuables, under its message.
void endLapsedGifts(Call& call) {
    call.db.run(
        "INSERT INTO saved_items (user, kind, item, num, text) SELECT user, kind, item, num, message FROM gifts "
        "WHERE user = ? AND expiry > 0 AND expiry < ? AND kept ORDER BY id",
        {call.user, call.now});
    call.db.run("DELETE FROM gifts WHERE user = ? AND expiry > 0 AND expiry < ?", {call.user, call.now});
}

void listPresents(Call& call) {
    const bool byExpiry = call.form.integerOr("sort", 0) == 1;
    endLapsedGifts(call);
    const char* sql = byExpiry ? "SELECT id AS idx, sender AS sender_user_id, kind AS item_kind, item AS item_id, "
                                 "num AS item_num, message AS text, dttm(expiry) AS expiry_dttm, kept FROM gifts "
                                 "WHERE user = ? ORDER BY expiry, id LIMIT ?"
                               : "SELECT id AS idx, sender AS sender_user_id, kind AS item_kind, item AS item_id, "
                                 "num AS item_num, message AS text, dttm(expiry) AS expiry_dttm, kept FROM gifts "
                                 "WHERE user = ? ORDER BY id DESC LIMIT ?";
    call.reply["list"] = call.db.rows(sql, {call.user, kListed});
    call.reply["more"] = call.db.number("SELECT COUNT(*) FROM gifts WHERE user = ?", {call.user}) > kListed;

    Json friends = call.db.rows(R"(
        SELECT DISTINCT u.id AS user_id, u.name, u.sex, u.level FROM gifts g JOIN users u ON u.id = g.sender
        WHERE g.user = ? ORDER BY u.id)",
                                {call.user});
    for (Json& sender : friends) {
        const UserId id = sender.at("user_id");
        const Time last =
            call.db.number("SELECT sent FROM present_last WHERE sender = ? AND receiver = ?", {call.user, id});
        sender["present_dttm"] = call.db.row("SELECT dttm(?) AS t", {last}).at("t");
        sender["present_status"] = presentStatus(call, id);
    }
    call.reply["friends"] = std::move(friends);
}

void receivePresents(Call& call) {
    // What lapsed while the box stood open, or was listed on another device, is gone by the world's moment.
    endLapsedGifts(call);
    receiveFrom(call, "SELECT kind, item, num FROM gifts WHERE id = ? AND user = ?", "DELETE FROM gifts WHERE id = ?");
}

void listSavedItems(Call& call) {
    endLapsedGifts(call);
    call.reply["list"] = call.db.rows(
        "SELECT id AS idx, kind AS item_kind, item AS item_id, num AS item_num, text FROM saved_items "
        "WHERE user = ? ORDER BY id LIMIT ?",
        {call.user, kListed});
    call.reply["more"] = call.db.number("SELECT COUNT(*) FROM saved_items WHERE user = ?", {call.user}) > kListed;
    call.reply["ticekt_num"] = 0;
}

void receiveSavedItems(Call& call) {
    receiveFrom(call, "SELECT kind, item, num FROM saved_items WHERE id = ? AND user = ?",
                "DELETE FROM saved_items WHERE id = ?");
}

void keep(Call& call, UserId user, const Item& item, const std::string& text) {
    call.db.run("INSERT INTO saved_items (user, kind, item, num, text) VALUES (?, ?, ?, ?, ?)",
                {user, item.kind, item.id, item.count, text});
}

void fillBox(Call& call, Preset preset) {
    if (preset == Preset::New) return;
    for (const auto& [from, item, message] : kPreparedPresents) {
        sendPresent(call, call.user, from, item, message);
    }
    // Long announced, so that entering the farm meets no pop-up.
    call.db.run("UPDATE gifts SET sent = 0 WHERE user = ?", {call.user});
    for (const auto& [item, text] : kPreparedValuables) keep(call, call.user, item, text);
    for (const auto& [to, item] :
         {std::pair{42, Item{ItemKind::CropA, 2, 3}}, std::pair{77, Item{ItemKind::Object, 4, 1}}}) {
        call.db.run("INSERT INTO present_history (sender, receiver, kind, item, num, sent) VALUES (?, ?, ?, ?, ?, ?)",
                    {call.user, to, item.kind, item.id, item.count, call.now - kDay});
    }
}

/// The other users of a present list, keyed by id, as the notice box reads them.
Json usersOf(Call& call, const Json& list, const char* key) {
    Json users = Json::object();
    for (const Json& row : list) {
        const UserId id = row.at(key);
        if (userExists(call, id)) users[std::to_string(id)] = userRow(call, id);
    }
    return users;
}

void receivedList(Call& call) {
    Json& list = call.reply["list"] = call.db.rows(
        "SELECT id AS idx, sender AS sender_user_id, kind AS item_kind, item AS item_id, num AS item_num, "
        "dttm(sent) AS receive_dttm FROM present_history WHERE receiver = ? ORDER BY sent DESC, id DESC "
        "LIMIT ?",
        {call.user, kListed});
    call.reply["users"] = usersOf(call, list, "sender_user_id");
}

void sentList(Call& call) {
    Json& list = call.reply["list"] = call.db.rows(
        "SELECT id AS idx, receiver AS user_id, kind AS item_kind, item AS item_id, num AS item_num, "
        "dttm(sent) AS create_dttm FROM present_history WHERE sender = ? ORDER BY sent DESC, id DESC "
        "LIMIT ?",
        {call.user, kListed});
    call.reply["users"] = usersOf(call, list, "user_id");
}

} // namespace

void sendPresent(Call& call, UserId user, UserId from, const Item& item, const std::string& message, GiftLife life) {
    call.db.run(
        "INSERT INTO gifts (user, kind, item, num, message, sent, sender, expiry, kept) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {user, item.kind, item.id, item.count, message, call.now, from, call.now + kGiftLife, life == GiftLife::Kept});
    if (from <= 0) return;
    // Kept after the present has been received, for both lists of presents.
    call.db.run("INSERT INTO present_history (sender, receiver, kind, item, num, sent) VALUES (?, ?, ?, ?, ?, ?)",
                {from, user, item.kind, item.id, item.count, call.now});
    if (userExists(call, from)) appendHistory(call, user, from, loadUser(call, from).name + "送了一份禮物給你。");
}

void notePresentSent(Call& call, UserId from, UserId to) {
    call.db.run("INSERT INTO present_log VALUES (?, ?, ?)", {from, to, call.now});
}

Time lastPresentSent(Call& call, UserId from, UserId to) {
    return call.db.number("SELECT sent FROM present_last WHERE sender = ? AND receiver = ?", {from, to});
}

namespace {

/// A world saved before the last presents were kept finds them once.
void findLastPresents(Call& call) {
    call.db.run(
        "INSERT OR REPLACE INTO present_last SELECT sender, receiver, MAX(sent) FROM present_log "
        "GROUP BY sender, receiver");
}

/// Releases before gifts were kept put what was bought or owed in the box as they put a free gift, and let it lapse
/// alike. Their rows tell the two apart as today's server does: a present from a user (a sender) lapses, and so does
/// a free gift of the game, which carries the come-back bonus's name, a set-up's or a prepared player's text; any
/// other gift of the game was bought or owed (a daily pack's share under the pack's name, a gacha prize, a reward, a
/// piece or decoration that found the warehouse full, a co-op reward, a sweepstakes prize), and is kept. One whose
/// time had run before the upgrade had lapsed as that release showed it, and lapses still.
void keepEarlierOwedGifts(Call& call) {
    Json freeTexts = Json::array(
        {call.content.file("server/login_bonuses.json").at("comeback").at("name"), kSetUpGiftText, kSetUpPresentText});
    for (const auto& [from, item, message] : kPreparedPresents) {
        if (from <= 0) freeTexts.push_back(message);
    }
    call.db.run(
        "UPDATE gifts SET kept = 1 WHERE NOT kept AND sender <= 0 AND (expiry = 0 OR expiry >= ?) "
        "AND message NOT IN (SELECT value FROM json_each(?))",
        {call.now, freeTexts.dump()});
}

/// A release before the world's clock went on from its walked moment dated a gift's time in the box by the machine,
/// whose clock may have been set right behind that moment: the gift lapses when the machine's reaches it, as it did
/// in that release. One statement, whatever the box holds.
void moveMachineDatedGifts(Call& call) {
    const std::optional<MachineLine> line = machineLine(call.db, call.machine);
    if (!call.past.machineDatedTo || !line) return;
    keepToTheLine(call.db, *line,
                  call.db.number("SELECT IFNULL(max(expiry), 0) FROM gifts WHERE expiry > ? AND sent <= ?",
                                 {line->fromMachine, *call.past.machineDatedTo}));
    const std::string sql = fmt::format("UPDATE gifts SET expiry = {} WHERE expiry > ? AND sent <= ?",
                                        whenTheMachineReadsSql(*line, "expiry"));
    call.db.run(sql.c_str(), {line->fromMachine, *call.past.machineDatedTo});
}

} // namespace

void addGiftBoxModule(Registry& registry) {
    registry.tables(R"(
        CREATE TABLE IF NOT EXISTS saved_items (
            id INTEGER PRIMARY KEY AUTOINCREMENT, user INTEGER, kind INTEGER, item INTEGER, num INTEGER, text TEXT);
        CREATE TABLE IF NOT EXISTS present_log (sender INTEGER, receiver INTEGER, sent INTEGER);
        -- The last present to each receiver, which is all that is asked of the log: a player's every command looks
        -- at it, so it must not grow with how many were ever sent.
        CREATE TABLE IF NOT EXISTS present_last (
            sender INTEGER, receiver INTEGER, sent INTEGER, PRIMARY KEY (sender, receiver)) WITHOUT ROWID;
        CREATE TRIGGER IF NOT EXISTS present_log_last AFTER INSERT ON present_log BEGIN
            INSERT INTO present_last VALUES (new.sender, new.receiver, new.sent)
                ON CONFLICT DO UPDATE SET sent = max(sent, excluded.sent);
        END;
        CREATE TABLE IF NOT EXISTS present_history (
            id INTEGER PRIMARY KEY, sender INTEGER, receiver INTEGER, kind INTEGER, item INTEGER, num INTEGER,
            sent INTEGER))");
    // A neighbour takes every gift as it comes, as a player who plays every day would, and keeps none of it: it
    // keeps no warehouse beyond what it wears and farms. Its box then has room for every player's present.
    static_assert(kFirstPlayerId == 1001, "the trigger names the first player");
    registry.tables(R"(
        CREATE TRIGGER IF NOT EXISTS gifts_taken_by_neighbours AFTER INSERT ON gifts WHEN new.user < 1001 BEGIN
            DELETE FROM gifts WHERE id = new.id;
        END)");
    // What their boxes held before they took their gifts, which no one was ever to open.
    registry.seed("neighbours_gifts", [](Call& call) {
        call.db.run("DELETE FROM gifts WHERE user < ?", {kFirstPlayerId});
        call.db.run("DELETE FROM saved_items WHERE user < ?", {kFirstPlayerId});
    });
    registry.index("saved_items", "user");
    registry.index("present_log", "sender");
    // The lists read the newest presents first, which a player given thousands must not sort.
    registry.index("present_history", "receiver, sent DESC, id DESC");
    registry.index("present_history", "sender, sent DESC, id DESC");
    registry.seed("present_last", findLastPresents);
    registry.seed("kept gifts", keepEarlierOwedGifts);
    registry.seed("gifts_dated_by_the_machine", moveMachineDatedGifts);
    registry.command("present.received_list", receivedList);
    registry.command("present.sent_list", sentList);
    registry.command("present.list", listPresents);
    registry.command("present.receive", receivePresents);
    registry.command("saved_item.list", listSavedItems);
    registry.command("saved_item.receive", receiveSavedItems);
    registry.prepare(fillBox);
    registry.setUp("present", "from kind amount [id]", [](Call& call) {
        const UserId from = call.form.integer("from");
        sendPresent(call, call.user, from, itemArgument(call), kSetUpPresentText);
    });
    registry.setUp("saved", "kind amount [id]",
                   [](Call& call) { keep(call, call.user, itemArgument(call), "倉庫已滿時保管的物品"); });
    registry.setUp("present_sent", "user",
                   [](Call& call) { notePresentSent(call, call.user, call.form.integer("user")); });
}

} // namespace grelo::server

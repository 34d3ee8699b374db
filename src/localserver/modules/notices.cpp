/*
 * Keeps, for each player, the notices that still wait for them, and answers the commands that
 * list, open, hand out and acknowledge them. A public notice is posted as Public, becomes
 * HandedOut when notice.check_all sends it, and counts as unread until it is opened from the list
 * or acknowledged. Private notices and the review guide take a shorter path, where handing one
 * over also removes it. This state lies in waiting_notices, while the contents come from
 * server/notices.json. Replies that carry a user_param block get the unread flag from here.
 */
#include "localserver/core/registry.h"
#include "localserver/modules/play_history.h"

namespace grelo::server {
namespace {

enum { kNoSuchNotice = 1 };

/// Why a notice waits for a player. A public one that has been handed out stays unread until the player says so.
enum class Waiting { Public, HandedOut, Private, ReviewGuide };

// As this is also the boundary below, notice 5 itself stays out of the notice list, while notice 4
// is in it.
constexpr int kReviewNotice = 5;
/// Operator notices have ids below this; the rest are for one player at a time.
constexpr int kFirstPrivateNotice = kReviewNotice;

Json noticeBlock(Call& call, int id) {
    // Each entry is copied, so that the dates set below do not change the shared content.
    for (Json notice : call.content.file("server/notices.json")) {
        if (notice.at("id") != id) continue;
        // The period is built around the time of the call, one kDay to either side, so a notice is
        // current whenever it is sent.
        notice["st_dttm"] = formatTime(call.now - kDay);
        notice["ed_dttm"] = formatTime(call.now + kDay);
        return notice;
    }
    throw Refusal{kNoSuchNotice};
}

// A posted row gets a new rowid, so the ids come in the order of posting, and one posted again
// moves to the end.
std::vector<int> waiting(Call& call, Waiting why) {
    return call.db.numbers("SELECT id FROM waiting_notices WHERE user = ? AND why = ? ORDER BY rowid",
                           {call.user, why});
}

bool hasUnread(Call& call) {
    return !waiting(call, Waiting::Public).empty() || !waiting(call, Waiting::HandedOut).empty();
}

void post(Call& call, int id, Waiting why) {
    // Called only for its refusal: an id that the file lacks must not get a row, or later calls
    // that build its block would fail.
    noticeBlock(call, id);
    // The key is user and id together, so a notice waits for one reason at a time and a new reason
    // replaces the old one.
    call.db.run("INSERT OR REPLACE INTO waiting_notices VALUES (?, ?, ?)", {call.user, id, why});
}

void handOver(Call& call, int id, Waiting why) {
    // The deletion is also the check. A notice that does not wait for exactly this reason deletes
    // no row and is refused, as is a second request for the same one.
    require(call.db.run("DELETE FROM waiting_notices WHERE user = ? AND id = ? AND why = ?", {call.user, id, why}) > 0,
            kNoSuchNotice);
    call.reply["notice"] = noticeBlock(call, id);
}

// Only announces what waits and removes nothing. The two id fields are left out when nothing
// waits, but is_review_need is set either way.
void addToMyPage(Call& call) {
    if (const auto ids = waiting(call, Waiting::Public); !ids.empty()) call.reply["notice"] = ids.front();
    if (const auto ids = waiting(call, Waiting::Private); !ids.empty()) call.reply["private_notice"] = ids.front();
    call.reply["is_review_need"] = !waiting(call, Waiting::ReviewGuide).empty();
}

bool isWaiting(Call& call, int id) {
    return call.db.number("SELECT COUNT(*) FROM waiting_notices WHERE user = ? AND id = ? AND why IN (?, ?)",
                          {call.user, id, Waiting::Public, Waiting::HandedOut}) > 0;
}

/// Every operator notice: one that waits for the player counts as unread, and one never opened keeps its new mark.
void noticeList(Call& call) {
    Json& notices = call.reply["notice"] = Json::array();
    for (const Json& listed : call.content.file("server/notices.json")) {
        const int id = listed.at("id");
        if (id >= kFirstPrivateNotice) continue;
        Json notice = noticeBlock(call, id);
        notice.erase("text");
        notice["kind"] = listed.value("kind", 0);
        // The two marks are independent: a notice that was never posted to the player and never
        // opened has check_flag 1 and checked 0.
        notice["check_flag"] = isWaiting(call, id) ? 0 : 1;
        notice["checked"] =
            call.db.number("SELECT COUNT(*) FROM read_notices WHERE user = ? AND id = ?", {call.user, id}) > 0 ? 1 : 0;
        notices.push_back(std::move(notice));
    }
    // historyBlock fills this map while it builds the lines, so it can go into the reply only
    // after that call.
    Json users = Json::object();
    call.reply["user_history"] = historyBlock(call, users);
    call.reply["users"] = std::move(users);
}

void noticeText(Call& call) {
    const int id = call.form.integer("id");
    call.reply["notice"] = noticeBlock(call, id);
    // Only a request with "list" marks the notice as read and ends its waiting; without it the
    // text is just sent.
    if (call.form.has("list")) {
        call.db.run("INSERT OR IGNORE INTO read_notices VALUES (?, ?)", {call.user, id});
        call.db.run("DELETE FROM waiting_notices WHERE user = ? AND id = ? AND why IN (?, ?)",
                    {call.user, id, Waiting::Public, Waiting::HandedOut});
    }
    // Looked up after the deletion, so that a notice opened from the list does not name itself as
    // the next.
    if (const auto ids = waiting(call, Waiting::Public); !ids.empty()) call.reply["next"] = ids.front();
}

void checkAll(Call& call) {
    Json& notices = call.reply["notices"] = Json::array();
    // The ids are a finished copy, so post may replace rows during the loop. A second call finds
    // none of them Public and sends an empty list, though they still count as unread.
    for (const int id : waiting(call, Waiting::Public)) {
        notices.push_back(noticeBlock(call, id));
        post(call, id, Waiting::HandedOut);
    }
}

void checkAlreadyRead(Call& call) {
    // The client repeats itself, so an id may come twice or be read already.
    for (const std::string& id : call.form.list("id")) {
        call.db.run("DELETE FROM waiting_notices WHERE user = ? AND id = ? AND why IN (?, ?)",
                    {call.user, id, Waiting::Public, Waiting::HandedOut});
    }
    call.reply["unReadNoticeFlag"] = hasUnread(call);
}

void addUnreadFlag(Call& call) {
    if (call.reply.contains("user_param")) call.reply["user_param"]["unread_notice_flag"] = hasUnread(call);
}

void getNotification(Call& call) {
    const auto ids = call.db.numbers("SELECT kind FROM muted_notifications WHERE user = ? ORDER BY kind", {call.user});
    // With kinds 0 and 203 muted this is "0,203"; "-100" stands for an empty list.
    call.reply["setting_ids"] = ids.empty() ? "-100" : fmt::format("{}", fmt::join(ids, ","));
}

void setNotification(Call& call) {
    // The list sent replaces the whole earlier one: a player who had muted 0 and 7 and now sends 7
    // keeps only 7 muted.
    call.db.run("DELETE FROM muted_notifications WHERE user = ?", {call.user});
    // The kinds of push message run from presents (0) to the fountains' (203); the game keeps its own kinds itself.
    constexpr int kLastKind = 203;
    for (const int kind : call.form.ids("ids", 0, kLastKind)) {
        call.db.run("INSERT INTO muted_notifications VALUES (?, ?)", {call.user, kind});
    }
}

} // namespace

void addNoticeModule(Registry& registry) {
    registry.tables(R"(
        CREATE TABLE IF NOT EXISTS waiting_notices (user INTEGER, id INTEGER, why INTEGER, PRIMARY KEY (user, id));
        CREATE TABLE IF NOT EXISTS muted_notifications (user INTEGER, kind INTEGER);
        CREATE TABLE IF NOT EXISTS read_notices (user INTEGER, id INTEGER, PRIMARY KEY (user, id)))");
    registry.index("muted_notifications", "user");
    registry.command("notice.list", noticeList);
    registry.command("notice.text", noticeText);
    registry.command("notice.check_all", checkAll);
    registry.command("notice.check_already_read", checkAlreadyRead);
    registry.command("private_notice.check",
                     [](Call& call) { handOver(call, call.form.integer("id"), Waiting::Private); });
    registry.command("winning_review.setting", [](Call& call) { handOver(call, kReviewNotice, Waiting::ReviewGuide); });
    registry.command("user.get_notification", getNotification);
    registry.command("user.set_notification", setNotification);
    registry.extend("user.mypage2", addToMyPage);
    registry.extend("user.myroom", [](Call& call) { call.reply["banner"] = call.content.file("server/banners.json"); });
    registry.extendAll(addUnreadFlag);

    registry.setUp("notice", "ids", [](Call& call) {
        for (const int id : call.form.ids("ids")) post(call, id, Waiting::Public);
    });
    registry.setUp("private_notice", "id", [](Call& call) { post(call, call.form.integer("id"), Waiting::Private); });
    registry.setUp("review_guide", "", [](Call& call) { post(call, kReviewNotice, Waiting::ReviewGuide); });
}

} // namespace grelo::server

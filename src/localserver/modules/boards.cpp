#include "localserver/modules/boards.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/io/strings.h"
#include "localserver/core/own_days.h"
#include "localserver/core/registry.h"
#include "localserver/modules/blacklists.h"
#include "localserver/modules/board_counts.h"
#include "localserver/modules/board_posts.h"
#include "localserver/modules/friend_requests.h"
#include "localserver/modules/interior.h"
#include "localserver/modules/relations.h"
#include "localserver/modules/user_rows.h"
#include "localserver/modules/users.h"

namespace grelo::server::boards {
namespace {

constexpr int kTopicsPerPage = 10;
constexpr int kFirstViewTopics = 20;
/// A search of the common board looks among its latest topics only, so that its cost stays the same however many
/// there are.
constexpr int kMostSearchedTopics = 1000;
constexpr int kRepliesPerPage = 10;
constexpr int kGoodUsersPerPage = 5;
/// In UTF-16 units, as the client counts.
constexpr int kLongestPost = 200;
constexpr int kLongestGreeting = 150;
constexpr int kGreetingColours = 10;

constexpr std::int64_t kPostMarriageExp = 10;
constexpr std::int64_t kReplyMarriageExp = 5;
constexpr std::int64_t kGoodMarriageExp = 2;
constexpr std::int64_t kPostFriendship = 3;
constexpr std::int64_t kReplyFriendship = 2;
constexpr std::int64_t kGoodFriendship = 1;
/// The most that posts and good marks pay a player in a day, so that a burst of them buys no marriage level, and the
/// most friendship with any one friend.
constexpr std::int64_t kDailyPostMarriageExp = 60;
constexpr std::int64_t kDailyPostFriendship = 12;
/// The most topics and replies a player may write on any one board in a day: far more than anyone writes by hand,
/// and few enough that nobody can fill another's board.
constexpr int kDailyTopicsPerBoard = 30;
constexpr int kDailyRepliesPerBoard = 100;
/// What all others together may write on one player's board in a day, topics and replies alike: many times what a
/// popular player is sent, and few enough that a crowd cannot bury a board that its owner clears by hand.
constexpr int kDailyPostsByOthersPerBoard = 1000;
/// What all who are not the owner's friends may write of those together. They write topics only, so this is dozens
/// of times what a popular player is sent by strangers, and a crowd of them who use it up leave the rest of the day's
/// posts to the owner's friends.
constexpr int kDailyPostsByStrangersPerBoard = 300;
/// What one player may write in a day on all boards but the own, the common one among them, topics and replies
/// alike: a post a minute for five hours, which nobody types by hand, and few enough that in a world of thousands
/// nobody writes on every board.
constexpr int kDailyPostsOnOthersBoards = 300;

enum Watch { kWatchNewOnly = 1, kWatchReversed = 2 };

enum TextError { kEmpty = 1, kTooLong = 2 };

[[noreturn]] void refuseText(int code, int error) {
    throw Refusal{code, {{"text_error", error}, {"comment_error", error}}};
}

/// A post's text: not blank, not too long.
std::string postText(Call& call, int code) {
    const std::string& text = call.form.text("text");
    if (looksBlank(text)) refuseText(code, kEmpty);
    if (utf16Length(text) > kLongestPost) refuseText(code, kTooLong);
    return validUtf8(text);
}

} // namespace

void addGood(Call& call, Post kind, int post, UserId user, Time given) {
    if (call.db.run("INSERT OR IGNORE INTO board_goods VALUES (?, ?, ?, ?)", {kind, post, user, given}) == 0) return;
    call.db.run(kind == Post::Topic ? "UPDATE board_topics SET goods = goods + 1 WHERE id = ?"
                                    : "UPDATE board_replies SET goods = goods + 1 WHERE id = ?",
                {post});
}

Json findTopic(Call& call, int topic) {
    return call.db.row("SELECT * FROM board_topics WHERE id = ?", {topic});
}

Json findReply(Call& call, int reply) {
    return call.db.row("SELECT * FROM board_replies WHERE id = ?", {reply});
}

bool standing(const Json& post) {
    return post.at("status").get<int>() == static_cast<int>(Status::Standing);
}

std::int64_t boardTopics(Call& call, UserId owner) {
    return call.db.number("SELECT IFNULL(MAX(seq), 0) FROM board_topics WHERE owner = ?", {owner});
}

int addTopic(Call& call, UserId owner, UserId writer, const std::string& text, Time posted, int genre) {
    const int id = call.db.insert(
        "INSERT INTO board_topics (owner, writer, text, posted, genre, status, seq, replies) VALUES (?, ?, ?, ?, ?, 0, "
        "?, 0)",
        {owner, writer, text, posted, genre, boardTopics(call, owner) + 1});
    countTopic(call, owner, writer);
    return id;
}

int addReply(Call& call, const Json& topic, UserId writer, const std::string& text, Time posted) {
    const int id = topic.at("id");
    const int reply =
        call.db.insert("INSERT INTO board_replies (topic, writer, text, posted, status) VALUES (?, ?, ?, ?, 0)",
                       {id, writer, text, posted});
    call.db.run("UPDATE board_topics SET replies = replies + 1 WHERE id = ?", {id});
    countReply(call, topic, writer);
    return reply;
}

/// Counts one more of today's `kind` on `board`, unless `most` are done already.
bool takeToday(Call& call, Tally kind, UserId board, int most) {
    const int day = dayOf(call.now);
    // What may lie on the right clock's day goes on counting in it.
    call.db.run("UPDATE OR IGNORE board_tally SET day = ?2 WHERE user = ?1 AND day != ?2 AND at >= ?3",
                {call.user, day, earliestOfToday(call)});
    call.db.run("DELETE FROM board_tally WHERE user = ? AND day != ?", {call.user, day});
    const std::int64_t done =
        call.db.number("SELECT count FROM board_tally WHERE user = ? AND day = ? AND board = ? AND kind = ?",
                       {call.user, day, board, static_cast<int>(kind)});
    if (done >= most) return false;
    call.db.run(
        "INSERT INTO board_tally (user, day, board, kind, count, at) VALUES (?, ?, ?, ?, 1, ?) "
        "ON CONFLICT (user, day, board, kind) DO UPDATE SET count = count + 1, at = excluded.at",
        {call.user, day, board, static_cast<int>(kind), call.now});
    return true;
}

namespace {

/// Counts one more post on another's board today: in the writer's posts on all such boards, and on a player's board
/// in the day's posts by others than its owner and, for one who is not the owner's friend, by strangers. Unless one
/// of them is full.
bool takeBoardsDay(Call& call, UserId board) {
    if (board == call.user) return true;
    if (!takeToday(call, Tally::OnOthersBoards, kCommonBoard, kDailyPostsOnOthersBoards)) return false;
    if (board == kCommonBoard) return true;
    const int day = dayOf(call.now);
    const Time earliest = earliestOfToday(call);
    const int stranger = areFriends(call, call.user, board) ? 0 : 1;
    const Json today = call.db.row("SELECT count, strangers FROM board_days WHERE board = ? AND (day = ? OR at >= ?)",
                                   {board, day, earliest});
    if (!today.is_null() && (today.at("count") >= kDailyPostsByOthersPerBoard ||
                             (stranger == 1 && today.at("strangers") >= kDailyPostsByStrangersPerBoard))) {
        return false;
    }
    call.db.run(
        "INSERT INTO board_days (board, day, count, strangers, at) VALUES (?1, ?2, 1, ?3, ?4) ON CONFLICT (board) DO "
        "UPDATE SET count = IIF(day = excluded.day OR at >= ?5, count + 1, 1), "
        "strangers = IIF(day = excluded.day OR at >= ?5, strangers, 0) + excluded.strangers, day = excluded.day, "
        "at = excluded.at",
        {board, day, stranger, call.now, earliest});
    return true;
}

bool gaveGood(Call& call, Post kind, int post, UserId user) {
    return call.db.number("SELECT COUNT(*) FROM board_goods WHERE kind = ? AND post = ? AND user = ?",
                          {static_cast<int>(kind), post, user}) > 0;
}

/// A deleted post keeps its row, without its words.
std::string shownText(const Json& post) {
    return standing(post) ? post.at("text").get<std::string>() : std::string();
}

Json topicBlock(Call& call, const Json& topic) {
    const int id = topic.at("id");
    return {
        {"idx", id},
        {"owner_user_id", topic.at("owner")},
        {"writer_user_id", topic.at("writer")},
        {"status", topic.at("status")},
        {"text", shownText(topic)},
        {"genre", topic.at("genre")},
        {"reply_num", topic.at("replies")},
        {"new_reply", newReplies(call, topic, call.user)},
        {"good_num", topic.at("goods")},
        {"good", gaveGood(call, Post::Topic, id, call.user) ? 1 : 0},
        {"watch", watches(call, call.user, id) ? 1 : 0},
        {"create_dttm", formatTime(topic.at("posted"))},
    };
}

Json replyBlock(Call& call, const Json& reply) {
    const int id = reply.at("id");
    return {
        {"idx", id},
        {"topic", reply.at("topic")},
        {"writer_user_id", reply.at("writer")},
        {"status", reply.at("status")},
        {"text", shownText(reply)},
        {"good_num", reply.at("goods")},
        {"good", gaveGood(call, Post::Reply, id, call.user) ? 1 : 0},
        {"create_dttm", formatTime(reply.at("posted"))},
    };
}

/// The writers of a list, each once, as the caller sees them.
Json usersBlock(Call& call, const std::vector<UserId>& ids) {
    Json users = Json::array();
    std::vector<UserId> seen;
    for (const UserId id : ids) {
        if (std::ranges::find(seen, id) != seen.end() || !userExists(call, id)) continue;
        seen.push_back(id);
        Json row = userRow(call, id);
        row["friend"] = id != call.user && areFriends(call, call.user, id) ? 1 : 0;
        row["blacklist"] = hasBlocked(call, call.user, id) ? 1 : 0;
        users.push_back(std::move(row));
    }
    return users;
}

/// One page of topics, with their writers.
void replyTopics(Call& call, const Json& rows, int page, int pages, std::size_t total) {
    Json topics = Json::array();
    std::vector<UserId> writers;
    for (const Json& row : rows) {
        topics.push_back(topicBlock(call, row));
        writers.push_back(row.at("writer"));
    }
    call.reply["topics"] = std::move(topics);
    call.reply["users"] = usersBlock(call, writers);
    call.reply["page"] = page;
    call.reply["total_pages"] = pages;
    call.reply["total_results"] = total;
}

int pagesOf(std::int64_t total) {
    return static_cast<int>((total + kTopicsPerPage - 1) / kTopicsPerPage);
}

/// The page asked for, kept within the pages there are.
int pageAsked(Call& call, int pages) {
    return std::clamp(call.form.integerOr("p", 0), 0, std::max(pages - 1, 0));
}

/// The page asked for of `rows`.
void replyPage(Call& call, const Json& rows) {
    const int pages = pagesOf(static_cast<std::int64_t>(rows.size()));
    const int page = pageAsked(call, pages);
    Json shown = Json::array();
    for (std::size_t i = std::size_t(page) * kTopicsPerPage; i < rows.size() && shown.size() < kTopicsPerPage; ++i) {
        shown.push_back(rows[i]);
    }
    replyTopics(call, shown, page, pages, rows.size());
}

void personalBoard(Call& call) {
    enum { kNoSuchBoard = 1 };
    const UserId owner = call.form.has("ouid") ? call.form.integer("ouid") : call.user;
    require(owner != kCommonBoard && userExists(call, owner), kNoSuchBoard);
    const Json block = userRow(call, owner);
    call.reply["owner"] = block;
    call.reply["owner"]["interior"] = userRoom(call, owner);
    call.reply["owner_avatar"] = block.at("avatar");
    call.reply["is_friend"] = owner != call.user && areFriends(call, call.user, owner);
    const std::int64_t total = boardTopics(call, owner);
    const int pages = pagesOf(total);
    const int page = pageAsked(call, pages);
    const Json rows = call.db.rows("SELECT * FROM board_topics WHERE owner = ? AND seq <= ? ORDER BY seq DESC LIMIT ?",
                                   {owner, total - std::int64_t(page) * kTopicsPerPage, kTopicsPerPage});
    replyTopics(call, rows, page, pages, static_cast<std::size_t>(total));
    call.reply["new_topic"] = ownBoardNewTopics(call, call.user);
    if (owner == call.user) sawNewTopics(call, call.user);
    call.reply["common_board_new_reply"] = commonBoardNewReplies(call, call.user);
}

void firstView(Call& call) {
    const Json rows = call.db.rows("SELECT * FROM board_topics WHERE owner = 0 ORDER BY posted DESC, id DESC LIMIT ?",
                                   {kFirstViewTopics});
    replyTopics(call, rows, 0, 1, rows.size());
    call.reply["is_friend"] = false;
    call.reply["common_board_new_reply"] = commonBoardNewReplies(call, call.user);
}

/// The watched topics by their last activity, newest first unless reversed.
void watchList(Call& call) {
    const int bits = call.form.integerOr("watch", 0);
    Json rows = call.db.rows(
        "SELECT t.* FROM board_topics t JOIN board_watches w ON w.topic = t.id WHERE w.user = ? AND t.status = 0 "
        "ORDER BY "
        "(SELECT IFNULL(MAX(r.id), 0) FROM board_replies r WHERE r.topic = t.id) DESC, t.id DESC",
        {call.user});
    Json kept = Json::array();
    for (Json& row : rows) {
        if ((bits & kWatchNewOnly) != 0 && newReplies(call, row, call.user) == 0) continue;
        kept.push_back(std::move(row));
    }
    if ((bits & kWatchReversed) != 0) std::ranges::reverse(kept);
    replyPage(call, kept);
    call.reply["is_friend"] = false;
}

/// The common board by genre, words of the text, topic code and the player's own topics.
void search(Call& call) {
    const bool own = call.form.choice("related", {"0", "1"}) == 1;
    const int genre = call.form.integerOr("genre", -1);
    const std::string words = call.form.has("text") ? std::string(trim(call.form.text("text"))) : "";
    const std::string code = call.form.has("code") ? std::string(trim(call.form.text("code"))) : "";
    // Filtered by the statement, so that only the page shown is read whole.
    const std::vector<int> found = call.db.numbers(
        "SELECT id FROM (SELECT id, writer, genre, status, text, posted FROM board_topics WHERE owner = 0 "
        "ORDER BY posted DESC, id DESC LIMIT ?1) WHERE (?2 = 0 OR writer = ?3) AND (?4 = -1 OR genre = ?4) "
        "AND (?5 = '' OR CAST(id AS TEXT) = ?5) AND (?6 = '' OR (status = ?7 AND instr(text, ?6) > 0)) "
        "ORDER BY posted DESC, id DESC",
        {kMostSearchedTopics, own ? 1 : 0, call.user, genre, code, words, static_cast<int>(Status::Standing)});
    const int pages = pagesOf(static_cast<std::int64_t>(found.size()));
    const int page = pageAsked(call, pages);
    Json shown = Json::array();
    for (std::size_t i = std::size_t(page) * kTopicsPerPage; i < found.size() && shown.size() < kTopicsPerPage; ++i) {
        shown.push_back(findTopic(call, found[i]));
    }
    replyTopics(call, shown, page, pages, found.size());
    call.reply["is_friend"] = false;
}

void topicList(Call& call) {
    if (call.form.has("mode")) {
        if (call.form.choice("mode", {"0", "1", "2"}) == 1) return watchList(call);
        if (call.form.choice("mode", {"0", "1", "2"}) == 2) return firstView(call);
        refuseMalformed("mode");
    }
    if (call.form.has("related")) return search(call);
    personalBoard(call);
}

/// A thread, newest replies first, a page at a time: `first` asks for those older than that reply.
void showTopic(Call& call) {
    enum { kNoSuchTopic = 1 };
    const int id = call.form.integer("topic");
    const Json topic = findTopic(call, id);
    require(!topic.is_null(), kNoSuchTopic);
    const int before = call.form.has("first") ? call.form.integer("first") : std::numeric_limits<int>::max();
    const Json rows = call.db.rows("SELECT * FROM board_replies WHERE topic = ? AND id < ? ORDER BY id DESC LIMIT ?",
                                   {id, before, kRepliesPerPage + 1});
    Json replies = Json::array();
    std::vector<UserId> writers{topic.at("writer").get<UserId>()};
    for (std::size_t i = 0; i < rows.size() && i < kRepliesPerPage; ++i) {
        replies.push_back(replyBlock(call, rows[i]));
        writers.push_back(rows[i].at("writer"));
    }
    call.reply["topic"] = topicBlock(call, topic);
    call.reply["replies"] = std::move(replies);
    call.reply["more"] = rows.size() > kRepliesPerPage;
    call.reply["users"] = usersBlock(call, writers);
    markRead(call, topic, call.user);
    call.reply["new_reply"] = 0;
    call.reply["new_topic"] = ownBoardNewTopics(call, call.user);
    call.reply["new_allbbs_reply"] = commonBoardNewReplies(call, call.user);
    const Json& owner = topic.at("owner");
    call.reply["interior_updated"] = owner.is_number() ? roomUpdated(call, owner.get<UserId>()) : "";
}

/// As much of `wanted` as is left of today's `daily` in the player's account `other`, which it then takes from.
/// Account 0 holds the marriage experience, a friend's id the friendship with that friend.
std::int64_t allowance(Call& call, UserId other, std::int64_t wanted, std::int64_t daily) {
    const int day = dayOf(call.now);
    // What may lie on the right clock's day goes on counting in it.
    call.db.run("UPDATE OR IGNORE board_pay SET day = ?2 WHERE user = ?1 AND day != ?2 AND at >= ?3",
                {call.user, day, earliestOfToday(call)});
    call.db.run("DELETE FROM board_pay WHERE user = ? AND day != ?", {call.user, day});
    const std::int64_t paid =
        call.db.number("SELECT IFNULL(MAX(amount), 0) FROM board_pay WHERE user = ? AND day = ? AND other = ?",
                       {call.user, day, other});
    const std::int64_t given = std::clamp<std::int64_t>(daily - paid, 0, wanted);
    call.db.run(
        "INSERT INTO board_pay (user, day, other, amount, at) VALUES (?, ?, ?, ?, ?) "
        "ON CONFLICT (user, day, other) DO UPDATE SET amount = amount + excluded.amount, at = excluded.at",
        {call.user, day, other, given, call.now});
    return given;
}

/// Marriage experience for the writer, friendship with a friend who is written to, each up to the day's cap.
void reward(Call& call, std::int64_t exp, UserId other, std::int64_t points) {
    exp = allowance(call, kCommonBoard, exp, kDailyPostMarriageExp);
    call.reply["kexp"] = exp;
    call.reply["friendship"] = 0;
    if (other != call.user && other != kCommonBoard && areFriends(call, call.user, other)) {
        points = allowance(call, other, points, kDailyPostFriendship);
        if (points > 0) befriend(call, call.user, other, points);
        call.reply["friendship"] = points;
    }
    if (exp == 0) return;
    if (const Json levelUp = gainMarriageExp(call, call.user, exp); !levelUp.is_null()) {
        call.reply["klevelup"] = levelUp;
    }
}

/// On a player's board with `ouid`, on the common board with `genre`. The common board's screen tells its refusals
/// by codes of its own.
void postTopic(Call& call) {
    enum { kNoSuchBoard = 1, kShutOut = 3, kTooManyToday = 4, kBadText = 5 };
    constexpr int kTooManyCommonToday = 3;
    constexpr int kNoSuchGenre = 4;
    UserId owner = kCommonBoard;
    int genre = 0;
    if (call.form.has("genre")) {
        genre = call.form.integer("genre");
        require(std::ranges::any_of(call.content.rows("board_genre"),
                                    [genre](const Json& row) { return row.at("genre").get<int>() == genre; }),
                kNoSuchGenre);
    } else {
        owner = call.form.integer("ouid");
        require(owner != kCommonBoard && userExists(call, owner), kNoSuchBoard);
    }
    require(owner == kCommonBoard || !hasBlocked(call, owner, call.user), kShutOut);
    const std::string text = postText(call, kBadText);
    require(takeToday(call, Tally::Topics, owner, kDailyTopicsPerBoard) && takeBoardsDay(call, owner),
            owner == kCommonBoard ? kTooManyCommonToday : int{kTooManyToday});
    const int id = addTopic(call, owner, call.user, text, call.now, genre);
    call.db.run("INSERT INTO board_pending VALUES (?, ?)", {id, call.user});
    call.reply["idx"] = id;
    call.reply["tid"] = id;
    if (owner == call.user) {
        call.reply["kexp"] = 0;
        call.reply["friendship"] = 0;
        return;
    }
    reward(call, kPostMarriageExp, owner, kPostFriendship);
}

/// On a player's board only its owner and the owner's friends reply; on the common board anyone.
void postReply(Call& call) {
    enum { kNoSuchTopic = 1, kDeleted, kNotAllowed, kTooManyToday, kShutOut = 6, kBadText = 7 };
    const int id = call.form.integer("topic");
    const Json topic = findTopic(call, id);
    require(!topic.is_null(), kNoSuchTopic);
    require(standing(topic), kDeleted);
    const UserId owner = topic.at("owner");
    require(owner == kCommonBoard || !hasBlocked(call, owner, call.user), kShutOut);
    require(owner == kCommonBoard || owner == call.user || areFriends(call, call.user, owner), kNotAllowed);
    const std::string text = postText(call, kBadText);
    require(takeToday(call, Tally::Replies, owner, kDailyRepliesPerBoard) && takeBoardsDay(call, owner), kTooManyToday);
    call.reply["idx"] = addReply(call, topic, call.user, text, call.now);
    const UserId writer = topic.at("writer");
    if (writer == call.user) {
        call.reply["kexp"] = 0;
        call.reply["friendship"] = 0;
    } else {
        reward(call, kReplyMarriageExp, writer, kReplyFriendship);
    }
    markRead(call, topic, call.user);
}

/// The two boards' screens tell a good mark's refusals by different codes.
struct GoodCodes {
    int own, deleted;
};
constexpr GoodCodes kPersonalGoodCodes{.own = 2, .deleted = 4};
constexpr GoodCodes kCommonGoodCodes{.own = 4, .deleted = 2};
enum { kNoSuchPost = 1, kMarkedAlready = 3 };

void markGood(Call& call, Post kind, const Json& post) {
    require(!post.is_null(), kNoSuchPost);
    const UserId writer = post.at("writer");
    const int id = post.at("id");
    const Json topic = kind == Post::Topic ? post : findTopic(call, post.at("topic"));
    const GoodCodes codes = topic.at("owner") == kCommonBoard ? kCommonGoodCodes : kPersonalGoodCodes;
    require(writer != call.user, codes.own);
    require(!gaveGood(call, kind, id, call.user), kMarkedAlready);
    require(standing(post), codes.deleted);
    addGood(call, kind, id, call.user, call.now);
    reward(call, kGoodMarriageExp, writer, kGoodFriendship);
}

void topicGood(Call& call) {
    markGood(call, Post::Topic, findTopic(call, call.form.integer("topic")));
}

void replyGood(Call& call) {
    markGood(call, Post::Reply, findReply(call, call.form.integer("reply")));
}

/// The two boards' screens tell these refusals of a watch by different codes.
struct WatchCodes {
    int already, full;
};
constexpr WatchCodes kPersonalWatchCodes{.already = 10, .full = 5};
constexpr WatchCodes kCommonWatchCodes{.already = 3, .full = 10};

void addWatch(Call& call) {
    enum { kNoSuchTopic = 1, kDeleted = 2 };
    const int id = call.form.integer("topic");
    const Json topic = findTopic(call, id);
    require(!topic.is_null(), kNoSuchTopic);
    require(standing(topic), kDeleted);
    const WatchCodes codes = topic.at("owner") == kCommonBoard ? kCommonWatchCodes : kPersonalWatchCodes;
    require(!watches(call, call.user, id), codes.already);
    require(watchCount(call, call.user) < kMostWatches, codes.full);
    watch(call, call.user, topic);
}

void removeWatch(Call& call) {
    enum { kNoSuchTopic = 1, kNotWatching = 2 };
    const int id = call.form.integer("topic");
    const Json topic = findTopic(call, id);
    require(!topic.is_null(), kNoSuchTopic);
    require(unwatch(call, call.user, topic), kNotWatching);
}

enum DeleteCode { kNothingToDelete = 1, kNotYours, kDeletedAlready };

/// The writer deletes as the author; the owner of a player's board deletes anything on it.
Status deleter(Call& call, UserId writer, UserId boardOwner) {
    if (writer == call.user) return Status::Author;
    require(boardOwner != kCommonBoard && boardOwner == call.user, kNotYours);
    return Status::Owner;
}

void deleteTopic(Call& call) {
    const int id = call.form.integer("topic");
    const Json topic = findTopic(call, id);
    require(!topic.is_null(), kNothingToDelete);
    const Status status = deleter(call, topic.at("writer"), topic.at("owner"));
    require(standing(topic), kDeletedAlready);
    // Its watchers stop counting it as they read their watches, so that a deletion costs the same however many
    // watch it.
    call.db.run("UPDATE board_topics SET status = ? WHERE id = ?", {static_cast<int>(status), id});
}

void deleteReply(Call& call) {
    const int id = call.form.integer("reply");
    const Json reply = findReply(call, id);
    require(!reply.is_null(), kNothingToDelete);
    const Json topic = findTopic(call, reply.at("topic"));
    const Status status = deleter(call, reply.at("writer"), topic.at("owner"));
    require(standing(reply), kDeletedAlready);
    call.db.run("UPDATE board_replies SET status = ? WHERE id = ?", {static_cast<int>(status), id});
}

/// Who marked a post good, the latest first.
void goodList(Call& call, Post kind, const char* field) {
    enum { kNoSuchPost = 1 };
    const int id = call.form.integer(field);
    const Json post = kind == Post::Topic ? findTopic(call, id) : findReply(call, id);
    require(!post.is_null(), kNoSuchPost);
    const int total = post.at("goods");
    const int pages = (total + kGoodUsersPerPage - 1) / kGoodUsersPerPage;
    const int page = std::clamp(call.form.integerOr("p", 0), 0, std::max(pages - 1, 0));
    Json users = Json::array();
    for (const int user : call.db.numbers(
             "SELECT user FROM board_goods WHERE kind = ? AND post = ? ORDER BY given DESC, user DESC LIMIT ? OFFSET ?",
             {static_cast<int>(kind), id, kGoodUsersPerPage, page * kGoodUsersPerPage})) {
        users.push_back({{"user_id", user}, {"name", loadUser(call, user).name}});
    }
    call.reply["users"] = std::move(users);
    call.reply["page"] = page;
    call.reply["total_pages"] = pages;
    call.reply["total_results"] = total;
}

void setComment(Call& call) {
    enum { kBadComment = 1, kBadColour };
    std::string comment = call.form.text("comment");
    std::erase(comment, '\n');
    require(!looksBlank(comment) && utf16Length(comment) <= kLongestGreeting, kBadComment);
    const int colour = call.form.integerOr("color", -1);
    require(colour >= 0 && colour < kGreetingColours, kBadColour);
    Greeting greeting = greetingOf(call, call.user);
    greeting.comment = validUtf8(comment);
    greeting.colour = colour;
    setGreeting(call, call.user, greeting);
    call.reply["comment"] = greeting.comment;
    call.reply["color"] = colour;
}

/// Works out once, for a world that counted them when asked, each post's good marks.
void countGoods(Call& call) {
    call.db.script(R"(
        UPDATE board_topics SET goods = (SELECT COUNT(*) FROM board_goods g WHERE g.kind = 0 AND g.post = board_topics.id);
        UPDATE board_replies SET goods =
            (SELECT COUNT(*) FROM board_goods g WHERE g.kind = 1 AND g.post = board_replies.id);)");
}

} // namespace
} // namespace grelo::server::boards

namespace grelo::server {

using namespace boards;

void addBoardModule(Registry& registry) {
    registry.tables(R"(
        CREATE TABLE IF NOT EXISTS board_topics (
            id INTEGER PRIMARY KEY, owner INTEGER, writer INTEGER, text TEXT, posted INTEGER,
            genre INTEGER DEFAULT 0, status INTEGER DEFAULT 0, goods INTEGER DEFAULT 0);
        CREATE TABLE IF NOT EXISTS board_replies (
            id INTEGER PRIMARY KEY, topic INTEGER, writer INTEGER, text TEXT, posted INTEGER, status INTEGER DEFAULT 0,
            goods INTEGER DEFAULT 0);
        CREATE TABLE IF NOT EXISTS board_goods (
            kind INTEGER, post INTEGER, user INTEGER, given INTEGER, PRIMARY KEY (kind, post, user));
        CREATE TABLE IF NOT EXISTS board_watches (
            user INTEGER, topic INTEGER, seen INTEGER DEFAULT 0, PRIMARY KEY (user, topic));
        CREATE TABLE IF NOT EXISTS board_unread (user INTEGER, topic INTEGER, count INTEGER, PRIMARY KEY (user, topic));
        CREATE TABLE IF NOT EXISTS board_news (user INTEGER, kind INTEGER, count INTEGER, PRIMARY KEY (user, kind));
        CREATE TABLE IF NOT EXISTS board_pending (topic INTEGER PRIMARY KEY, writer INTEGER);
        CREATE TABLE IF NOT EXISTS board_tally (
            user INTEGER, day INTEGER, board INTEGER, kind INTEGER, count INTEGER, PRIMARY KEY (user, day, board, kind));
        CREATE TABLE IF NOT EXISTS board_days (
            board INTEGER PRIMARY KEY, day INTEGER, count INTEGER, strangers INTEGER DEFAULT 0);
        -- What worlds saved before the kept counts knew instead; read once, by keepCounts.
        CREATE TABLE IF NOT EXISTS board_reads (user INTEGER, topic INTEGER, last_reply INTEGER,
            PRIMARY KEY (user, topic));
        CREATE TABLE IF NOT EXISTS board_seen (user INTEGER PRIMARY KEY, topic INTEGER);
        CREATE TABLE IF NOT EXISTS board_answered (
            topic INTEGER PRIMARY KEY, day INTEGER DEFAULT 0, replied INTEGER DEFAULT 0);
        CREATE TABLE IF NOT EXISTS board_pay (
            user INTEGER, day INTEGER, other INTEGER, amount INTEGER, PRIMARY KEY (user, day, other)))");
    registry.index("board_topics", "owner, posted DESC, id DESC");
    registry.index("board_topics", "owner, seq");
    registry.index("board_pending", "writer");
    registry.index("board_topics", "writer");
    registry.index("board_replies", "topic");
    registry.index("board_goods", "kind, post, given, user");
    registry.column("board_topics", "genre", "INTEGER DEFAULT 0");
    registry.column("board_topics", "status", "INTEGER DEFAULT 0");
    registry.column("board_answered", "day", "INTEGER DEFAULT 0");
    registry.column("board_answered", "replied", "INTEGER DEFAULT 0");
    registry.column("board_topics", "seq", "INTEGER DEFAULT 0");
    registry.column("board_topics", "replies", "INTEGER DEFAULT 0");
    registry.column("board_watches", "seen", "INTEGER DEFAULT 0");
    registry.column("board_topics", "goods", "INTEGER DEFAULT 0");
    registry.column("board_replies", "goods", "INTEGER DEFAULT 0");
    registry.column("board_days", "strangers", "INTEGER DEFAULT 0");
    // The last moment counted, by which a world on days of its own tells what may lie on the right clock's day.
    registry.column("board_tally", "at", "INTEGER DEFAULT 0");
    registry.column("board_days", "at", "INTEGER DEFAULT 0");
    registry.column("board_pay", "at", "INTEGER DEFAULT 0");
    addBoardNeighbours(registry);
    registry.seed("board counts", keepCounts);
    registry.seed("board watches", keepWatchedCounts);
    registry.seed("board goods", countGoods);
    registry.seed("neighbours_board_news", [](Call& call) {
        for (const char* table : {"board_unread", "board_news"}) {
            call.db.run(fmt::format("DELETE FROM {} WHERE user < ?", table).c_str(), {kFirstPlayerId});
        }
    });
    registry.command("board.topic_list", topicList);
    registry.command("board.topic", showTopic);
    registry.command("board.post_topic", postTopic);
    registry.command("board.post_reply", postReply);
    registry.command("board.topic_good", topicGood);
    registry.command("board.reply_good", replyGood);
    registry.command("board.add_watch", addWatch);
    registry.command("board.remove_watch", removeWatch);
    registry.command("board.delete_topic", deleteTopic);
    registry.command("board.delete_reply", deleteReply);
    registry.command("board.topic_good_list", [](Call& call) { goodList(call, Post::Topic, "topic"); });
    registry.command("board.reply_good_list", [](Call& call) { goodList(call, Post::Reply, "reply"); });
    addBoardReports(registry);
    registry.command("user.set_comment", setComment);
}

} // namespace grelo::server

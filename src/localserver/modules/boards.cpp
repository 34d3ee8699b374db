#include "localserver/modules/boards.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/io/strings.h"
#include "localserver/core/registry.h"
#include "localserver/modules/blacklists.h"
#include "localserver/modules/friend_requests.h"
#include "localserver/modules/interior.h"
#include "localserver/modules/neighbours.h"
#include "localserver/modules/relations.h"
#include "localserver/modules/user_rows.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

/// The common board is the board of nobody.
constexpr UserId kCommonBoard = 0;
/// The neighbours' topics on the common board, with an index of their own: every command asks when the latest was
/// posted, which must not read the players' topics.
constexpr const char* kNeighbourTopics = "owner = 0 AND writer < 1001";
static_assert(kCommonBoard == 0 && kFirstPlayerId == 1001, "kNeighbourTopics names both");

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
constexpr int kLongestReason = 32;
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
/// How many of a player's topics the neighbours answer in a day; later ones stay unanswered.
constexpr int kDailyNeighbourAnswers = 3;
/// The most topics and replies a player may write on any one board in a day: far more than anyone writes by hand,
/// and few enough that nobody can fill another's board.
constexpr int kDailyTopicsPerBoard = 30;
constexpr int kDailyRepliesPerBoard = 100;
/// So that the watch list, which reads every watched topic, stays short.
constexpr int kMostWatches = 100;

/// How long a neighbour takes to answer the player's topic.
constexpr Time kNeighbourAnswer = 10 * kMinute;
/// How often a neighbour opens a new topic on the common board.
constexpr Time kNeighbourTopicGap = 3 * kHour;

enum class Post { Topic, Reply };
/// Who deleted a post.
enum class Status { Standing = 0, Manager, Owner, Author };
enum Watch { kWatchNewOnly = 1, kWatchReversed = 2 };

enum TextError { kEmpty = 1, kTooLong = 2 };

/// What a user has not seen yet, kept as counts so that no list asks the boards for it: replies by others on the own
/// board's topics and on the common topics that the user wrote or watches, and topics by others on the own board.
enum class News { OwnReplies = 0, CommonReplies, OwnTopics };

/// What a player's day counts: topics and replies on each board, and the neighbours' answers to the player's topics.
enum class Tally { Topics = 0, Replies, Answers };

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

Json findTopic(Call& call, int topic) {
    return call.db.row("SELECT * FROM board_topics WHERE id = ?", {topic});
}

Json findReply(Call& call, int reply) {
    return call.db.row("SELECT * FROM board_replies WHERE id = ?", {reply});
}

bool standing(const Json& post) {
    return post.at("status").get<int>() == static_cast<int>(Status::Standing);
}

void addNews(Call& call, UserId user, News kind, std::int64_t count) {
    if (count == 0) return;
    call.db.run(
        "INSERT INTO board_news VALUES (?, ?, ?) ON CONFLICT (user, kind) DO UPDATE SET count = count + excluded.count",
        {user, static_cast<int>(kind), count});
}

int newsOf(Call& call, UserId user, News kind) {
    return static_cast<int>(
        call.db.number("SELECT count FROM board_news WHERE user = ? AND kind = ?", {user, static_cast<int>(kind)}));
}

/// Which of the user's counts a topic's replies go to, if any.
std::optional<News> replyNews(const Json& topic, UserId user) {
    const UserId owner = topic.at("owner");
    if (owner == user) return News::OwnReplies;
    if (owner == kCommonBoard) return News::CommonReplies;
    return std::nullopt;
}

/// The replies of others that the viewer has not read, for a topic that concerns the viewer: written or watched by
/// them, or on their own board.
int newReplies(Call& call, const Json& topic, UserId viewer) {
    return static_cast<int>(call.db.number("SELECT count FROM board_unread WHERE user = ? AND topic = ?",
                                           {viewer, topic.at("id").get<int>()}));
}

/// The user has read every reply of the topic so far.
void markRead(Call& call, const Json& topic, UserId user) {
    const int unread = newReplies(call, topic, user);
    if (unread == 0) return;
    call.db.run("DELETE FROM board_unread WHERE user = ? AND topic = ?", {user, topic.at("id").get<int>()});
    if (const auto kind = replyNews(topic, user)) addNews(call, user, *kind, -unread);
}

/// The writer, the board's owner and the watchers.
std::vector<UserId> concerned(Call& call, const Json& topic) {
    std::vector<UserId> users{topic.at("writer").get<UserId>()};
    if (const UserId owner = topic.at("owner"); owner != kCommonBoard) users.push_back(owner);
    for (const int watcher :
         call.db.numbers("SELECT user FROM board_watches WHERE topic = ?", {topic.at("id").get<int>()})) {
        users.push_back(watcher);
    }
    std::ranges::sort(users);
    users.erase(std::ranges::unique(users).begin(), users.end());
    return users;
}

/// The board's topics are numbered from 1, the oldest, so that a page is found by its numbers at once.
std::int64_t boardTopics(Call& call, UserId owner) {
    return call.db.number("SELECT IFNULL(MAX(seq), 0) FROM board_topics WHERE owner = ?", {owner});
}

int addTopic(Call& call, UserId owner, UserId writer, const std::string& text, Time posted, int genre = 0) {
    const int id = call.db.insert(
        "INSERT INTO board_topics (owner, writer, text, posted, genre, status, seq, replies) VALUES (?, ?, ?, ?, ?, 0, "
        "?, 0)",
        {owner, writer, text, posted, genre, boardTopics(call, owner) + 1});
    if (owner != kCommonBoard && writer != owner) addNews(call, owner, News::OwnTopics, 1);
    return id;
}

int addReply(Call& call, const Json& topic, UserId writer, const std::string& text, Time posted) {
    const int id = topic.at("id");
    const int reply =
        call.db.insert("INSERT INTO board_replies (topic, writer, text, posted, status) VALUES (?, ?, ?, ?, 0)",
                       {id, writer, text, posted});
    call.db.run("UPDATE board_topics SET replies = replies + 1 WHERE id = ?", {id});
    for (const UserId user : concerned(call, topic)) {
        if (user == writer) continue;
        call.db.run(
            "INSERT INTO board_unread VALUES (?, ?, 1) ON CONFLICT (user, topic) DO UPDATE SET count = count + 1",
            {user, id});
        if (const auto kind = replyNews(topic, user)) addNews(call, user, *kind, 1);
    }
    return reply;
}

/// Counts one more of today's `kind` on `board`, unless `most` are done already.
bool takeToday(Call& call, Tally kind, UserId board, int most) {
    const int day = dayOf(call.now);
    call.db.run("DELETE FROM board_tally WHERE user = ? AND day != ?", {call.user, day});
    const std::int64_t done =
        call.db.number("SELECT count FROM board_tally WHERE user = ? AND day = ? AND board = ? AND kind = ?",
                       {call.user, day, board, static_cast<int>(kind)});
    if (done >= most) return false;
    call.db.run(
        "INSERT INTO board_tally VALUES (?, ?, ?, ?, 1) "
        "ON CONFLICT (user, day, board, kind) DO UPDATE SET count = count + 1",
        {call.user, day, board, static_cast<int>(kind)});
    return true;
}

int goodCount(Call& call, Post kind, int post) {
    return static_cast<int>(
        call.db.number("SELECT COUNT(*) FROM board_goods WHERE kind = ? AND post = ?", {static_cast<int>(kind), post}));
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
        {"good_num", goodCount(call, Post::Topic, id)},
        {"good", gaveGood(call, Post::Topic, id, call.user) ? 1 : 0},
        {"watch", call.db.number("SELECT COUNT(*) FROM board_watches WHERE user = ? AND topic = ?", {call.user, id}) > 0
                      ? 1
                      : 0},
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
        {"good_num", goodCount(call, Post::Reply, id)},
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

} // namespace

int commonBoardNewReplies(Call& call, UserId viewer) {
    return newsOf(call, viewer, News::CommonReplies);
}

int ownBoardNewReplies(Call& call, UserId user) {
    return newsOf(call, user, News::OwnReplies);
}

int ownBoardNewTopics(Call& call, UserId user) {
    return newsOf(call, user, News::OwnTopics);
}

namespace {

void personalBoard(Call& call) {
    enum { kNoSuchBoard = 1 };
    const UserId owner = call.form.has("ouid") ? call.form.integer("ouid") : call.user;
    require(owner != kCommonBoard && userExists(call, owner), kNoSuchBoard);
    const Json block = userRow(call, owner);
    call.reply["owner"] = block;
    call.reply["owner"]["interior"] = roomRows(call, owner);
    call.reply["owner_avatar"] = block.at("avatar");
    call.reply["is_friend"] = owner != call.user && areFriends(call, call.user, owner);
    const std::int64_t total = boardTopics(call, owner);
    const int pages = pagesOf(total);
    const int page = pageAsked(call, pages);
    const Json rows = call.db.rows("SELECT * FROM board_topics WHERE owner = ? AND seq <= ? ORDER BY seq DESC LIMIT ?",
                                   {owner, total - std::int64_t(page) * kTopicsPerPage, kTopicsPerPage});
    replyTopics(call, rows, page, pages, static_cast<std::size_t>(total));
    call.reply["new_topic"] = ownBoardNewTopics(call, call.user);
    if (owner == call.user)
        call.db.run("DELETE FROM board_news WHERE user = ? AND kind = ?", {call.user, News::OwnTopics});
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
        "SELECT t.* FROM board_topics t JOIN board_watches w ON w.topic = t.id WHERE w.user = ? ORDER BY "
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
    call.db.run("DELETE FROM board_pay WHERE user = ? AND day != ?", {call.user, day});
    const std::int64_t paid =
        call.db.number("SELECT IFNULL(MAX(amount), 0) FROM board_pay WHERE user = ? AND day = ? AND other = ?",
                       {call.user, day, other});
    const std::int64_t given = std::clamp<std::int64_t>(daily - paid, 0, wanted);
    call.db.run(
        "INSERT INTO board_pay VALUES (?, ?, ?, ?) "
        "ON CONFLICT (user, day, other) DO UPDATE SET amount = amount + excluded.amount",
        {call.user, day, other, given});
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
    enum { kNoSuchBoard = 1, kTooManyToday = 4, kBadText = 5 };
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
    const std::string text = postText(call, kBadText);
    require(takeToday(call, Tally::Topics, owner, kDailyTopicsPerBoard),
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
    enum { kNoSuchTopic = 1, kDeleted, kNotAllowed, kTooManyToday, kBadText = 7 };
    const int id = call.form.integer("topic");
    const Json topic = findTopic(call, id);
    require(!topic.is_null(), kNoSuchTopic);
    require(standing(topic), kDeleted);
    const UserId owner = topic.at("owner");
    require(owner == kCommonBoard || owner == call.user || areFriends(call, call.user, owner), kNotAllowed);
    const std::string text = postText(call, kBadText);
    require(takeToday(call, Tally::Replies, owner, kDailyRepliesPerBoard), kTooManyToday);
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
    call.db.run("INSERT INTO board_goods VALUES (?, ?, ?, ?)", {static_cast<int>(kind), id, call.user, call.now});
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
    require(call.db.number("SELECT COUNT(*) FROM board_watches WHERE user = ? AND topic = ?", {call.user, id}) == 0,
            codes.already);
    require(call.db.number("SELECT COUNT(*) FROM board_watches WHERE user = ?", {call.user}) < kMostWatches,
            codes.full);
    call.db.run("INSERT INTO board_watches VALUES (?, ?)", {call.user, id});
    markRead(call, topic, call.user);
}

/// A topic that no longer concerns a watcher brings the watcher no news.
void forgetWatcher(Call& call, const Json& topic, UserId watcher) {
    if (topic.at("writer") != watcher && topic.at("owner") != watcher) markRead(call, topic, watcher);
}

void removeWatch(Call& call) {
    enum { kNoSuchTopic = 1, kNotWatching = 2 };
    const int id = call.form.integer("topic");
    const Json topic = findTopic(call, id);
    require(!topic.is_null(), kNoSuchTopic);
    require(call.db.run("DELETE FROM board_watches WHERE user = ? AND topic = ?", {call.user, id}) == 1, kNotWatching);
    forgetWatcher(call, topic, call.user);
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
    call.db.run("UPDATE board_topics SET status = ? WHERE id = ?", {static_cast<int>(status), id});
    for (const int watcher : call.db.numbers("SELECT user FROM board_watches WHERE topic = ?", {id})) {
        forgetWatcher(call, topic, watcher);
    }
    call.db.run("DELETE FROM board_watches WHERE topic = ?", {id});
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
    require(!(kind == Post::Topic ? findTopic(call, id) : findReply(call, id)).is_null(), kNoSuchPost);
    const int total = goodCount(call, kind, id);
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

/// What a report is of. The screens that report a reply send 1 or 4, the couple chat 2, every other screen a topic.
enum class Reported { Topic = 0, Reply = 1, ChatMessage = 2 };

Reported reportedOf(int scene) {
    if (scene == 1 || scene == 4) return Reported::Reply;
    if (scene == 2) return Reported::ChatMessage;
    return Reported::Topic;
}

/// The writer of what is reported, once the reporter can see it standing: a post on any board, or a message of the
/// reporter's own couple.
std::optional<UserId> reportedWriter(Call& call, Reported kind, int idx) {
    Json row;
    if (kind == Reported::ChatMessage) {
        const auto couple = coupleOf(call, call.user);
        if (!couple) return std::nullopt;
        row = call.db.row("SELECT user AS writer, status FROM couple_chat WHERE couple = ? AND idx = ?",
                          {couple->id, idx});
    } else {
        row = kind == Reported::Reply ? findReply(call, idx) : findTopic(call, idx);
    }
    if (row.is_null() || !standing(row)) return std::nullopt;
    return row.at("writer").get<UserId>();
}

/// A report counts once for each reporter and target: another is taken, as the screen expects, but not kept.
void report(Call& call) {
    enum { kNothingToReport = 1, kOwnPost, kBadReason };
    const Reported kind = reportedOf(call.form.integer("scene", 0, 6));
    const int idx = call.form.integer("idx");
    const std::string& reason = call.form.text("reason_text");
    require(!looksBlank(reason) && utf16Length(reason) <= kLongestReason, kBadReason);
    const auto writer = reportedWriter(call, kind, idx);
    require(writer.has_value(), kNothingToReport);
    require(*writer != call.user, kOwnPost);
    if (call.db.number("SELECT COUNT(*) FROM board_reports WHERE user = ? AND scene = ? AND idx = ?",
                       {call.user, kind, idx}) > 0) {
        return;
    }
    call.db.run("INSERT INTO board_reports (user, scene, idx, reason, reported) VALUES (?, ?, ?, ?, ?)",
                {call.user, kind, idx, validUtf8(std::string(trim(reason))), call.now});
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

// The neighbours

struct Line {
    UserId writer;
    const char* text;
};

constexpr const char* kCommonTopics[] = {
    "今天的番茄大豐收！",         "有人想一起交換種子嗎？", "徵求每天都會上線的好友～", "想找一起經營夫妻農場的人",
    "新手請問：蟲要怎麼除最快？", "分享我的春季穿搭",       "下雨天是不是不用澆水啊？", "求推薦好看的帽子",
    "大家的噴泉都放在哪裡？",     "第一次結婚，好緊張！",   "週末一起來拜訪農場吧",     "南瓜跟玉米哪個比較賺？",
    "找人互相澆水，每天回訪",     "新手報到，請多指教",     "今天的天氣好適合種花",     "我的房間佈置完成了！",
    "有沒有人也在收集家具？",     "晚上一起來聊天吧",
};

constexpr const char* kReplies[] = {
    "我也是耶！",     "好羨慕喔～", "加我好友吧！", "真的很可愛", "謝謝分享！",
    "我明天也來試試", "推一個",     "好主意！",     "哈哈，同感", "晚點去你的農場看看",
    "加油！",         "太厲害了吧", "我也想要",     "原來如此～", "下次一起！",
};

/// Answers to the player's topics, which come from friends or the board's owner: none asks to be a friend.
constexpr const char* kAnswers[] = {
    "我也是耶！", "謝謝分享！", "我明天也來試試", "好主意！",   "晚點去你的農場看看",
    "加油！",     "下次一起！", "原來如此～",     "太厲害了吧", "哈哈，同感",
};

constexpr const char* kBoardTopics[] = {
    "來坐坐～",     "謝謝你幫我澆水！", "你的農場好漂亮！", "今天也辛苦了", "禮物收到了，好開心！",
    "早安！",       "晚安，明天見！",   "一起加油吧",       "好久不見～",   "你的衣服好好看",
    "下次一起去玩", "生日快樂！",       "謝謝你的禮物",     "大豐收恭喜！", "初次見面，請多指教！",
};

/// Who writes to whom: friends and strangers among the neighbours.
constexpr UserId kTalkers[] = {42, 43, 44, 77, 41, 45, 46, 47, 48, 50, 55, 58};
/// A board with a few pages of topics and a thread long enough to page.
constexpr UserId kBusyBoard = 42;

/// `count` replies to a topic, one every `gap` before `end`, by the talkers in turn.
void addReplies(Call& call, int topic, int count, Time end, Time gap, UserId except = 0) {
    const Json row = findTopic(call, topic);
    for (int i = 0; i < count; ++i) {
        UserId writer = kTalkers[(topic + i) % std::size(kTalkers)];
        if (writer == except) writer = kTalkers[(topic + i + 1) % std::size(kTalkers)];
        addReply(call, row, writer, kReplies[(topic * 3 + i) % std::size(kReplies)], end - (count - i) * gap);
    }
}

/// Works out once, for a world saved before they were kept, the counts that posts and reads now keep.
void keepCounts(Call& call) {
    call.db.script(R"(
        UPDATE board_topics SET seq = n.seq FROM
            (SELECT id, ROW_NUMBER() OVER (PARTITION BY owner ORDER BY posted, id) AS seq FROM board_topics) AS n
            WHERE board_topics.id = n.id;
        UPDATE board_topics SET replies = (SELECT COUNT(*) FROM board_replies r WHERE r.topic = board_topics.id);
        DELETE FROM board_unread;
        INSERT INTO board_unread
            SELECT c.user, c.topic, COUNT(*) FROM
                (SELECT writer AS user, id AS topic FROM board_topics
                 UNION SELECT owner, id FROM board_topics WHERE owner != 0
                 UNION SELECT user, topic FROM board_watches) AS c
            JOIN board_replies r ON r.topic = c.topic AND r.writer != c.user AND r.id >
                IFNULL((SELECT last_reply FROM board_reads d WHERE d.user = c.user AND d.topic = c.topic), 0)
            GROUP BY c.user, c.topic;
        DELETE FROM board_news;
        INSERT INTO board_news
            SELECT u.user, IIF(t.owner = 0, 1, 0), SUM(u.count) FROM board_unread u JOIN board_topics t ON t.id = u.topic
            WHERE t.owner = u.user OR t.owner = 0 GROUP BY u.user, t.owner = 0;
        INSERT INTO board_news
            SELECT t.owner, 2, COUNT(*) FROM board_topics t WHERE t.owner != 0 AND t.writer != t.owner AND t.id >
                IFNULL((SELECT topic FROM board_seen s WHERE s.user = t.owner), 0) GROUP BY t.owner;
        DELETE FROM board_pending;)");
    call.db.run(
        "INSERT INTO board_pending SELECT id, writer FROM board_topics "
        "WHERE writer >= ? AND status = 0 AND id NOT IN (SELECT topic FROM board_answered)",
        {kFirstPlayerId});
}

void seedBoards(Call& call) {
    const int genres = static_cast<int>(call.content.rows("board_genre").size());
    const int topics = static_cast<int>(std::size(kCommonTopics));
    for (int i = 0; i < topics; ++i) {
        const UserId writer = kTalkers[i % std::size(kTalkers)];
        const Time posted = call.now - (topics - i) * 2 * kHour;
        const int topic = addTopic(call, kCommonBoard, writer, kCommonTopics[i], posted, 1 + i % std::max(genres, 1));
        addReplies(call, topic, i % 5 * 3, call.now - kMinute, 7 * kMinute, writer);
        if (i % 3 == 0)
            call.db.run("INSERT INTO board_goods VALUES (0, ?, ?, ?)", {topic, kTalkers[(i + 2) % 12], posted});
    }
    // The neighbours write on each other's boards, and one board is busy.
    for (int i = 0; i < 24; ++i) {
        const UserId writer = kTalkers[(i + 1) % std::size(kTalkers)];
        const int topic = addTopic(call, kBusyBoard, writer == kBusyBoard ? 43 : writer,
                                   kBoardTopics[i % std::size(kBoardTopics)], call.now - (24 - i) * 3 * kHour);
        if (i == 20)
            addReplies(call, topic, 26, call.now - kHour, 5 * kMinute, 0);
        else if (i % 4 == 0)
            addReplies(call, topic, 2, call.now - 2 * kHour, kMinute, 0);
    }
    for (const UserId owner : {43, 44, 50, 77}) {
        for (int i = 0; i < 4; ++i) {
            addTopic(call, owner, kTalkers[(owner + i) % std::size(kTalkers)], kBoardTopics[(owner + i) % 15],
                     call.now - (5 - i) * 5 * kHour);
        }
    }
}

/// The player's own board: three pages by friends, strangers and the player, one of the player's topics with seven
/// good marks, one long thread (a hundred replies for a veteran), and a topic of the player's on the common board.
void prepareBoards(Call& call, Preset preset) {
    const UserId player = call.user;
    constexpr UserId writers[] = {42, 43, 44, 77, 50, 42, 43, 55};
    int liked = 0;
    for (int i = 0; i < 23; ++i) {
        const bool own = i % 6 == 2;
        const UserId writer = own ? player : writers[i % std::size(writers)];
        const int topic =
            addTopic(call, player, writer, kBoardTopics[i % std::size(kBoardTopics)], call.now - (23 - i) * 2 * kHour);
        if (i == 20) liked = topic;
        if (i == 21)
            addReplies(call, topic, preset == Preset::Veteran ? 100 : 24, call.now - 30 * kMinute,
                       preset == Preset::Veteran ? kMinute : 3 * kMinute, player);
        else if (i % 5 == 1)
            addReplies(call, topic, 2, call.now - kHour, kMinute, player);
    }
    call.db.run("UPDATE board_topics SET writer = ?, text = ? WHERE id = ?",
                {player, "今天收成了好多南瓜，謝謝大家來幫忙！", liked});
    constexpr UserId likers[] = {42, 43, 44, 77, 41, 45, 46};
    for (std::size_t i = 0; i < std::size(likers); ++i) {
        call.db.run("INSERT INTO board_goods VALUES (0, ?, ?, ?)", {liked, likers[i], call.now - Time(i + 1) * kHour});
    }
    const int common = addTopic(call, kCommonBoard, player, "大家都種什麼作物呢？", call.now - 5 * kHour, 4);
    addReplies(call, common, 3, call.now - 2 * kHour, 10 * kMinute, player);
    // What is there when the player arrives has been read, and needs no answer.
    call.db.run("DELETE FROM board_unread WHERE user = ?", {player});
    call.db.run("DELETE FROM board_news WHERE user = ?", {player});
}

/// A neighbour who answers on that board: its owner when a neighbour owns it, else one of the player's friends.
UserId answerer(Call& call, const Json& topic) {
    const UserId owner = topic.at("owner");
    if (owner != kCommonBoard && owner != call.user && isNeighbour(call, owner)) return owner;
    std::vector<UserId> friends;
    for (const UserId id : friendsOf(call, call.user)) {
        if (isNeighbour(call, id)) friends.push_back(id);
    }
    if (friends.empty()) return kBusyBoard;
    return friends[topic.at("id").get<int>() % friends.size()];
}

/// The neighbours answer the player's topics a while after they were written, and like every other one; now and
/// then one of them opens a topic on the common board.
void neighboursAnswer(Call& call) {
    if (call.user == 0) return;
    const Json due = call.db.rows(
        "SELECT t.* FROM board_pending p JOIN board_topics t ON t.id = p.topic WHERE p.writer = ? AND t.posted <= ?",
        {call.user, call.now - kNeighbourAnswer});
    for (const Json& topic : due) {
        const int id = topic.at("id");
        call.db.run("DELETE FROM board_pending WHERE topic = ?", {id});
        if (!standing(topic) || !takeToday(call, Tally::Answers, kCommonBoard, kDailyNeighbourAnswers)) continue;
        const UserId neighbour = answerer(call, topic);
        addReply(call, topic, neighbour, kAnswers[id % std::size(kAnswers)], call.now);
        if (id % 2 == 0)
            call.db.run("INSERT OR IGNORE INTO board_goods VALUES (0, ?, ?, ?)", {id, neighbour, call.now});
    }
    const std::int64_t latest = call.db.number(
        fmt::format("SELECT IFNULL(MAX(posted), 0) FROM board_topics WHERE {}", kNeighbourTopics).c_str());
    if (latest != 0 && call.now - latest >= kNeighbourTopicGap) {
        const int count = static_cast<int>(boardTopics(call, kCommonBoard));
        const int genres = std::max<int>(1, static_cast<int>(call.content.rows("board_genre").size()));
        addTopic(call, kCommonBoard, kTalkers[count % std::size(kTalkers)],
                 kCommonTopics[count % std::size(kCommonTopics)], call.now, 1 + count % genres);
    }
}

/// In a journey: server set board_topic 1001 50 text... puts a topic on the first user's board, by the second.
void setUpTopic(Call& call) {
    const UserId owner = call.form.integer("owner");
    const UserId writer = call.form.integer("writer");
    require(userExists(call, owner) && userExists(call, writer), 1);
    addTopic(call, owner, writer, call.form.text("text"), call.now);
}

/// In a journey: server set board_goods 7 gives the player's newest topic that many good marks.
void setUpGoods(Call& call) {
    const int count = call.form.integer("count", 0, static_cast<int>(std::size(kTalkers)));
    const std::int64_t topic = call.db.number("SELECT MAX(id) FROM board_topics WHERE writer = ?", {call.user});
    require(topic != 0, 1);
    call.db.run("DELETE FROM board_goods WHERE kind = 0 AND post = ?", {topic});
    for (int i = 0; i < count; ++i) {
        call.db.run("INSERT INTO board_goods VALUES (0, ?, ?, ?)", {topic, kTalkers[i], call.now - i * kMinute});
    }
}

/// In a test: server set board_flood 40000 puts that many topics by the neighbours on the player's board, each with
/// a reply that the player has not read, as many players would over many days.
void setUpFlood(Call& call) {
    const int count = call.form.integer("count", 0, 100000);
    for (int i = 0; i < count; ++i) {
        const UserId writer = kTalkers[i % std::size(kTalkers)];
        const int topic = addTopic(call, call.user, writer, kBoardTopics[i % std::size(kBoardTopics)], call.now);
        addReply(call, findTopic(call, topic), kTalkers[(i + 1) % std::size(kTalkers)],
                 kReplies[i % std::size(kReplies)], call.now);
    }
}

} // namespace

void addBoardModule(Registry& registry) {
    registry.tables(R"(
        CREATE TABLE IF NOT EXISTS board_topics (
            id INTEGER PRIMARY KEY, owner INTEGER, writer INTEGER, text TEXT, posted INTEGER,
            genre INTEGER DEFAULT 0, status INTEGER DEFAULT 0);
        CREATE TABLE IF NOT EXISTS board_replies (
            id INTEGER PRIMARY KEY, topic INTEGER, writer INTEGER, text TEXT, posted INTEGER, status INTEGER DEFAULT 0);
        CREATE TABLE IF NOT EXISTS board_goods (
            kind INTEGER, post INTEGER, user INTEGER, given INTEGER, PRIMARY KEY (kind, post, user));
        CREATE TABLE IF NOT EXISTS board_watches (user INTEGER, topic INTEGER, PRIMARY KEY (user, topic));
        CREATE TABLE IF NOT EXISTS board_unread (user INTEGER, topic INTEGER, count INTEGER, PRIMARY KEY (user, topic));
        CREATE TABLE IF NOT EXISTS board_news (user INTEGER, kind INTEGER, count INTEGER, PRIMARY KEY (user, kind));
        CREATE TABLE IF NOT EXISTS board_pending (topic INTEGER PRIMARY KEY, writer INTEGER);
        CREATE TABLE IF NOT EXISTS board_tally (
            user INTEGER, day INTEGER, board INTEGER, kind INTEGER, count INTEGER, PRIMARY KEY (user, day, board, kind));
        -- What worlds saved before the kept counts knew instead; read once, by keepCounts.
        CREATE TABLE IF NOT EXISTS board_reads (user INTEGER, topic INTEGER, last_reply INTEGER,
            PRIMARY KEY (user, topic));
        CREATE TABLE IF NOT EXISTS board_seen (user INTEGER PRIMARY KEY, topic INTEGER);
        CREATE TABLE IF NOT EXISTS board_answered (
            topic INTEGER PRIMARY KEY, day INTEGER DEFAULT 0, replied INTEGER DEFAULT 0);
        CREATE TABLE IF NOT EXISTS board_pay (
            user INTEGER, day INTEGER, other INTEGER, amount INTEGER, PRIMARY KEY (user, day, other));
        CREATE TABLE IF NOT EXISTS board_reports (
            id INTEGER PRIMARY KEY, user INTEGER, scene INTEGER, idx INTEGER, reason TEXT, reported INTEGER))");
    registry.index("board_topics", "owner, posted DESC, id DESC");
    registry.index("board_topics", "owner, seq");
    registry.index("board_pending", "writer");
    registry.index("board_topics", "writer");
    registry.index("board_topics", "owner, posted", kNeighbourTopics);
    registry.index("board_replies", "topic");
    registry.index("board_watches", "topic");
    registry.index("board_reports", "user, scene, idx");
    registry.index("board_goods", "kind, post, given, user");
    registry.column("board_topics", "genre", "INTEGER DEFAULT 0");
    registry.column("board_topics", "status", "INTEGER DEFAULT 0");
    registry.column("board_answered", "day", "INTEGER DEFAULT 0");
    registry.column("board_answered", "replied", "INTEGER DEFAULT 0");
    registry.column("board_topics", "seq", "INTEGER DEFAULT 0");
    registry.column("board_topics", "replies", "INTEGER DEFAULT 0");
    registry.seed("boards", seedBoards);
    registry.seed("board counts", keepCounts);
    registry.prepare(prepareBoards);
    registry.guard(neighboursAnswer);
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
    registry.command("help.report", report);
    registry.command("user.set_comment", setComment);
    registry.setUp("board_topic", "owner writer text...", setUpTopic);
    registry.setUp("board_goods", "count", setUpGoods);
    registry.setUp("board_flood", "count", setUpFlood);
}

} // namespace grelo::server

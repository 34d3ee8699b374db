/*
 * Tracks unread replies and topics in two ways. For a topic's writer and its board's owner,
 * countReply raises a count per topic in board_unread and, where the topic belongs to a News kind,
 * a total in board_news; markRead clears the first and takes the same amount off the second, so
 * the two must change together. For a watcher only the reply number last read is stored, and the
 * unread ones are worked out when asked. keepCounts and keepWatchedCounts build these tables from
 * older data.
 */
#include "localserver/modules/board_counts.h"

#include <optional>

#include "localserver/modules/board_posts.h"
#include "localserver/modules/boards.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace boards {
namespace {

/// What a user has not seen yet, kept as counts so that no list asks the boards for it: replies by others on the own
/// board's topics and on the common topics that the user wrote, and topics by others on the own board.
enum class News { OwnReplies = 0, CommonReplies, OwnTopics };

// Adds to the total or starts it; markRead passes a negative count to take replies off. The number
// of the kind is stored, and keepCounts and keepWatchedCounts write 0, 1 and 2 in their SQL, so
// the order of News must not change.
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

/// Which of the user's kept counts a topic's replies go to, if any.
std::optional<News> replyNews(const Json& topic, UserId user) {
    // The owner is tested first, so a topic that users wrote on their own board counts once, as
    // OwnReplies. One written on another player's board has no total, only its row in
    // board_unread. The writer is not tested here: callers pass only users whose counts of the
    // topic are kept.
    const UserId owner = topic.at("owner");
    if (owner == user) return News::OwnReplies;
    if (owner == kCommonBoard) return News::CommonReplies;
    return std::nullopt;
}

/// The writer and the board's owner, whose counts of the topic are kept.
bool keeps(const Json& topic, UserId user) {
    // The common board's number is 0, so without the first test user 0 would pass for its owner.
    return topic.at("writer") == user || (topic.at("owner") != kCommonBoard && topic.at("owner") == user);
}

int keptReplies(Call& call, UserId user, int topic) {
    return static_cast<int>(
        call.db.number("SELECT count FROM board_unread WHERE user = ? AND topic = ?", {user, topic}));
}

/// The replies that a watcher of the topic has not read: the watcher's own were read as they were written.
constexpr const char* kWatchedUnread = "MAX(t.replies - w.seen, 0)";

/// The unread replies of the common topics that the user watches and did not write. The watches come first, as
/// CROSS JOIN tells: a player watches a hundred at most, and the common board's topics grow.
int watchedCommonReplies(Call& call, UserId user) {
    // Leaving out topics the user wrote keeps them from being counted twice, as CommonReplies
    // already has them. With 12 replies and 9 seen a topic adds 3; IFNULL covers a user with no
    // such watches, where SUM gives NULL.
    return static_cast<int>(call.db.number(
        fmt::format("SELECT IFNULL(SUM({}), 0) FROM board_watches w CROSS JOIN board_topics t ON t.id = w.topic "
                    "WHERE w.user = ? AND t.owner = 0 AND t.status = 0 AND t.writer != w.user",
                    kWatchedUnread)
            .c_str(),
        {user}));
}

/// A neighbour reads what comes as it comes, so nothing is kept unseen for it.
bool readsAtOnce(UserId user) {
    return user < kFirstPlayerId;
}

} // namespace

// The common board's owner number lies below kFirstPlayerId, so topics there are counted for
// nobody.
void countTopic(Call& call, UserId owner, UserId writer) {
    if (!readsAtOnce(owner) && writer != owner) addNews(call, owner, News::OwnTopics, 1);
}

// When 42 replies to a topic by 1001 on the board of 1002, both players get an unread reply, but
// only 1002 gets news, as OwnReplies. When 1001 replies there, only 1002 is counted.
void countReply(Call& call, const Json& topic, UserId writer) {
    const int id = topic.at("id");
    const auto count = [&](UserId user) {
        if (user == writer || readsAtOnce(user)) return;
        call.db.run(
            "INSERT INTO board_unread VALUES (?, ?, 1) ON CONFLICT (user, topic) DO UPDATE SET count = count + 1",
            {user, id});
        if (const auto kind = replyNews(topic, user)) addNews(call, user, *kind, 1);
    };
    const UserId topicWriter = topic.at("writer");
    const UserId owner = topic.at("owner");
    count(topicWriter);
    // An owner who also wrote the topic was counted by the line above.
    if (owner != kCommonBoard && owner != topicWriter) count(owner);
}

int newReplies(Call& call, const Json& topic, UserId viewer) {
    const int id = topic.at("id");
    // A writer or owner who also watches the topic gets the kept count, not the watch's.
    if (keeps(topic, viewer)) return keptReplies(call, viewer, id);
    return static_cast<int>(
        call.db.number(fmt::format("SELECT {} FROM board_watches w JOIN board_topics t ON t.id = w.topic "
                                   "WHERE w.user = ? AND w.topic = ? AND t.status = 0",
                                   kWatchedUnread)
                           .c_str(),
                       {viewer, id}));
}

void markRead(Call& call, const Json& topic, UserId user) {
    const int id = topic.at("id");
    // Comes before the test of keeps, since a mere watcher has nothing else to update. The reply
    // number is read from the table because the topic passed in may have been loaded before the
    // latest reply.
    call.db.run(
        "UPDATE board_watches SET seen = (SELECT replies FROM board_topics WHERE id = ?2) "
        "WHERE user = ?1 AND topic = ?2",
        {user, id});
    if (!keeps(topic, user)) return;
    // Read before the row is deleted, as the total must fall by exactly this much: 5 unread out of
    // a total of 8 leave 3.
    const int unread = keptReplies(call, user, id);
    if (unread == 0) return;
    call.db.run("DELETE FROM board_unread WHERE user = ? AND topic = ?", {user, id});
    if (const auto kind = replyNews(topic, user)) addNews(call, user, *kind, -unread);
}

bool watches(Call& call, UserId user, int topic) {
    // The row of a watch can outlast its topic, so the topic's status decides, here and in
    // watchCount.
    return call.db.number(
               "SELECT COUNT(*) FROM board_watches w JOIN board_topics t ON t.id = w.topic "
               "WHERE w.user = ? AND w.topic = ? AND t.status = 0",
               {user, topic}) > 0;
}

int watchCount(Call& call, UserId user) {
    return static_cast<int>(
        call.db.number("SELECT COUNT(*) FROM board_watches w JOIN board_topics t ON t.id = w.topic "
                       "WHERE w.user = ? AND t.status = 0",
                       {user}));
}

// The limit is not tested here; a caller compares watchCount with kMostWatches first.
void watch(Call& call, UserId user, const Json& topic) {
    call.db.run(
        "DELETE FROM board_watches WHERE user = ?1 AND topic IN (SELECT w.topic FROM board_watches w "
        "JOIN board_topics t ON t.id = w.topic WHERE w.user = ?1 AND t.status != 0)",
        {user});
    call.db.run("INSERT INTO board_watches (user, topic, seen) SELECT ?, id, replies FROM board_topics WHERE id = ?",
                {user, topic.at("id").get<int>()});
    // For a writer or owner this also clears the kept count, so a new watch starts with nothing
    // unread either way.
    markRead(call, topic, user);
}

bool unwatch(Call& call, UserId user, const Json& topic) {
    const int id = topic.at("id");
    // A watch of a deleted topic gives false, and its row stays until watch clears it.
    if (!watches(call, user, id)) return false;
    call.db.run("DELETE FROM board_watches WHERE user = ? AND topic = ?", {user, id});
    return true;
}

// The steps build on each other: board_news is summed from the board_unread rows just made. UNION
// drops duplicates, so a writer who also owns the board and watches the topic is counted once.
// Replies 5, 8 and 9, with 5 the last one read and 8 the user's own, give a count of 1.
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
    // Queues the players' standing topics that have no answer yet, which neighboursAnswer then
    // works off.
    call.db.run(
        "INSERT INTO board_pending SELECT id, writer FROM board_topics "
        "WHERE writer >= ? AND status = 0 AND id NOT IN (SELECT topic FROM board_answered)",
        {kFirstPlayerId});
}

// The watchers' counts must become seen numbers before their rows go: 12 replies with 5 unread
// give 7 seen, which still leaves 5. A second run would find those rows gone and mark all 12 as
// seen. The reply totals are then summed again from the rows left, while kind 2 counts topics and
// stays.
void keepWatchedCounts(Call& call) {
    call.db.script(R"(
        UPDATE board_watches SET seen =
            IFNULL((SELECT t.replies FROM board_topics t WHERE t.id = board_watches.topic), 0) -
            IFNULL((SELECT u.count FROM board_unread u
                    WHERE u.user = board_watches.user AND u.topic = board_watches.topic), 0);
        DELETE FROM board_unread WHERE NOT EXISTS (SELECT 1 FROM board_topics t WHERE t.id = board_unread.topic
            AND (t.writer = board_unread.user OR (t.owner != 0 AND t.owner = board_unread.user)));
        DELETE FROM board_news WHERE kind IN (0, 1);
        INSERT INTO board_news
            SELECT u.user, IIF(t.owner = 0, 1, 0), SUM(u.count) FROM board_unread u JOIN board_topics t ON t.id = u.topic
            WHERE t.owner = u.user OR t.owner = 0 GROUP BY u.user, t.owner = 0;)");
}

// Unread replies on the board stay counted until markRead is called for their topics.
void sawNewTopics(Call& call, UserId user) {
    call.db.run("DELETE FROM board_news WHERE user = ? AND kind = ?", {user, News::OwnTopics});
}

} // namespace boards

using namespace boards;

// The two parts never overlap: the first holds topics the viewer wrote, the second only watched
// topics by others.
int commonBoardNewReplies(Call& call, UserId viewer) {
    return newsOf(call, viewer, News::CommonReplies) + watchedCommonReplies(call, viewer);
}

int ownBoardNewReplies(Call& call, UserId user) {
    return newsOf(call, user, News::OwnReplies);
}

int ownBoardNewTopics(Call& call, UserId user) {
    return newsOf(call, user, News::OwnTopics);
}

} // namespace grelo::server

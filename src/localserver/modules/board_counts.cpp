#include "localserver/modules/board_counts.h"

#include <algorithm>
#include <optional>

#include "localserver/core/registry.h"
#include "localserver/modules/board_posts.h"
#include "localserver/modules/boards.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace boards {
namespace {

/// What a user has not seen yet, kept as counts so that no list asks the boards for it: replies by others on the own
/// board's topics and on the common topics that the user wrote or watches, and topics by others on the own board.
enum class News { OwnReplies = 0, CommonReplies, OwnTopics };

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

} // namespace

void countTopic(Call& call, UserId owner, UserId writer) {
    if (owner != kCommonBoard && writer != owner) addNews(call, owner, News::OwnTopics, 1);
}

void countReply(Call& call, const Json& topic, UserId writer) {
    const int id = topic.at("id");
    for (const UserId user : concerned(call, topic)) {
        if (user == writer) continue;
        call.db.run(
            "INSERT INTO board_unread VALUES (?, ?, 1) ON CONFLICT (user, topic) DO UPDATE SET count = count + 1",
            {user, id});
        if (const auto kind = replyNews(topic, user)) addNews(call, user, *kind, 1);
    }
}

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

void forgetWatcher(Call& call, const Json& topic, UserId watcher) {
    if (topic.at("writer") != watcher && topic.at("owner") != watcher) markRead(call, topic, watcher);
}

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

void sawNewTopics(Call& call, UserId user) {
    call.db.run("DELETE FROM board_news WHERE user = ? AND kind = ?", {user, News::OwnTopics});
}

} // namespace boards

using namespace boards;

int commonBoardNewReplies(Call& call, UserId viewer) {
    return newsOf(call, viewer, News::CommonReplies);
}

int ownBoardNewReplies(Call& call, UserId user) {
    return newsOf(call, user, News::OwnReplies);
}

int ownBoardNewTopics(Call& call, UserId user) {
    return newsOf(call, user, News::OwnTopics);
}

} // namespace grelo::server

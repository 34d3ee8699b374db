#include "game/board/relation_kinds.h"

#include <array>

#include "game/data/records/boards.h"

namespace grelo {
namespace {

constexpr int part(BBSRelation who) {
    return static_cast<int>(who);
}

/// What a standing topic offers, by kind. The good column is what it may become.
struct TopicRow {
    bool ownSet, reply;
    BBSGood good;
    bool remove, report, watch;
};

constexpr std::array<TopicRow, 9> topicRows{{
    // own board: the player's topic, a friend's, anyone else's
    {true, true, BBSGood::List, true, false, true},
    {false, true, BBSGood::Give, true, true, true},
    {false, false, BBSGood::No, true, true, false},
    // a friend's board
    {true, true, BBSGood::List, true, false, true},
    {false, true, BBSGood::Give, false, true, true},
    {false, false, BBSGood::No, false, true, true},
    // anyone else's board
    {true, false, BBSGood::List, true, false, false},
    {false, false, BBSGood::No, false, true, false},
    {false, false, BBSGood::No, false, true, false},
}};

/// The good a post may have: its list once it has a mark, a mark once the player has given none.
BBSGood goodFor(BBSGood offered, int goodNum, int good) {
    if (offered == BBSGood::List) return goodNum > 0 ? BBSGood::List : BBSGood::No;
    if (offered == BBSGood::Give) return good == 0 ? BBSGood::Give : BBSGood::No;
    return BBSGood::No;
}

} // namespace

int topicKind(BBSRelation board, BBSRelation writer) {
    return 3 * part(board) + part(writer);
}

int replyKind(BBSRelation board, BBSRelation topicWriter, BBSRelation replyWriter) {
    return 9 * part(board) + 3 * part(topicWriter) + part(replyWriter);
}

TopicActions topicActions(int kind, BBSStateKind state, int goodNum, int good) {
    if (kind < 0 || kind >= static_cast<int>(topicRows.size())) return {};
    const TopicRow& row = topicRows[kind];
    // A deleted topic keeps only its good button.
    const bool standing = state == BBSStateKind::None;
    return {.ownSet = row.ownSet,
            .reply = standing && row.reply,
            .good = goodFor(row.good, goodNum, good),
            .remove = standing && row.remove,
            .report = standing && row.report,
            .watch = standing && row.watch};
}

TopicActions topicActions(int kind, const BoardTopicListInfo& topic) {
    return topicActions(kind, topic.state, topic.goodNum, topic.good);
}

bool checkWatchIsActive(BBSStateKind state, int kind) {
    return topicActions(kind, state, 0, 0).watch;
}

ReplyActions replyActions(int kind, BBSStateKind state, int goodNum, int good) {
    if (kind < 0 || kind > 26) return {};
    const bool standing = state == BBSStateKind::None;
    const int board = kind / 9;
    const int topicWriter = kind / 3 % 3;
    const int replyWriter = kind % 3;
    if (replyWriter == part(BBSRelation::Player)) {
        return {.ownSet = true, .remove = standing, .good = goodFor(BBSGood::List, goodNum, good)};
    }
    // Only a friend's reply under the player's or a friend's topic, on the own or a friend's board, may be marked.
    const bool mayMark = board != part(BBSRelation::Other) && topicWriter != part(BBSRelation::Other) &&
                         replyWriter == part(BBSRelation::Friend);
    return {.remove = standing && board == part(BBSRelation::Player),
            .good = mayMark ? goodFor(BBSGood::Give, goodNum, good) : BBSGood::No,
            .report = standing,
            .profile = true};
}

ReplyActions replyActions(int kind, const BoardTopicReplyInfo& reply) {
    return replyActions(kind, reply.state, reply.goodNum, reply.good);
}

} // namespace grelo

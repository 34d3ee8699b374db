/*
 * Pins which buttons the player gets on a board's topics and replies. The relations of the board's
 * owner and the writers to the player are packed into one kind number, which then selects the
 * actions together with the deletion state and the good marks. The tables are indexed by that
 * number, so a change in the packing would make their rows describe other situations.
 */
#include <gtest/gtest.h>

#include "game/board/relation_kinds.h"

namespace grelo {
namespace {

constexpr BBSRelation P = BBSRelation::Player, F = BBSRelation::Friend, O = BBSRelation::Other;
constexpr BBSGood no = BBSGood::No, list = BBSGood::List, give = BBSGood::Give;

// The relations are base-three digits, Player 0, Friend 1 and Other 2, with the board as the
// highest. So topicKind(F, O) is 1 * 3 + 2 = 5, and replyKind(F, P, F) is 1 * 9 + 0 * 3 + 1 = 10.
TEST(RelationKinds, KindsCountBoardThenWriters) {
    EXPECT_EQ(topicKind(P, P), 0);
    EXPECT_EQ(topicKind(F, O), 5);
    EXPECT_EQ(topicKind(O, F), 7);
    EXPECT_EQ(replyKind(P, O, F), 7);
    EXPECT_EQ(replyKind(F, P, F), 10);
    EXPECT_EQ(replyKind(O, O, O), 26);
}

// A standing topic with one good mark that the player has not given, so that both good buttons may show.
TEST(RelationKinds, EveryTopicKindOffersItsActions) {
    // Three rows for each board relation, ordered by the topic's writer. Row 5, another's topic on
    // a friend's board, offers report and watch.
    const TopicActions standing[9] = {
        {.ownSet = true, .reply = true, .good = list, .remove = true, .watch = true},
        {.reply = true, .good = give, .remove = true, .report = true, .watch = true},
        {.remove = true, .report = true},
        {.ownSet = true, .reply = true, .good = list, .remove = true, .watch = true},
        {.reply = true, .good = give, .report = true, .watch = true},
        {.report = true, .watch = true},
        {.ownSet = true, .good = list, .remove = true},
        {.report = true},
        {.report = true},
    };
    for (int kind = 0; kind < 9; ++kind) {
        const TopicActions& want = standing[kind];
        EXPECT_EQ(topicActions(kind, BBSStateKind::None, 1, 0), want) << kind;
        EXPECT_EQ(checkWatchIsActive(BBSStateKind::None, kind), want.watch) << kind;
        // Deleted, only the good button is left.
        const TopicActions deleted{.ownSet = want.ownSet, .good = want.good};
        EXPECT_EQ(topicActions(kind, BBSStateKind::Owner, 1, 0), deleted) << kind;
        EXPECT_FALSE(checkWatchIsActive(BBSStateKind::Author, kind)) << kind;
    }
    // The good list needs a mark, a good one not given yet.
    EXPECT_EQ(topicActions(0, BBSStateKind::None, 0, 0).good, no);
    EXPECT_EQ(topicActions(4, BBSStateKind::None, 3, 1).good, no);
    // Valid kinds are 0 to 8; the neighbours on both sides must give the default actions.
    EXPECT_EQ(topicActions(9, BBSStateKind::None, 1, 0), TopicActions{});
    EXPECT_EQ(topicActions(-1, BBSStateKind::None, 1, 0), TopicActions{});
}

TEST(RelationKinds, EveryReplyKindOffersItsActions) {
    const ReplyActions own{.ownSet = true, .remove = true, .good = list};
    const ReplyActions markable{.remove = true, .good = give, .report = true, .profile = true};
    const ReplyActions onOwnBoard{.remove = true, .report = true, .profile = true};
    const ReplyActions markableElsewhere{.good = give, .report = true, .profile = true};
    const ReplyActions reportOnly{.report = true, .profile = true};
    // One line for each board relation, nine kinds long. Kind 7, a friend's reply to another's
    // topic on the player's board, is entry 7 of the first line and has no good button.
    const ReplyActions standing[27] = {
        own, markable,          onOwnBoard, own, markable,          onOwnBoard, own, onOwnBoard, onOwnBoard,
        own, markableElsewhere, reportOnly, own, markableElsewhere, reportOnly, own, reportOnly, reportOnly,
        own, reportOnly,        reportOnly, own, reportOnly,        reportOnly, own, reportOnly, reportOnly,
    };
    for (int kind = 0; kind < 27; ++kind) {
        const ReplyActions& want = standing[kind];
        EXPECT_EQ(replyActions(kind, BBSStateKind::None, 1, 0), want) << kind;
        // Deleted: no delete, no report; the good button stays.
        ReplyActions deleted = want;
        deleted.remove = deleted.report = false;
        EXPECT_EQ(replyActions(kind, BBSStateKind::Manager, 1, 0), deleted) << kind;
    }
    EXPECT_EQ(replyActions(0, BBSStateKind::None, 0, 0).good, no) << "no good list without a mark";
    EXPECT_EQ(replyActions(10, BBSStateKind::None, 2, 1).good, no) << "marked already";
    EXPECT_EQ(replyActions(27, BBSStateKind::None, 1, 0), ReplyActions{});
}

} // namespace
} // namespace grelo

#pragma once

#include "game/data/kinds.h"

namespace grelo {

struct BoardTopicListInfo;
struct BoardTopicReplyInfo;

/// Who someone is to the player, as a board sees it.
enum class BBSRelation { Player, Friend, Other };

/// Topic relation kind, 0 to 8: three times the board's owner (the player's own board, a friend's, anyone else's)
/// plus the topic's writer.
int topicKind(BBSRelation board, BBSRelation writer);
/// Reply relation kind, 0 to 26: nine times the board's owner, three times the topic's writer, plus the reply's.
int replyKind(BBSRelation board, BBSRelation topicWriter, BBSRelation replyWriter);

/// What a post's good button does.
enum class BBSGood { No, List, Give };

/// The actions that a topic's pop-up offers; thread and profile always are. `ownSet` is the player's own topic's
/// set of buttons, whose good button opens the good list.
struct TopicActions {
    bool ownSet = false;
    bool reply = false;
    BBSGood good = BBSGood::No;
    bool remove = false;
    bool report = false;
    bool watch = false;

    bool operator==(const TopicActions&) const = default;
};

/// For a kind outside 0 to 8, none.
TopicActions topicActions(int kind, BBSStateKind state, int goodNum, int good);
TopicActions topicActions(int kind, const BoardTopicListInfo& topic);
/// Whether a topic row offers the watch mark.
bool checkWatchIsActive(BBSStateKind state, int kind);

/// The actions that a reply's pop-up offers.
struct ReplyActions {
    bool ownSet = false;
    bool remove = false;
    BBSGood good = BBSGood::No;
    bool report = false;
    bool profile = false;

    bool operator==(const ReplyActions&) const = default;
};

/// For a kind outside 0 to 26, none.
ReplyActions replyActions(int kind, BBSStateKind state, int goodNum, int good);
ReplyActions replyActions(int kind, const BoardTopicReplyInfo& reply);

} // namespace grelo

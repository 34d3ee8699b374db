#pragma once

#include <string>
#include <vector>

#include "game/data/kinds.h"
#include "game/data/reply.h"

namespace grelo {

// Posts are read with their text cut to one short line and with `time` as it is shown. The screens fill in
// the writer's `name` from the reply's users.

/// One row of a topic list.
struct BoardTopicListInfo {
    int userId = 0;
    int idx = 0;
    BBSStateKind state = BBSStateKind::None;
    std::string text;
    std::string time;
    std::string name;
    int replyNum = 0;
    int newReply = 0;
    int goodNum = 0;
    int good = 0; ///< 1 when the player has marked it good.
    int genre = 0;
    std::string createDttm;
    int watch = 0; ///< 1 when the player watches it.

    void describe(Fields& f);
    void afterRead(const Json& row);
};

void setBoardLog(std::vector<BoardTopicListInfo>& list, const Json& rows);

/// The topic that opens a thread.
struct BoardTopicInfo {
    int idx = 0;
    std::string name;
    int ownerUserId = 0;
    int writeUserId = 0;
    BBSStateKind state = BBSStateKind::None;
    std::string text;
    int replyNum = 0;
    int newReply = 0;
    std::string time;
    int goodNum = 0;
    int genre = 0;
    int good = 0;
    int watch = 0;
    std::string timeDttm;

    void describe(Fields& f);
    void afterRead(const Json& row);
};

void setBoardTopicInfo(BoardTopicInfo& topic, const Json& block);

struct BoardTopicReplyInfo {
    int idx = 0;
    std::string name;
    int writeUserId = 0;
    BBSStateKind state = BBSStateKind::None;
    std::string text;
    std::string time;
    int goodNum = 0;
    int good = 0;
    std::string timeDttm;

    void describe(Fields& f);
    void afterRead(const Json& row);
};

void setBoardTopicReplyInfo(std::vector<BoardTopicReplyInfo>& list, const Json& rows, int textMax);

} // namespace grelo

/*
 * Reads board topics and their replies into records ready to be shown. `describe` fills the raw
 * fields, then `afterRead` derives the short text and the shown time from them, so it depends on
 * the fields being in place. Replies are the exception: their text is cut by the setter, to a
 * length the caller picks.
 */
#include "game/data/records/boards.h"

#include <fmt/format.h>

#include "engine/io/strings.h"
#include "game/core/dates.h"
#include "game/data/reading.h"

namespace grelo {

namespace {

constexpr int topicTextMax = 32;

/// One line of at most `limit` characters.
std::string shortened(std::string text, int limit) {
    // Line breaks go first so that they do not use up the limit: "ab\ncd" cut to 4 gives "abcd",
    // not "ab" and a break with one more letter.
    std::erase(text, '\n');
    return utf16Left(text, limit);
}

/// "03/05 07:08"
std::string postTime(const std::string& dttm) {
    // The year and the seconds are dropped, so the result is for display and not for sorting or
    // comparing.
    const DateParts t = CommonFunc::splitDateTime(dttm);
    return fmt::format("{:02}/{:02} {:02}:{:02}", t.month, t.day, t.hour, t.minute);
}

} // namespace

void BoardTopicListInfo::describe(Fields& f) {
    f("writer_user_id", userId)("idx", idx)("status", state)("text", text)("reply_num", replyNum);
    f("new_reply", newReply)("good_num", goodNum)("good", good)("genre", genre)("create_dttm", createDttm);
    f("watch", watch);
}

// Overwrites `text` with its short form, while `createDttm` keeps the full date beside the shown
// `time`.
void BoardTopicListInfo::afterRead(const Json&) {
    text = shortened(text, topicTextMax);
    time = postTime(createDttm);
}

// Adds to the list without clearing it, so pages can be read one after another.
void setBoardLog(std::vector<BoardTopicListInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

void BoardTopicInfo::describe(Fields& f) {
    f("idx", idx)("owner_user_id", ownerUserId)("writer_user_id", writeUserId)("status", state)("text", text);
    f("reply_num", replyNum)("new_reply", newReply)("good_num", goodNum)("genre", genre)("good", good);
    f("watch", watch)("create_dttm", timeDttm);
}

void BoardTopicInfo::afterRead(const Json&) {
    text = shortened(text, topicTextMax);
    time = postTime(timeDttm);
}

void setBoardTopicInfo(BoardTopicInfo& topic, const Json& block) {
    // Starts from a fresh record that carries over just the name. No key fills the name, so it
    // would be lost otherwise, while the other fields of the previous topic must not linger.
    topic = readOver(block, BoardTopicInfo{.name = topic.name});
}

void BoardTopicReplyInfo::describe(Fields& f) {
    f("idx", idx)("writer_user_id", writeUserId)("status", state)("text", text)("good_num", goodNum);
    f("good", good)("create_dttm", timeDttm);
}

// Leaves `text` whole, because the limit is known to `setBoardTopicReplyInfo` and not here.
void BoardTopicReplyInfo::afterRead(const Json&) {
    time = postTime(timeDttm);
}

void setBoardTopicReplyInfo(std::vector<BoardTopicReplyInfo>& list, const Json& rows, int textMax) {
    for (const Json& row : rows) {
        auto reply = fromJson<BoardTopicReplyInfo>(row);
        reply.text = shortened(reply.text, textMax);
        // Each reply joins the list as soon as it is read and cut, behind those already there.
        list.push_back(std::move(reply));
    }
}

} // namespace grelo

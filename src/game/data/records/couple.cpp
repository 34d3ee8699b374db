/*
 * Reads the couple's members, chat and history. Dates of chat messages and history lines are
 * rewritten in place into the form shown on screen once the fields are read, so the server's own
 * form is gone afterwards. The setters add to the list they are given.
 */
#include "game/data/records/couple.h"

#include <fmt/format.h>

#include "game/core/dates.h"
#include "game/data/reading.h"

namespace grelo {

namespace {

/// "2024/03/05 07:08"
std::string dateAndMinute(const DateParts& t) {
    // Pads each part with zeros, so these strings sort in order of time.
    return fmt::format("{:04}/{:02}/{:02} {:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute);
}

} // namespace

void CoupleChatUserData::describe(Fields& f) {
    f("user_id", userId)("name", name)("sex", sex)("part", part)("stay_dttm", stayDttm);
    f("update_dttm", updateDttm)("avatar", avatar);
}

void setCoupleChatUserData(std::vector<CoupleChatUserData>& list, const Json& rows) {
    appendJson(rows, list);
}

void CoupleChatLog::describe(Fields& f) {
    f("idx", idx)("user_id", userId)("status", status)("text", text)("create_dttm", createDttm)("good", good);
}

void CoupleChatLog::afterRead(const Json&) {
    const DateParts time = CommonFunc::splitDateTime(createDttm);
    // Adds the seconds to the shared form: a second of 9 becomes ":09".
    createDttm = fmt::format("{}:{:02}", dateAndMinute(time), time.second);
}

void setCoupleChatLog(std::vector<CoupleChatLog>& list, const Json& rows) {
    appendJson(rows, list);
}

void CoupleHistory::describe(Fields& f) {
    f("user_id", userId)("text", text)("dttm", dttm);
}

void CoupleHistory::afterRead(const Json&) {
    // The seconds are lost here, so two lines from the same minute end up with equal dates.
    dttm = dateAndMinute(CommonFunc::splitDateTime(dttm));
}

void setCoupleHistory(std::vector<CoupleHistory>& list, const Json& rows) {
    appendJson(rows, list);
}

} // namespace grelo

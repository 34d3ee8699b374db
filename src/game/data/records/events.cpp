/*
 * Reads the timed events and the crops and objects they apply to. The three lists arrive
 * separately and are joined later by event id, so rows can be read in any order. Each setter adds
 * to its list and drops nothing already there.
 */
#include "game/data/records/events.h"

#include "game/data/reading.h"

namespace grelo {

void EventInfo::describe(Fields& f) {
    f("id", id)("kind", kind)("param_0", param0)("param_1", param1)("st_dttm", stDttm)("ed_dttm", edDttm);
}

void EventCropInfo::describe(Fields& f) {
    f("event_id", eventId)("crop_id", cropId)("param_0", param0)("param_1", param1);
}

void EventObjectInfo::describe(Fields& f) {
    f("event_id", eventId)("object_id", objectId)("param_0", param0)("param_1", param1);
}

void setEventInfo(std::vector<EventInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

void setEventCropInfo(std::vector<EventCropInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

void setEventObjectInfo(std::vector<EventObjectInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

} // namespace grelo

/*
 * Answers which timed events run now and which crops or objects belong to an event. Lookups by
 * kind go through findRunning, which checks the time; lookups by event id go through findEntry,
 * which does not. A caller therefore gets a running event first and passes its id on.
 */
#include "game/data/running_events.h"

#include "game/core/dates.h"

namespace grelo {
namespace {

// `item` is a pointer to member that picks cropId or objectId, so one search serves both entry
// types.
template <class Entry>
const Entry* findEntry(const std::vector<Entry>& entries, int eventId, int Entry::*item, int itemId) {
    for (const Entry& entry : entries) {
        if (entry.eventId == eventId && entry.*item == itemId) return &entry;
    }
    return nullptr;
}

// The type of the fallback sets the type of the result. A param0 of 0 in a found entry is returned
// as it is; only a null entry gives the fallback.
template <class Number>
Number param0Or(const auto* entry, Number fallback) {
    return entry ? entry->param0 : fallback;
}

} // namespace

bool isRunning(const EventInfo& event) {
    const DateTime now = CommonFunc::getServerRequestTime();
    return CommonFunc::setDateTime(event.stDttm) <= now && now < CommonFunc::setDateTime(event.edDttm);
}

const EventInfo* RunningEvents::findRunning(EventKind kind) const {
    // When two events of a kind overlap, the earlier one in the list wins.
    for (const EventInfo& event : m_eventInfo) {
        if (event.kind == kind && isRunning(event)) return &event;
    }
    return nullptr;
}

EventInfo RunningEvents::getEventInfo(EventKind kind) const {
    const EventInfo* event = findRunning(kind);
    // Returns a copy, which stays valid when m_eventInfo is refilled.
    return event ? *event : EventInfo{.id = -1, .kind = {}, .stDttm = "", .edDttm = ""};
}

int RunningEvents::getEventInfoParam0(EventKind kind, int fallback) const {
    return param0Or(findRunning(kind), fallback);
}

std::int64_t RunningEvents::getEventInfoParam0(EventKind kind, std::int64_t fallback) const {
    return param0Or(findRunning(kind), fallback);
}

bool RunningEvents::getEventCropInfoActive(int eventId, int cropId) const {
    return findEntry(m_eventCropInfo, eventId, &EventCropInfo::cropId, cropId) != nullptr;
}

int RunningEvents::getEventCropInfoParam0(int eventId, int cropId, int fallback) const {
    return param0Or(findEntry(m_eventCropInfo, eventId, &EventCropInfo::cropId, cropId), fallback);
}

bool RunningEvents::getEventObjectInfoActive(int eventId, int objectId) const {
    return findEntry(m_eventObjectInfo, eventId, &EventObjectInfo::objectId, objectId) != nullptr;
}

int RunningEvents::getEventObjectInfoParam0(int eventId, int objectId, int fallback) const {
    return param0Or(findEntry(m_eventObjectInfo, eventId, &EventObjectInfo::objectId, objectId), fallback);
}

} // namespace grelo

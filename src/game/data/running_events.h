#pragma once

#include <cstdint>
#include <vector>

#include "game/data/records/events.h"

namespace grelo {

bool isRunning(const EventInfo& event);

/// The server's timed events. One runs from its start until just before its end, by the time of the last reply.
class RunningEvents {
public:
    std::vector<EventInfo> m_eventInfo;
    std::vector<EventCropInfo> m_eventCropInfo;
    std::vector<EventObjectInfo> m_eventObjectInfo;

    /// The first running event of the kind; its id is -1 when none runs.
    EventInfo getEventInfo(EventKind kind) const;
    bool getEventActive(EventKind kind) const { return findRunning(kind) != nullptr; }
    int getEventInfoParam0(EventKind kind, int fallback) const;
    std::int64_t getEventInfoParam0(EventKind kind, std::int64_t fallback) const;

    // These do not look at the time: take `eventId` from a running event.
    bool getEventCropInfoActive(int eventId, int cropId) const;
    int getEventCropInfoParam0(int eventId, int cropId, int fallback) const;
    bool getEventObjectInfoActive(int eventId, int objectId) const;
    int getEventObjectInfoParam0(int eventId, int objectId, int fallback) const;

private:
    const EventInfo* findRunning(EventKind kind) const;
};

} // namespace grelo

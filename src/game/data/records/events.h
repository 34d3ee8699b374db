/*
 * Holds timed events and the rows that name the crops and objects each one touches. A row belongs
 * to the event whose `id` equals its `eventId`.
 */
#pragma once

#include <string>
#include <vector>

#include "game/data/kinds.h"
#include "game/data/reply.h"

namespace grelo {

/// A timed event that changes a number of the game.
struct EventInfo {
    int id = 0;
    EventKind kind = EventKind::None;
    int param0 = 0;
    int param1 = 0;
    std::string stDttm = epochDttm;
    std::string edDttm = epochDttm;

    void describe(Fields& f);
};

struct EventCropInfo {
    int eventId = 0;
    int cropId = 0;
    int param0 = 0;
    int param1 = 0;

    void describe(Fields& f);
};

// For a running harvest event, a `param0` above 0 is added to the object's bonus by
// `getObjectHarvestUp`.
struct EventObjectInfo {
    int eventId = 0;
    int objectId = 0;
    int param0 = 0;
    int param1 = 0;

    void describe(Fields& f);
};

void setEventInfo(std::vector<EventInfo>& list, const Json& rows);
void setEventCropInfo(std::vector<EventCropInfo>& list, const Json& rows);
void setEventObjectInfo(std::vector<EventObjectInfo>& list, const Json& rows);

} // namespace grelo

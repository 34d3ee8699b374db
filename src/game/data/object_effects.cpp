/*
 * Answers what a decoration or crop gains from the events now running. The harvest bonus is a sum,
 * the decoration's own value plus what each running harvest event adds, and the effect check for
 * harvest asks whether that sum is above zero. The other effects have no value of their own and
 * come from events alone. Everything is looked up in the shared game data on each call, so no
 * result is kept.
 */
#include "game/data/object_effects.h"

#include <algorithm>

#include "game/data/app_func.h"
#include "game/data/app_game_data.h"

namespace grelo::CommonFunc {

bool checkObjectEffect(int objectId, EventKind kind) {
    if (kind == EventKind::ObjectHarvest) return getObjectHarvestUp(objectId) > 0;
    if (kind != EventKind::ObjectFAH && kind != EventKind::ObjectFriendship) return false;
    const AppGameData& game = AppFunc::getGameData();
    return std::ranges::any_of(game.m_eventInfo, [&](const EventInfo& event) {
        // One event must pass all three tests: an ended event that lists the object does not
        // count.
        return event.kind == kind && isRunning(event) && game.getEventObjectInfoActive(event.id, objectId);
    });
}

int getObjectHarvestUp(int objectId) {
    const AppGameData& game = AppFunc::getGameData();
    // A negative value of the decoration's own counts as 0, so it cannot eat into what the events
    // add.
    int bonus = std::max(getObjectHarvestPercent(objectId), 0);
    for (const EventInfo& event : game.m_eventInfo) {
        if (event.kind != EventKind::ObjectHarvest || !isRunning(event)) continue;
        // Takes the event's first positive row for this object; further rows of the same event add
        // nothing.
        const auto entry = std::ranges::find_if(game.m_eventObjectInfo, [&](const EventObjectInfo& info) {
            return info.eventId == event.id && info.objectId == objectId && info.param0 > 0;
        });
        // Different events do add up: an own bonus of 50 with running events of 30 and 20 gives
        // 100, which is 10 percent.
        if (entry != game.m_eventObjectInfo.end()) bonus += entry->param0;
    }
    return bonus;
}

int getObjectHarvestPercent(int objectId) {
    return AppFunc::getGameData().getObjectData(objectId).harvestUp;
}

bool isRankHarvestCrop(int cropId) {
    const AppGameData& game = AppFunc::getGameData();
    if (!game.getEventActive(EventKind::RankHarvest)) return false;
    const int eventId = game.getEventInfo(EventKind::RankHarvest).id;
    // An id of -1 stands for no event, so no crop is matched against it.
    return eventId != -1 && game.getEventCropInfoActive(eventId, cropId);
}

} // namespace grelo::CommonFunc

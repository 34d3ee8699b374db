/*
 * Reads the two daily bonus windows, each from its own block into the same record type.
 */
#include "game/data/records/time_windows.h"

#include "game/data/reading.h"

namespace grelo {

void TimeWindowInfo::describe(Fields& f) {
    f("id", id)("notice_id", noticeId)("effect", effect)("st_tm", st_tm)("ed_tm", ed_tm);
}

// Starts from a fresh record, so a block without ids closes the window.
void setAppReturnTimeInfo(ReturnTimeInfo& info, const Json& block) {
    info = fromJson<ReturnTimeInfo>(block);
}

void setAppHarvestAmountUpTimeInfo(HarvestAmountUpTimeInfo& info, const Json& block) {
    info = fromJson<HarvestAmountUpTimeInfo>(block);
}

} // namespace grelo

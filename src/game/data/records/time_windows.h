#pragma once

#include <string>

#include "game/data/reply.h"

namespace grelo {

/// A time of day with a bonus. It is open only while both ids are 0 or more.
struct TimeWindowInfo {
    int id = -1;
    int noticeId = -1;
    int effect = 0; ///< Chooses the come-back picture, and is the harvest bonus in tenths of a percent.
    std::string st_tm;
    std::string ed_tm;

    void describe(Fields& f);
};

using ReturnTimeInfo = TimeWindowInfo;
using HarvestAmountUpTimeInfo = TimeWindowInfo;

void setAppReturnTimeInfo(ReturnTimeInfo& info, const Json& block);
void setAppHarvestAmountUpTimeInfo(HarvestAmountUpTimeInfo& info, const Json& block);

} // namespace grelo

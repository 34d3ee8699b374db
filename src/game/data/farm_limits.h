#pragma once

#include "game/core/tunables.h"
#include "game/data/kinds.h"

namespace grelo {

/// The highest field level of a kind of farm.
inline int fieldLevelMax(FarmType kind) {
    const AppDefine::Tunables& limits = AppDefine::tunables();
    if (kind == FarmType::Couple) return limits.FARM_COUPLE_FIELD_LEVEL_MAX;
    return kind == FarmType::Resort ? limits.FARM_RESORT_FIELD_LEVEL_MAX : limits.FARM_OWN_FIELD_LEVEL_MAX;
}

} // namespace grelo

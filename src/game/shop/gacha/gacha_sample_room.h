#pragma once

#include <vector>

#include "game/data/records/gacha.h"
#include "game/ui/kit/view.h"

namespace grelo {

/// The small room on an interior gacha's panel, furnished with the gacha's sample: frame and patterns on their own
/// places, the rest in rows along the ceiling, the floor and the walls.
class GachaSampleRoom final : public Component {
public:
    GachaSampleRoom(const View& view, Rect area, const std::vector<GachaInteriorSampleInfo>& rows);
};

} // namespace grelo

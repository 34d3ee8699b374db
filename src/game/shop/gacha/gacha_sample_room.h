#pragma once

#include <vector>

#include "game/couple/interior/room_places.h"
#include "game/data/records/gacha.h"
#include "game/ui/kit/view.h"

namespace grelo {

/// The small room on an interior gacha's panel, furnished with the gacha's sample: the frame, the two patterns and
/// eight places in each row, built empty and filled by slot.
///
///     room.setInteriorSampleView(gacha.interiorSampleId, gachaInteriorSampleList, InteriorCategory::None);
class GachaSampleRoom final : public Component {
public:
    /// The room, as high as `area` and as wide as the panel it stands on.
    GachaSampleRoom(const View& view, Rect area);

    /// Empties the room, then puts in the entries of that sample, of one category unless `kind` is None.
    void setInteriorSampleView(int interiorSampleId, const std::vector<GachaInteriorSampleInfo>& sampleList,
                               InteriorCategory kind);
    void clearInteriorSampleView() { places_.clear(); }
    void clearInteriorSampleViewCategory(InteriorCategory kind) { places_.clear(kind); }

    /// The place of a category's slot; empty where there is none.
    Handle<AnimControl> place(InteriorCategory kind, int slot) const { return places_.at(kind, slot); }

private:
    RoomPlaces places_;
};

} // namespace grelo

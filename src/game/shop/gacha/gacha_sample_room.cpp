#include "game/shop/gacha/gacha_sample_room.h"

#include "game/core/layers.h"
#include "game/couple/interior/room_edit.h"
#include "game/data/app_game_data.h"
#include "game/ui/item_animations.h"

namespace grelo {
namespace {

/// The items' size in the small room.
constexpr float kHolderScale = 0.45f;
/// How far a place's order in the room brings it nearer.
constexpr float kDepthStep = 0.01f;

} // namespace

GachaSampleRoom::GachaSampleRoom(const View& view, Rect area) {
    const View room = view.within(area).clipped();
    room.picture("room", "gacha_room").sized(area.size()).at(0.5f, 0.5f);
    Node& parent = room.node().addChild("topSample");
    parent.layer = LayerName::GUI;
    places_ = RoomPlaces::build(parent, area, kHolderScale, 0, kDepthStep);
}

void GachaSampleRoom::setInteriorSampleView(int interiorSampleId,
                                            const std::vector<GachaInteriorSampleInfo>& sampleList,
                                            InteriorCategory kind) {
    clearInteriorSampleView();
    for (const GachaInteriorSampleInfo& entry : sampleList) {
        if (entry.id != interiorSampleId) continue;
        const InteriorCategory category = AppFunc::getGameData().getInteriorData(entry.itemId).category;
        if (kind != InteriorCategory::None && category != kind) continue;
        // A row's entry outside its eight slots has no place, like an item of no category or an avatar.
        if (const Handle<AnimControl> holder = places_.at(category, InteriorRoom::isRow(category) ? entry.x : 0))
            CommonFunc::setInteriorObject(holder, entry.itemId, category);
    }
}

} // namespace grelo

#include "game/couple/interior/interior_preview.h"

#include <algorithm>

#include "game/couple/interior/room_edit.h"
#include "game/ui/item_animations.h"

namespace grelo {
namespace {

constexpr Vec2 designRoom{1136, 640};
/// As in the room view: items at three quarters of the room's scale.
constexpr float itemScale = 0.75f;

} // namespace

InteriorPreview::InteriorPreview(const View& view, Rect area, Action onTap) {
    const float scale = std::min(area.width / designRoom.x, area.height / designRoom.y);
    room_ = Rect::around(area.centre(), designRoom * scale);
    auto& background = view.frame("PreviewBG", "interia_init_bg", room_).onTap(std::move(onTap)).silent();
    interiorTopListBase = background;
    Node& parent = view.node().addChild("PreviewParent");
    parent.layer = view.node().layer;
    // In the host's units wherever the host stands now, a little nearer than the background in the room's order.
    places_ = RoomPlaces::build(parent, room_, itemScale * scale, -0.01f, 0.001f);
}

void InteriorPreview::clearInteriorView() {
    places_.clear();
}

void InteriorPreview::setInteriorView(const PlacedInteriors& itemList) {
    clearInteriorView();
    for (const UserPutInterior& placed : itemList) {
        if (!InteriorRoom::hasPlace(placed)) continue;
        const InteriorCategory kind = InteriorRoom::categoryOf(placed.interiorId);
        if (const Handle<AnimControl> at = places_.at(kind, placed.fieldId))
            CommonFunc::setInteriorObject(at, placed.interiorId, kind);
    }
}

void InteriorPreview::SetColliderEnable(bool enable) {
    if (interiorTopListBase) interiorTopListBase->setTouchable(enable);
}

} // namespace grelo

#include "game/couple/interior/interior_preview.h"

#include <algorithm>

#include "game/couple/interior/room_edit.h"
#include "game/ui/animation_loader.h"
#include "game/ui/item_animations.h"

namespace grelo {
namespace {

using enum InteriorCategory;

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
    const auto make = [&](Vec2 at, InteriorCategory kind, int slot, const std::string& name) {
        AnimControl& holder =
            CommonFunc::createInteriorObject({0, 0, 0}, {0, 0}, 0, itemScale * scale, parent, name, parent.layer);
        // In the host's units wherever the host stands now, a little nearer than the background in the room's order.
        holder.node().position = {at.x, at.y, -0.01f - 0.001f * InteriorRoom::calcDepth(kind, slot)};
        return Handle<AnimControl>(holder);
    };
    const Vec2 centre = room_.centre();
    const float h = room_.height;
    const float w = room_.width;
    interiorFrameObj = make(centre, Frame, 0, "frameObj");
    interiorWallPatternObj = make(centre + Vec2{0, 0.1125f * h}, WallPattern, 0, "wallPatternObj");
    interiorFloorPatternObj = make(centre - Vec2{0, 0.3875f * h}, FloorPattern, 0, "floorPatternObj");
    for (int j = 0; j < InteriorRoom::ROW_SLOTS; ++j) {
        const float x = centre.x + static_cast<float>(j - 4) * w / 8;
        const std::string n = std::to_string(j);
        interiorCeilingObjs[j] = make({x, centre.y + h / 2}, Ceiling, j, "ceilingObjs_" + n);
        interiorWallObjs[j] = make({x, centre.y + h / 2}, Wall, j, "wallObjs_" + n);
        interiorFloorObjs[j] = make({x, centre.y - h / 2}, Floor, j, "floorObjs_" + n);
    }
}

Handle<AnimControl>& InteriorPreview::place(InteriorCategory kind, int fieldId) {
    static Handle<AnimControl> none;
    const auto row = [&](std::array<Handle<AnimControl>, 8>& objs) -> Handle<AnimControl>& {
        if (fieldId < 0 || fieldId >= 8) return none = {};
        return objs[static_cast<std::size_t>(fieldId)];
    };
    switch (kind) {
    case Frame: return interiorFrameObj;
    case WallPattern: return interiorWallPatternObj;
    case FloorPattern: return interiorFloorPatternObj;
    case Ceiling: return row(interiorCeilingObjs);
    case Floor: return row(interiorFloorObjs);
    case Wall: return row(interiorWallObjs);
    default: return none = {};
    }
}

void InteriorPreview::clearInteriorView() {
    for (const InteriorCategory kind : {Frame, WallPattern, FloorPattern, Ceiling, Floor, Wall}) {
        for (int slot = 0; slot < InteriorRoom::slotCount(kind); ++slot)
            CommonFunc::DestroyAnimation(place(kind, slot));
    }
}

void InteriorPreview::setInteriorView(const PlacedInteriors& itemList) {
    clearInteriorView();
    for (const UserPutInterior& placed : itemList) {
        if (!InteriorRoom::hasPlace(placed)) continue;
        const InteriorCategory kind = InteriorRoom::categoryOf(placed.interiorId);
        if (Handle<AnimControl>& at = place(kind, placed.fieldId))
            CommonFunc::setInteriorObject(at, placed.interiorId, kind);
    }
}

void InteriorPreview::SetColliderEnable(bool enable) {
    if (interiorTopListBase) interiorTopListBase->setTouchable(enable);
}

} // namespace grelo

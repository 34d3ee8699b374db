#pragma once

#include "game/couple/interior/room_places.h"
#include "game/data/furnishing.h"
#include "game/ui/kit/view.h"

namespace grelo {

/// A room drawn small and only looked at, from a placement list that the host already has: a user card's, a board
/// owner's. It downloads nothing; an item whose picture is not in the cache stays empty.
///
///     preview = view.add<InteriorPreview>("interiorPreview", view.part({0.6f, 0.3f}, {0.4f, 0.4f}), onTap);
///     preview->setInteriorView(user.interior);
class InteriorPreview final : public Component {
public:
    /// The room keeps its proportions inside `area`; a tap on it runs `onTap`.
    InteriorPreview(const View& view, Rect area, Action onTap);

    /// Clears the room and draws the list's placements; none leaves it empty.
    void setInteriorView(const PlacedInteriors& itemList);
    void clearInteriorView();
    void SetColliderEnable(bool enable);
    void SetActive(bool active) { node().setActive(active); }
    /// The room as it stands, in the host's units.
    Rect roomRect() const { return room_; }

private:
    Rect room_;
    Handle<GUI3DTextureBase> interiorTopListBase;
    RoomPlaces places_;
};

} // namespace grelo

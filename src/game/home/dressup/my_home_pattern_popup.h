#pragma once

#include <vector>

#include "game/data/records/outfit.h"
#include "game/ui/kit/popup.h"
#include "game/ui/kit/scroller.h"

namespace grelo {

/// The patterns of one avatar item, side by side in a strip, with the worn one marked. A tap on a pattern hands it to
/// the dress-up screen, and the pop-up stays open so that the player can try the others. A long press on the name
/// copies it.
class myHomePatternPopup final : public Popup {
public:
    using PatternHandler = Callback<int>;

    myHomePatternPopup();

    /// Call after `setActive(true)`.
    void setInfo(int avatarId, const UserWearAvatar& outfit, PatternHandler onPattern);
    /// Marks the pattern that `outfit` wears of the item, if it wears it.
    void changeSelectAvatarItem(const UserWearAvatar& outfit);

private:
    struct Cell {
        Handle<GUI3DTextureBase> equip;
        Handle<GUI3DTextureBase> cursor;
    };

    void InitView(const View& view) override;
    /// Tells of the patterns that lie beyond either end of the strip.
    void updateMarks();
    void OnPattern(int pattern);
    void OnNameHeld(int frames);

    int avatarId_ = 0;
    PatternHandler onPattern_;
    Handle<Scroller> strip_;
    Handle<GUI3DTextureBase> scrollLeftMark_;
    Handle<GUI3DTextureBase> scrollRightMark_;
    Handle<GUI3DTextBase> detailItemName;
    std::vector<Cell> cells_;
    std::string clipText;
    bool isLongHold = false;
};

} // namespace grelo

#pragma once

#include "game/ui/kit/view.h"

namespace grelo {

/// The lower right corner: the menu button, the gold chips and the blinking buttons of the two time windows.
class MenuBar final : public Component {
public:
    struct Actions {
        Action open;
        Action returnTime;
        Action harvestAmountUpTime;
    };

    /// The time buttons start hidden.
    MenuBar(const View& screen, const Actions& actions);

    /// Picks the come-back button's picture by the effect of the present window.
    void UpdateReturnTimeBtnSprite();

    Handle<GUI3DTextureBase> menuBtn;
    Handle<GUI3DTextureBase> returnTimeBtn;
    Handle<GUI3DTextureBase> harvestAmountUpTimeBtn;

private:
    void onStep() override { refresh(); }
    void refresh();

    Handle<GUI3DTextBase> goldChipText_;
};

} // namespace grelo

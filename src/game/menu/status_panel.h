#pragma once

#include "game/ui/kit/view.h"

namespace grelo {

class AnimObjManager;

/// The plate at the lower left that shows the player's levels, AP, money and gold as they are in each frame.
class StatusPanel final : public Component {
public:
    StatusPanel(const View& screen, Action onAp, Action onMoneyShop);

    /// The two "+" buttons and the fields that act as them.
    void showButtons(bool shown) const { buttons_.show(shown); }
    void playCoinEffect();

private:
    /// The area spans `left` to `right` of the plate, and its "+" begins at `plusLeft`.
    void addButton(const char* areaName, const char* buttonName, float left, float right, float plusLeft,
                   const Action& action);
    void onStep() override { refresh(); }
    void refresh();

    View buttons_;
    Handle<GUI3DTextureBase> apGauge_;
    Handle<GUI3DTextBase> lvText_;
    Handle<GUI3DTextBase> marriageLvText_;
    Handle<GUI3DTextBase> farmLvText_;
    Handle<GUI3DTextBase> apText_;
    Handle<GUI3DTextBase> moneyNoChargeText_;
    Handle<GUI3DTextBase> moneyChargeText_;
    Handle<AnimObjManager> coinEffect_;
};

} // namespace grelo

#pragma once

#include "game/farm/bars/farm_bar.h"

namespace grelo {

class Jump;

/// The bottom bar: the news ticker on the player's own farm, and the way to yell on a farm that is in a contest.
class FarmDownGUI final : public FarmBar {
public:
    explicit FarmDownGUI(MainFarmBase& farm);

    /// Fills the bar again, such as after a yell.
    void setInfo();

    /// Where the last yell was given.
    Vec3 yellEffectPos{0, 0, 0};

private:
    void InitView(const View& view) override;
    void refresh() override { setInfo(); }
    void onStep() override;

    void buildCheer();
    /// Both return the button, which the score hangs under.
    Widget& buildYellButton();
    Widget& buildPurchaseButton();
    /// The button's centre, from its height; kept for the yell's effect.
    Vec2 yellPlace(const Widget& button);

    void OnYell();
    void OnBuyTicket();

    /// What each fill builds anew. The score outlasts fills, so that its heart can finish a hop.
    View GUI;
    Handle<GUI3DTextureBase> yellCountBG;
    Handle<GUI3DTextBase> yellCountNum;
    Handle<Jump> heart_;
    Vec2 yellAt_{0, 0};
};

} // namespace grelo

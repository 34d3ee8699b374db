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
    void InitView(const View& view) override { GUI = view.group("GUI"); }
    void refresh() override { setInfo(); }
    void onStep() override;

    void buildCheer();
    GUI3DTextureBase& buildYellButton();
    GUI3DTextureBase& buildPurchaseButton();
    void buildScore(const Widget& above);

    void OnYell();
    void OnBuyTicket();

    View GUI;
    Handle<Jump> heart_;
};

} // namespace grelo

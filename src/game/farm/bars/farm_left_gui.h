#pragma once

#include "game/farm/bars/farm_bar.h"

namespace grelo {

/// The switch for the land levels at the left of the farm and, on the couple farm, the ways to the spouses' own farms.
/// It also shows a beginner the cell at which to start.
class FarmLeftGUI final : public FarmBar {
public:
    explicit FarmLeftGUI(MainFarmBase& farm);

private:
    void InitView(const View& view) override;
    void buildShortcuts(const View& view);
    void buildTutorialArrow(const View& view);
    void showTroutState();
    void OnTrout();
    void OnPartner();

    Handle<GUI3DTextureBase> troutBtn;
};

} // namespace grelo

#pragma once

#include "game/farm/house/coop_bonus_info.h"
#include "game/farm/house/structure_cell.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class FarmScreen;

/// The signboard on the player's own farm, which tells their standing in the co-op bonus.
class FixedObject_CoopBonusSignboard final : public StructureCell {
public:
    explicit FixedObject_CoopBonusSignboard(MainFarmBase& farm) : StructureCell(farm) {}

    void OnTapped() override;
};

/// The score, and the ranks with their rewards.
class CoopPopUp final : public Popup {
public:
    explicit CoopPopUp(FarmScreen& farm);

    void show(CoopBonusConfirmResultInfo info);

private:
    void InitView(const View& view) override;
    void addStanding(const View& view) const;
    void setGetItemList(const View& view) const;
    void addRow(const View& row, int index) const;
    void announceGains() const;
    void OnNo();

    FarmScreen& parentBase;
    CoopBonusConfirmResultInfo coopInfo;
};

} // namespace grelo

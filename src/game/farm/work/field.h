#pragma once

#include <string>

#include "game/farm/work/work_cell.h"

namespace grelo {

/// The cell of a ploughed field without a crop.
class Field final : public WorkCell {
public:
    enum ActionNo { PLANT, TREAD };

    explicit Field(MainFarmBase& farm) : WorkCell(farm) {}

    void OnTapped() override;
    void OnSwiped() override;

    /// Opens the seed list.
    void OnPlantBtn();
    /// Yes in a seed's detail window.
    void OnPlantYes();
    /// Starts turning fields back into flat land.
    void OnTreadBtn();
    /// The seed list's end button.
    void OnBackBtn();

private:
    void beginAction(ActionNo action, std::string explanation);
};

} // namespace grelo

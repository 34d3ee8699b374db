#pragma once

#include "game/farm/work/work_cell.h"

namespace grelo {

/// The cell of flat, empty land, which can be ploughed or decorated.
class Soil final : public WorkCell {
public:
    enum ActionNo { PLOW, OBJE };

    explicit Soil(MainFarmBase& farm) : WorkCell(farm) {}

    void OnTapped() override;
    void OnSwiped() override;

    /// The panel's decoration button: opens the decoration list.
    void OnObjectBtn();
    /// Yes in a decoration's detail window.
    void OnObjectYes();
    /// The decoration list's plough button.
    void OnPlowBtn();
    /// The decoration list's end button.
    void OnBackBtn();

private:
    void initPlow();
    void addActionObjectSetup();
    void addActionObjectMoveEnd();
    void afterDecorating();
};

} // namespace grelo

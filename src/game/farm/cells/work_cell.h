#pragma once

#include "game/farm/cells/farm_collider.h"

namespace grelo {

class MainFarmBase;
struct CellRule;

/// One cell's turn in a bulk run.
struct BulkStep {
    /// How many cells have been offered before it.
    int index = 0;
    bool animation = true;
    bool playSE = true;
};

/// A cell that batches mark: soil, an empty field or a crop. What a mark tests, costs and shows is in cell_rules.cpp.
class WorkCell : public FarmCollider {
public:
    /// Offers the cell to the running action's bulk form, which marks or skips it. True stops the run.
    /// The caller sorts the pictures afterwards.
    bool bulkAction(const BulkStep& step);

    /// Closes the action panel.
    void MenuDown() const;

    MainFarmBase& parentFarm;

protected:
    explicit WorkCell(MainFarmBase& farm) : parentFarm(farm) {}

    /// Tests the cell against the running action and marks it, or says why not.
    void addAction();
    /// Clears the screen and opens a batch on this cell.
    void openBatch() const;
    /// Gives the screen back to the player's finger, for marking cells.
    void startMarking() const;
    /// Back to the farm, from a pick list.
    void leave() const;

private:
    void mark(const CellRule& rule, const BulkStep& step);
    Task finishAction(const CellRule& rule);
};

} // namespace grelo

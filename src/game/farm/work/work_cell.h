#pragma once

#include <string>

#include "game/farm/cells/farm_collider.h"

namespace grelo {

class MainFarmBase;
struct CellRule;
struct Requirement;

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

    MainFarmBase& parentFarm;

protected:
    explicit WorkCell(MainFarmBase& farm) : parentFarm(farm) {}

    void takeGesture() const;
    /// Tests the cell against the running action, if that is one for its kind, and marks it or says why not.
    void addAction();

    /// Clears the screen and takes the batch's snapshot.
    void openBatch() const;
    /// Makes way for a pick list.
    void pauseMarking() const;
    /// Gives the farm back to the player's finger, and raises the information bar for the action just begun.
    void startMarking(std::string explanation) const;
    void explain(std::string text) const;
    /// From a pick list back to the farm.
    void close() const;

private:
    /// Null unless the running action may be done on this cell.
    const CellRule* runningRule() const;
    void tell(const Requirement& unmet) const;
    void mark(const CellRule& rule, const char* doneKey, const BulkStep& step);
    Task finishAction(const CellRule& rule);
};

} // namespace grelo

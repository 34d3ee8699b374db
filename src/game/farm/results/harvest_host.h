#pragma once

#include <vector>

#include "game/data/records/farm.h"

namespace grelo {

class AddWarehouseWnd;

/// What the harvest list asks of the farm under it.
class HarvestHost {
public:
    /// One row for each crop and rank; a sale fills in what each row fetched.
    virtual std::vector<CropHarvstInfo>& harvestRows() = 0;
    /// Money flies into the menu's purse.
    virtual void showMoneyEffect() = 0;
    virtual AddWarehouseWnd& warehouseWindow() = 0;
    /// Fetches and builds the farm anew.
    virtual void reload() = 0;

protected:
    ~HarvestHost() = default;
};

} // namespace grelo

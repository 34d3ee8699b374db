#pragma once

#include <span>
#include <vector>

#include "game/farm/cells/farm_layout.h"

namespace grelo {

class ShownFarm;

/// One thing that takes part in the drawing order.
struct farmSort {
    int fieldId = 0;
    Footprint footprint;
    /// A decoration, fixed object or house, as opposed to a field with its crop.
    bool standing = false;
};

/// Everything on the farm, from the back to the front.
std::vector<farmSort> drawingOrder(const FarmLayout& layout, const ShownFarm& farm,
                                   std::span<const FarmOwnerUser> owners);

/// Orders by base cell, from the top of the screen down, then puts each large thing behind all that stands before it.
std::vector<farmSort> backToFront(std::vector<farmSort> things);

} // namespace grelo

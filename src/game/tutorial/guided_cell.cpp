#include "game/tutorial/guided_cell.h"

#include "engine/base/fault.h"
#include "game/farm/cells/farm_cells.h"

namespace grelo {

std::optional<int> guidedCell(FarmCells& farm) {
    // The smallest farms have only the second.
    for (const int id : {42, 7}) {
        if (hasIndex(farm.all(), id) && at(farm.all(), id).collider) return id;
    }
    return std::nullopt;
}

} // namespace grelo

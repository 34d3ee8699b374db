#pragma once

#include <optional>

#include "game/ui/item_grid/grid_cells.h"
#include "game/ui/kit/view.h"

namespace grelo {

/// How an item cell is drawn besides its picture.
struct CellFace {
    /// In the picture book, whether the user holds the item: a shade over what is not held takes the count's place.
    std::optional<bool> held;
    /// Decorations show their harvest bonus.
    bool harvestUp = false;
    bool cursor = false;
};

/// The cell's picture, its count or shade, the worn and lock marks, the harvest bonus and the cursor.
void drawCell(const View& card, const GridCell& info, const CellFace& face);

} // namespace grelo

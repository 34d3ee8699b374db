#pragma once

#include <vector>

#include "game/data/screen_kinds.h"

namespace grelo {

/// One tab of the column of categories beside an item grid.
struct CategoryRow {
    const char* picture;
    int category;
};

/// The categories of a kind, top to bottom; empty for a kind that has none. The first lists all, except for
/// the interior items, whose category 0 is itself every kind.
const std::vector<CategoryRow>& categoryRows(WarehouseKind tab);

} // namespace grelo

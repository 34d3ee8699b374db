#pragma once

#include <string_view>

#include "game/data/item_idx_list.h"

namespace grelo {

class GridCells;
class GUI3DTextureBase;

/// Enters the orders of the item grids for every kind, over `cells`, which must outlive the engine's use of them.
/// A sort that a kind does not offer (an old setting, say) leaves that list in its stored order.
void registerGridSorts(IdxList::ItemIdxList& engine, const GridCells& cells);

/// The next order of the sort button. A sort outside the cycle stays.
IdxList::Sort nextGridSort(IdxList::Sort sort, ItemKind kind, bool pictureBook);

/// The sort button's picture for a sort; empty for one without a picture.
std::string_view gridSortPicture(IdxList::Sort sort);
/// Shows the sort on the sort button; one without a picture (an old setting, say) leaves the picture it has.
void showGridSort(GUI3DTextureBase& button, IdxList::Sort sort);

} // namespace grelo

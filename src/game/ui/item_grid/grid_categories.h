#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/callback.h"
#include "engine/base/handle.h"
#include "game/data/screen_kinds.h"

namespace grelo {

class Scroller;
class TabStrip;

/// One tab of the column of categories beside an item grid.
struct CategoryRow {
    const char* picture;
    int category;
};

/// The categories of a kind, top to bottom; empty for a kind that has none. The first lists all, except for
/// the interior items, whose category 0 is itself every kind.
const std::vector<CategoryRow>& categoryRows(WarehouseKind tab);

/// Fills the column with the kind's category tabs, `selected` (a category) chosen, and hides it for a kind without
/// categories. `onTap` gets the index of every tapped row, the chosen one's too, unsounded and unselected.
Handle<TabStrip> fillCategoryColumn(Scroller& column, WarehouseKind tab, int selected, Callback<int> onTap);

/// A screen's own words for the categories in its empty list's explanation, by category. `allObjects` takes the kind's
/// name.
struct CategoryWords {
    const char* allObjects;
    std::map<int, const char*> objects;
    std::map<int, const char*> avatars;
    std::map<int, const char*> interiors;
};

/// The friend grid's words, which its warehouse and its present chooser share.
const CategoryWords& friendGridWords();

/// The word for a category of that kind; empty where it has none.
std::string categoryWord(const CategoryWords& words, WarehouseKind tab, int category);

/// The kind a grid of held items shows for a stored one: a kind of items as it is, anything else (the gift box, the
/// saved valuables) as the crops.
WarehouseKind gridKind(WarehouseKind stored);

/// The bit of a kind in the "id" of "user.get_item"; ALL asks for every kind.
int itemRequestBits(WarehouseKind kind);

} // namespace grelo

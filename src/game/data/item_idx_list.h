#pragma once

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "game/core/settings_records.h"
#include "game/data/kinds.h"

namespace grelo::IdxList {

enum class CropOptFilter { None, Seed, Produce, ALL, Max };
enum class ObjectOptFilter { None, Max };
enum class AvaOptFilter { None, Man, Woman, Common, ManCommon, WomanCommon, ManWoman, All, Max };
enum class SupItemOptFilter { None, Max };
enum class InteriorOptFilter { None, Max };

/// Names one index list. The typed constructors tell the item kind from the category.
struct ListKey {
    ItemKind kind;
    int category;
    int optFilter;

    ListKey(ItemKind itemKind, int categoryNumber, int filterNumber)
        : kind(itemKind), category(categoryNumber), optFilter(filterNumber) {}
    ListKey(CropCategoryEnum c, CropOptFilter f) : ListKey(ItemKind::Crop, int(c), int(f)) {}
    ListKey(ObjectCategoryEnum c, ObjectOptFilter f) : ListKey(ItemKind::Object, int(c), int(f)) {}
    ListKey(AvatarCategoryEnum c, AvaOptFilter f) : ListKey(ItemKind::Avatar, int(c), int(f)) {}
    ListKey(ItemCategoryEnum c, SupItemOptFilter f) : ListKey(ItemKind::Item, int(c), int(f)) {}
    ListKey(InteriorCategory c, InteriorOptFilter f) : ListKey(ItemKind::Interior, int(c), int(f)) {}

    auto operator<=>(const ListKey&) const = default;
};

/// Filters and sorts the cells of an item screen. The screen keeps its cells in a list of its own and
/// enters each cell's index under every category and filter that should show it; a list is sorted
/// when it is first selected under a sort.
///
/// The returned lists are the engine's own: they stay valid, and are re-sorted and emptied in place.
/// Naming a list that does not exist, or a sort without a comparer, is a Fault.
class ItemIdxList {
public:
    using Indexes = std::vector<int>;
    /// Compares two cells by index: negative, zero or positive. Equal cells keep their order.
    using Comparer = std::function<int(int, int)>;

    ItemIdxList();

    /// Replaces the comparer of a kind and sort, whichever screen entered it.
    void entrySortFunc(ItemKind kind, Sort sort, Comparer sortFunc);

    /// Appends without sorting in: `changeSort` with `forceFlg` sorts a list that was already shown.
    void setIdxData(int idx, ListKey key);
    void setIdxData(int idx, auto category, auto optFilter) { setIdxData(idx, {category, optFilter}); }

    const Indexes& setActiveList(ListKey key, Sort sort);
    const Indexes& setActiveList(auto category, auto optFilter, Sort sort) {
        return setActiveList({category, optFilter}, sort);
    }

    void changeSort(Sort sort, bool forceFlg = false);
    const Indexes& changeCategory(ItemKind kind, int category);
    const Indexes& changeOptFilter(ItemKind kind, int optFilter);

    /// Empties every list and forgets the selection.
    void clearIdxListAll(bool isClearSortFunc = false);
    void clearIdxListKind(ItemKind kind);

    /// The number of cells in the kind's unfiltered list.
    int getListCountFromKind(ItemKind kind) const;

    /// The list last selected; empty while there is none.
    const Indexes& activeViewIndexs() const;
    Sort nowSort() const { return nowSort_; }

private:
    struct IndexData {
        Indexes idxs;
        bool isSorted = false;
    };

    IndexData& listAt(ListKey key);
    ListKey activeKeyOf(ItemKind kind) const;
    void resetSortFlg();
    void sortList(IndexData& data, ItemKind kind, Sort sort);

    std::map<ListKey, IndexData> lists_;
    std::map<std::pair<ItemKind, Sort>, Comparer> comparers_;
    std::optional<ListKey> active_;
    Sort nowSort_ = Sort::None;
};

} // namespace grelo::IdxList

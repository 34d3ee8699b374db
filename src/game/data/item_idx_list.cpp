/*
 * Holds one list of cell indexes for each item kind, category and filter, and sorts a list only
 * when it is selected. A screen enters its comparers and indexes first, then selects a list, and
 * only then can it change category or filter. The selection, the current sort and the sorted flag
 * of each list together decide whether a selection has to sort again.
 */
#include "game/data/item_idx_list.h"

#include <algorithm>
#include <array>

#include "engine/base/fault.h"

namespace grelo::IdxList {
namespace {

/// The lists of one item kind: the first category is the one that holds all items.
struct KindTable {
    ItemKind kind;
    int firstCategory;
    // Inclusive, unlike filterCount.
    int lastCategory;
    // Taken from the Max enumerator, so the filters run from 0 to one less than this.
    int filterCount;
};

constexpr std::array kindTables{
    KindTable{ItemKind::Crop, int(CropCategoryEnum::None), int(CropCategoryEnum::Special), int(CropOptFilter::Max)},
    KindTable{ItemKind::Object, int(ObjectCategoryEnum::None), int(ObjectCategoryEnum::Size3_3),
              int(ObjectOptFilter::Max)},
    KindTable{ItemKind::Avatar, int(AvatarCategoryEnum::None), int(AvatarCategoryEnum::Back), int(AvaOptFilter::Max)},
    KindTable{ItemKind::Item, int(ItemCategoryEnum::None), int(ItemCategoryEnum::None), int(SupItemOptFilter::Max)},
    KindTable{ItemKind::Interior, int(InteriorCategory::None), int(InteriorCategory::WallPattern),
              int(InteriorOptFilter::Max)},
};

const KindTable* tableOf(ItemKind kind) {
    const auto* found = std::ranges::find(kindTables, kind, &KindTable::kind);
    return found == kindTables.end() ? nullptr : found;
}

} // namespace

// Creates every list up front. Crop, for example, has categories -1 to 4 and filters 0 to 3, which
// makes 24 lists. No list is added or removed afterwards, so references to them hold for the life
// of the object.
ItemIdxList::ItemIdxList() {
    for (const KindTable& table : kindTables) {
        for (int category = table.firstCategory; category <= table.lastCategory; ++category) {
            for (int filter = 0; filter < table.filterCount; ++filter) {
                lists_.try_emplace({table.kind, category, filter});
            }
        }
    }
    // The avatar's place in a room is not an item that can be held.
    lists_.erase({InteriorCategory::Avatar, InteriorOptFilter::None});
}

// Does not sort anything again: a list already sorted with the old comparer stays so until the
// sorted flags are reset, for instance by a forced changeSort.
void ItemIdxList::entrySortFunc(ItemKind kind, Sort sort, Comparer sortFunc) {
    if (tableOf(kind) == nullptr) {
        throw Fault("ItemIdxListError: this item kind has no index lists");
    }
    comparers_[{kind, sort}] = std::move(sortFunc);
}

void ItemIdxList::setIdxData(int idx, ListKey key) {
    listAt(key).idxs.push_back(idx);
}

const ItemIdxList::Indexes& ItemIdxList::setActiveList(ListKey key, Sort sort) {
    // Looked up first, so that an unknown key throws before the selection changes.
    IndexData& data = listAt(key);
    // The sorted flags hold for one sort only, so another sort voids them, as does a change of
    // kind. Otherwise a list that was shown before comes back without sorting.
    if (!active_ || active_->kind != key.kind || sort != nowSort_) {
        resetSortFlg();
    }
    active_ = key;
    sortList(data, key.kind, sort);
    return data.idxs;
}

void ItemIdxList::changeSort(Sort sort, bool forceFlg) {
    // Returns before the check for a selection, so asking for the current sort without force does
    // no harm when nothing is selected.
    if (!forceFlg && sort == nowSort_) {
        return;
    }
    if (!active_) {
        throw Fault("ItemIdxListError: no list is selected");
    }
    // Every list loses its flag but only the selected one is sorted now; the others follow when
    // they are selected.
    resetSortFlg();
    sortList(listAt(*active_), active_->kind, sort);
}

// Keeps the filter and the sort of the present selection, so a list of this kind must already be
// selected.
const ItemIdxList::Indexes& ItemIdxList::changeCategory(ItemKind kind, int category) {
    return setActiveList({kind, category, activeKeyOf(kind).optFilter}, nowSort_);
}

const ItemIdxList::Indexes& ItemIdxList::changeOptFilter(ItemKind kind, int optFilter) {
    return setActiveList({kind, activeKeyOf(kind).category, optFilter}, nowSort_);
}

void ItemIdxList::clearIdxListAll(bool isClearSortFunc) {
    active_.reset();
    for (const KindTable& table : kindTables) {
        clearIdxListKind(table.kind);
    }
    // Comparers stay by default, so the lists can be filled again without entering them anew.
    if (isClearSortFunc) {
        comparers_.clear();
    }
}

void ItemIdxList::clearIdxListKind(ItemKind kind) {
    for (auto& [key, data] : lists_) {
        if (key.kind == kind) {
            // Empties the list but keeps its entry, so that references stay valid and the key can
            // still be found. It also clears the sorted flag.
            data = {};
        }
    }
}

int ItemIdxList::getListCountFromKind(ItemKind kind) const {
    const KindTable* table = tableOf(kind);
    // Counts what was entered under the first category and filter 0, so a cell entered only under
    // other keys is not counted.
    return table == nullptr ? 0 : int(lists_.at({kind, table->firstCategory, 0}).idxs.size());
}

const ItemIdxList::Indexes& ItemIdxList::activeViewIndexs() const {
    // Gives the reference something lasting to point to while nothing is selected.
    static const Indexes none;
    return active_ ? lists_.at(*active_).idxs : none;
}

ItemIdxList::IndexData& ItemIdxList::listAt(ListKey key) {
    const auto found = lists_.find(key);
    if (found == lists_.end()) {
        throw Fault("ItemIdxListError: no list of this kind, category and filter");
    }
    return found->second;
}

ListKey ItemIdxList::activeKeyOf(ItemKind kind) const {
    if (!active_ || active_->kind != kind) {
        throw Fault("ItemIdxListError: not active item kind. you need recreate target ItemKind index list.");
    }
    return *active_;
}

void ItemIdxList::resetSortFlg() {
    for (auto& [key, data] : lists_) {
        data.isSorted = false;
    }
}

void ItemIdxList::sortList(IndexData& data, ItemKind kind, Sort sort) {
    nowSort_ = sort;
    if (data.isSorted) {
        return;
    }
    // A missing entry is created here as an empty function, which the next test catches.
    const Comparer& compare = comparers_[{kind, sort}];
    if (!compare) {
        throw Fault("ItemIdxListError: no comparer is entered for this sort");
    }
    // Sorting a copy leaves the list whole when a comparer throws.
    Indexes sorted = data.idxs;
    // The comparer's three-way result becomes the less-than test that the sort needs; a result of
    // 0 leaves two cells in the order they were in.
    std::ranges::stable_sort(sorted, [&](int a, int b) { return compare(a, b) < 0; });
    data = {std::move(sorted), true};
}

} // namespace grelo::IdxList

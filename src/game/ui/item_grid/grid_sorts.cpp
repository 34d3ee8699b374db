/*
 * Gives the engine comparers that order cell indices, and steps the sort button through its cycle.
 * registerGridSorts enters a neutral comparer for each grid kind and sort, then puts an Orders
 * method over those named in the table. The comparers read the cells at the moment of comparing,
 * so collecting new cells needs no new registration. The cycle and the table have to agree: a sort
 * that the button reaches without an entry would leave the list unordered.
 */
#include "game/ui/item_grid/grid_sorts.h"

#include <array>
#include <tuple>

#include "game/ui/item_grid/grid_cells.h"
#include "game/ui/widgets/texture_widget.h"

namespace grelo {
namespace {

using IdxList::Sort;

/// Negative when `a` comes first.
template <class Key>
int firstLarger(const Key& a, const Key& b) {
    // Equal keys give 0, which lets the callers below go on to a second key. firstLarger(5, 3) is
    // -1, so 5 comes first.
    return a > b ? -1 : (a < b ? 1 : 0);
}

// Tuples compare from left to right, so the id matters just for equal times: (100, 7) comes before
// (100, 3) but after (200, 1).
int newestThenLargerId(const GridCell& a, const GridCell& b) {
    return firstLarger(std::tuple(a.timeStamp, a.itemId), std::tuple(b.timeStamp, b.itemId));
}

// Holds a pointer and no cells, so each comparer can carry its own copy cheaply.
struct Orders {
    const GridCells* cells;

    const GridCell& of(int index) const { return cells->at(index); }

    int updateTimeDesc(int a, int b) const { return newestThenLargerId(of(a), of(b)); }
    // Negating the id reverses its order alone: for ids 4 and 9 of the same time, -4 is the larger
    // and 4 comes first.
    int itemUpdateTimeDesc(int a, int b) const {
        // The only order with the smaller id first.
        return firstLarger(std::tuple(of(a).timeStamp, -of(a).itemId), std::tuple(of(b).timeStamp, -of(b).itemId));
    }
    // The ranks of one crop share time and id, so the rank is needed as a last key to tell them
    // apart.
    int cropUpdateTimeDesc(int a, int b) const {
        const GridCell &x = of(a), &y = of(b);
        return firstLarger(std::tuple(x.timeStamp, x.itemId, static_cast<int>(x.rank)),
                           std::tuple(y.timeStamp, y.itemId, static_cast<int>(y.rank)));
    }
    int rareDesc(int a, int b) const {
        const int byRarity = firstLarger(of(a).rare, of(b).rare);
        return byRarity != 0 ? byRarity : updateTimeDesc(a, b);
    }
    // Just the rarity is reversed. Ties still put the newest first, so this is not the descending
    // list read backwards.
    int rareAsc(int a, int b) const {
        const int byRarity = -firstLarger(of(a).rare, of(b).rare);
        return byRarity != 0 ? byRarity : updateTimeDesc(a, b);
    }
    int harvestUpDesc(int a, int b) const {
        const int byBonus = firstLarger(of(a).harvestUp, of(b).harvestUp);
        return byBonus != 0 ? byBonus : updateTimeDesc(a, b);
    }
    // true is larger than false, so locked cells come first.
    int lockItem(int a, int b) const {
        const int byLock = firstLarger(of(a).isLock, of(b).isLock);
        return byLock != 0 ? byLock : updateTimeDesc(a, b);
    }
    int itemNum(int a, int b) const {
        const int byCount = firstLarger(of(a).num, of(b).num);
        return byCount != 0 ? byCount : updateTimeDesc(a, b);
    }
};

using Order = int (Orders::*)(int, int) const;

struct Entry {
    ItemKind kind;
    Sort sort;
    Order order;
};

// Sort::None repeats each kind's newest-first order. Locks are sorted for avatars and the harvest
// bonus for objects; a pair missing here keeps the neutral comparer.
constexpr std::array entries{
    Entry{ItemKind::Crop, Sort::None, &Orders::cropUpdateTimeDesc},
    Entry{ItemKind::Crop, Sort::RareAsc, &Orders::rareAsc},
    Entry{ItemKind::Crop, Sort::RareDesc, &Orders::rareDesc},
    Entry{ItemKind::Crop, Sort::UpdateTimeDesc, &Orders::cropUpdateTimeDesc},
    Entry{ItemKind::Crop, Sort::ItemNum, &Orders::itemNum},
    Entry{ItemKind::Avatar, Sort::None, &Orders::updateTimeDesc},
    Entry{ItemKind::Avatar, Sort::RareAsc, &Orders::rareAsc},
    Entry{ItemKind::Avatar, Sort::RareDesc, &Orders::rareDesc},
    Entry{ItemKind::Avatar, Sort::UpdateTimeDesc, &Orders::updateTimeDesc},
    Entry{ItemKind::Avatar, Sort::LockItem, &Orders::lockItem},
    Entry{ItemKind::Avatar, Sort::ItemNum, &Orders::itemNum},
    Entry{ItemKind::Object, Sort::None, &Orders::updateTimeDesc},
    Entry{ItemKind::Object, Sort::RareAsc, &Orders::rareAsc},
    Entry{ItemKind::Object, Sort::RareDesc, &Orders::rareDesc},
    Entry{ItemKind::Object, Sort::UpdateTimeDesc, &Orders::updateTimeDesc},
    Entry{ItemKind::Object, Sort::HarvestUpDesc, &Orders::harvestUpDesc},
    Entry{ItemKind::Object, Sort::ItemNum, &Orders::itemNum},
    Entry{ItemKind::Interior, Sort::None, &Orders::updateTimeDesc},
    Entry{ItemKind::Interior, Sort::RareAsc, &Orders::rareAsc},
    Entry{ItemKind::Interior, Sort::RareDesc, &Orders::rareDesc},
    Entry{ItemKind::Interior, Sort::ItemNum, &Orders::itemNum},
    Entry{ItemKind::Interior, Sort::UpdateTimeDesc, &Orders::updateTimeDesc},
    Entry{ItemKind::Item, Sort::None, &Orders::itemUpdateTimeDesc},
    Entry{ItemKind::Item, Sort::UpdateTimeDesc, &Orders::itemUpdateTimeDesc},
};

constexpr std::array gridKinds{ItemKind::Crop, ItemKind::Object, ItemKind::Avatar, ItemKind::Item, ItemKind::Interior};

struct SortPicture {
    Sort sort;
    std::string_view picture;
};

constexpr std::array sortPictures{
    SortPicture{Sort::UpdateTimeDesc, "button_sort_latest"},
    SortPicture{Sort::RareDesc, "button_sort_des"},
    SortPicture{Sort::RareAsc, "button_sort_asc"},
    SortPicture{Sort::HarvestUpDesc, "button_399_0"},
    SortPicture{Sort::LockItem, "button_404_0"},
    SortPicture{Sort::ItemNum, "button_409_0"},
};

} // namespace

// The neutral comparers must go in first; entered after the table, they would replace the real
// orders.
void registerGridSorts(IdxList::ItemIdxList& engine, const GridCells& cells) {
    const Orders orders{&cells};
    for (const ItemKind kind : gridKinds) {
        // Runs up to and including Max, so a stored setting with that value has a comparer too.
        for (int sort = 0; sort <= static_cast<int>(Sort::Max); ++sort) {
            engine.entrySortFunc(kind, Sort(sort), [](int, int) { return 0; });
        }
    }
    for (const Entry& entry : entries) {
        // Captures copies, since orders is gone when this function returns. The pointer inside the
        // copy still leads to the caller's cells.
        engine.entrySortFunc(entry.kind, entry.sort,
                             [orders, order = entry.order](int a, int b) { return (orders.*order)(a, b); });
    }
}

// Objects go latest, number, harvest bonus, rarity down, rarity up, and back to latest. Avatars
// skip the bonus and have locks after rarity up.
Sort nextGridSort(Sort sort, ItemKind kind, bool pictureBook) {
    switch (sort) {
    case Sort::UpdateTimeDesc: return Sort::ItemNum;
    case Sort::ItemNum: return kind == ItemKind::Object ? Sort::HarvestUpDesc : Sort::RareDesc;
    case Sort::HarvestUpDesc: return Sort::RareDesc;
    case Sort::RareDesc: return Sort::RareAsc;
    case Sort::RareAsc:
        if (kind != ItemKind::Avatar) return Sort::UpdateTimeDesc;
        // Picture book cells share one time, number and lock state, so there the button just swaps
        // the two rarity orders.
        return pictureBook ? Sort::RareDesc : Sort::LockItem;
    case Sort::LockItem: return Sort::UpdateTimeDesc;
    default: return sort;
    }
}

// The view points at a string literal, so it stays valid after the return.
std::string_view gridSortPicture(Sort sort) {
    for (const SortPicture& each : sortPictures) {
        if (each.sort == sort) return each.picture;
    }
    return {};
}

void showGridSort(GUI3DTextureBase& button, Sort sort) {
    if (const std::string_view picture = gridSortPicture(sort); !picture.empty()) button.changeFaces(picture);
}

} // namespace grelo

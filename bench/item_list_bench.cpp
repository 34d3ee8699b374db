/*
 * Times how long it takes to refill and sort the index lists of 5,000 made-up items. The cells are
 * built once, before the timed loop; each run clears the lists, enters the index of each cell
 * under several filters and asks for one list by rarity. The lists are given positions, not cells,
 * so the comparator looks both up in the vector.
 */
#include <random>

#include <benchmark/benchmark.h>

#include "game/data/item_idx_list.h"
#include "game/data/records/holdings.h"

namespace grelo::IdxList {
namespace {

struct Cell {
    UserHaveAvatarEx held;
    AvatarCategoryEnum category = AvatarCategoryEnum::Face;
    AvaOptFilter wearer = AvaOptFilter::Common;
};

std::vector<Cell> makeCells(std::size_t count) {
    // The seed is fixed, so that every run sorts the same cells.
    std::minstd_rand random(1);
    std::vector<Cell> cells(count);
    for (Cell& cell : cells) {
        cell.held.rarity = static_cast<Raritykind>(random() % 5);
        cell.held.sortUnixTimeCnt = static_cast<std::int64_t>(random());
        cell.category = static_cast<AvatarCategoryEnum>(random() % static_cast<unsigned>(AvatarCategoryEnum::Last));
        cell.wearer = static_cast<AvaOptFilter>(1 + random() % 3);
    }
    return cells;
}

/// What a warehouse does on opening its clothes tab. The budget is 5 ms.
void filterAndSortHeldItems(benchmark::State& state) {
    const std::vector<Cell> cells = makeCells(static_cast<std::size_t>(state.range()));
    ItemIdxList lists;
    lists.entrySortFunc(ItemKind::Avatar, Sort::RareDesc, [&](int a, int b) {
        const UserHaveAvatarEx& x = cells[static_cast<std::size_t>(a)].held;
        const UserHaveAvatarEx& y = cells[static_cast<std::size_t>(b)].held;
        // Rarity 4 against 1 gives 1 - 4 = -3; equal rarities are left to CompareUpdateDttm.
        return x.rarity != y.rarity ? int(y.rarity) - int(x.rarity) : CompareUpdateDttm(x, y);
    });

    for ([[maybe_unused]] auto run : state) {
        lists.clearIdxListAll();
        for (int index = 0; const Cell& cell : cells) {
            // Two categories by three filters make six entries a cell, 30,000 a run.
            for (const AvatarCategoryEnum category : {AvatarCategoryEnum::None, cell.category}) {
                for (const AvaOptFilter filter : {AvaOptFilter::None, AvaOptFilter::All, cell.wearer}) {
                    lists.setIdxData(index, category, filter);
                }
            }
            ++index;
        }
        benchmark::DoNotOptimize(lists.setActiveList(AvatarCategoryEnum::None, AvaOptFilter::None, Sort::RareDesc));
    }
}
BENCHMARK(filterAndSortHeldItems)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace grelo::IdxList

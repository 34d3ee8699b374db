/*
 * Checks how ItemIdxList groups cells by category and filter, sorts them with registered
 * comparisons and hands out the active list. Showing a list makes it active, and changeSort then
 * works on that one. The tests hold the returned reference across later calls, so sorting and
 * clearing must act on the same vector.
 */
#include "game/data/item_idx_list.h"

#include <gmock/gmock.h>

#include "engine/base/fault.h"

namespace grelo::IdxList {
namespace {

using testing::ElementsAre;

class ItemLists : public testing::Test {
protected:
    ItemLists() {
        // Counts its calls, so a test can tell whether a sort ran at all.
        lists.entrySortFunc(ItemKind::Avatar, Sort::RareAsc, [this](int a, int b) {
            ++comparisons;
            return a - b;
        });
        lists.entrySortFunc(ItemKind::Avatar, Sort::RareDesc, [](int a, int b) { return b - a; });
        for (const int cell : {5, 3, 9}) lists.setIdxData(cell, AvatarCategoryEnum::None, AvaOptFilter::None);
        for (const int cell : {9, 5}) lists.setIdxData(cell, AvatarCategoryEnum::Hair, AvaOptFilter::None);
    }

    const std::vector<int>& showAll(Sort sort) {
        return lists.setActiveList(AvatarCategoryEnum::None, AvaOptFilter::None, sort);
    }

    ItemIdxList lists;
    int comparisons = 0;
};

TEST_F(ItemLists, AListIsSortedOnceForEachSort) {
    const auto& shown = showAll(Sort::RareAsc);
    EXPECT_THAT(shown, ElementsAre(3, 5, 9));
    EXPECT_THAT(lists.changeCategory(ItemKind::Avatar, int(AvatarCategoryEnum::Hair)), ElementsAre(5, 9));

    comparisons = 0;
    // The list already counts as sorted by RareAsc, so the new cell 1 causes no comparison until a
    // sort is forced with true.
    lists.setIdxData(1, AvatarCategoryEnum::None, AvaOptFilter::None);
    EXPECT_EQ(&showAll(Sort::RareAsc), &shown);
    lists.changeSort(Sort::RareAsc);
    EXPECT_EQ(comparisons, 0);

    lists.changeSort(Sort::RareAsc, true);
    EXPECT_THAT(shown, ElementsAre(1, 3, 5, 9));
    lists.changeSort(Sort::RareDesc);
    EXPECT_THAT(shown, ElementsAre(9, 5, 3, 1));
    // The hair list was last sorted ascending, so it has to be sorted anew when it is shown under
    // RareDesc.
    EXPECT_THAT(lists.changeCategory(ItemKind::Avatar, int(AvatarCategoryEnum::Hair)), ElementsAre(9, 5));
}

TEST_F(ItemLists, ClearingEmptiesInPlace) {
    lists.setIdxData(0, InteriorCategory::None, InteriorOptFilter::None);
    const auto& shown = showAll(Sort::RareAsc);
    lists.clearIdxListKind(ItemKind::Avatar);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(lists.getListCountFromKind(ItemKind::Interior), 1);
    EXPECT_EQ(lists.getListCountFromKind(ItemKind::Money), 0);

    lists.clearIdxListAll();
    EXPECT_EQ(lists.getListCountFromKind(ItemKind::Interior), 0);
    // RareDesc is registered, but after the clear no list has been shown that it could sort.
    EXPECT_THROW(lists.changeSort(Sort::RareDesc), Fault);
    EXPECT_NO_THROW(showAll(Sort::RareAsc));
    // After the plain clear a list could be shown again; after a clear with true the same call
    // faults.
    lists.clearIdxListAll(true);
    EXPECT_THROW(showAll(Sort::RareAsc), Fault);
}

TEST_F(ItemLists, CallerErrorsAreFaultsThatLoseNoCell) {
    const auto& shown = showAll(Sort::RareAsc);
    EXPECT_THROW(lists.setIdxData(0, InteriorCategory::Avatar, InteriorOptFilter::None), Fault);
    EXPECT_THROW(lists.setIdxData(0, CropCategoryEnum::None, CropOptFilter::Max), Fault);
    EXPECT_THROW(lists.changeOptFilter(ItemKind::Crop, 0), Fault);
    // The fixture registers no comparison for ItemNum.
    EXPECT_THROW(lists.changeSort(Sort::ItemNum), Fault);

    // A comparison that throws halfway through a sort could leave cells lost or doubled, so the
    // list must keep its old order and content.
    lists.entrySortFunc(ItemKind::Avatar, Sort::LockItem, [](int, int) -> int { throw Fault("the screen is gone"); });
    EXPECT_THROW(lists.changeSort(Sort::LockItem), Fault);
    EXPECT_THAT(shown, ElementsAre(3, 5, 9));
}

} // namespace
} // namespace grelo::IdxList

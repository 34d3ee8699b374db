/*
 * Checks the item grid from its data to the finger. GridCells are filed in an index list, which
 * filters and sorts them and answers with positions; ItemGrid cuts a number of entries into pages
 * and reports taps and holds by position; FlagFilter keeps the player's choice as bit flags. The
 * tests of order and filing need no nodes of their own, while those of the grid and the filter
 * build under the shared view. Touches and the filter's opening need frames to run before their
 * results can be read.
 */
#include <gmock/gmock.h>

#include "engine/input/touches.h"
#include "engine/scene/screen.h"
#include "game/data/app_user_data.h"
#include "game/ui/app_manager.h"
#include "game/ui/item_grid/flag_filter.h"
#include "game/ui/item_grid/grid_cells.h"
#include "game/ui/item_grid/grid_sorts.h"
#include "game/ui/item_grid/item_grid.h"
#include "support/game_test.h"

namespace grelo {
namespace {

using IdxList::Sort;
using testing::ElementsAre;

class ItemGridTest : public GameTest {
protected:
    void SetUp() override {
        launch({.start = wireRoot});
        appManager().Init();
        appManager().loadAndServerObjActive(false);
        appManager().loadMaskActive(false);
        // The grid and the filter are added below this node, which is made anew for each test.
        view = View(world().scene().addChild("Base"));
        view.node().layer = LayerName::GUI;
    }

    /// The order in which the engine shows these cells of one kind under a sort.
    static std::vector<int> order(ItemKind kind, Sort sort, std::vector<GridCell> cells) {
        GridCells grid;
        grid.cells = std::move(cells);
        IdxList::ItemIdxList engine;
        registerGridSorts(engine, grid);
        // Cells are filed and fetched under one and the same key, so the filter drops none and the
        // sort alone decides. The number for the whole kind is 0 for interiors and -1 for the
        // others.
        const int all = kind == ItemKind::Interior ? 0 : -1;
        // What is filed is the position in grid.cells, so the result lists positions and not item
        // ids.
        for (int i = 0; i < static_cast<int>(grid.cells.size()); ++i) engine.setIdxData(i, {kind, all, 0});
        return engine.setActiveList({kind, all, 0}, sort);
    }

    static void runFrames(int count) {
        for (int i = 0; i < count; ++i) world().runFrame();
    }

    View view;
};

// In the first case position 2 (crop 7) leads, followed by position 1 (crop 4, rank S) and
// position 0 (crop 4, rank A).
TEST_F(ItemGridTest, EachOrderAppliesItsKeysInTurn) {
    struct Case {
        const char* what;
        ItemKind kind;
        Sort sort;
        std::vector<GridCell> cells;
        std::vector<int> expected;
    };
    // The first six cases expect an order other than the stored one, so a sort that did nothing
    // would fail them. The last two expect the stored order although their times would give
    // another, so a fallback to sorting by time would fail there.
    const std::vector<Case> cases{
        {"the better rank of one crop first, then the larger crop",
         ItemKind::Crop,
         Sort::UpdateTimeDesc,
         {{.itemId = 4, .rank = CropRankEnum::A}, {.itemId = 4, .rank = CropRankEnum::S}, {.itemId = 7}},
         {2, 1, 0}},
        {"support items of one time: the smaller id first",
         ItemKind::Item,
         Sort::UpdateTimeDesc,
         {{.itemId = 3, .timeStamp = 5}, {.itemId = 1, .timeStamp = 5}, {.itemId = 2, .timeStamp = 9}},
         {2, 1, 0}},
        {"avatar items of one time: the larger id first",
         ItemKind::Avatar,
         Sort::UpdateTimeDesc,
         {{.itemId = 601, .timeStamp = 5}, {.itemId = 602, .timeStamp = 5}},
         {1, 0}},
        {"rarity low, and the newer of equal rarity",
         ItemKind::Object,
         Sort::RareAsc,
         {{.itemId = 1, .rare = 2, .timeStamp = 9},
          {.itemId = 2, .rare = 1, .timeStamp = 1},
          {.itemId = 3, .rare = 1, .timeStamp = 5}},
         {2, 1, 0}},
        {"locked first whatever the time",
         ItemKind::Avatar,
         Sort::LockItem,
         {{.itemId = 1, .timeStamp = 9},
          {.itemId = 2, .isLock = true, .timeStamp = 1},
          {.itemId = 3, .isLock = true, .timeStamp = 4}},
         {2, 1, 0}},
        {"more pieces first, then the newer",
         ItemKind::Interior,
         Sort::ItemNum,
         {{.itemId = 1, .num = 3}, {.itemId = 2, .num = 12}, {.itemId = 3, .num = 3, .timeStamp = 2}},
         {1, 2, 0}},
        {"a sort that the kind does not offer keeps the stored order",
         ItemKind::Avatar,
         Sort::HarvestUpAsc,
         {{.itemId = 1, .timeStamp = 1}, {.itemId = 2, .timeStamp = 9}, {.itemId = 3, .timeStamp = 5}},
         {0, 1, 2}},
        {"and so does the end of the sorts",
         ItemKind::Avatar,
         Sort::Max,
         {{.itemId = 1, .timeStamp = 1}, {.itemId = 2, .timeStamp = 9}},
         {0, 1}},
    };
    for (const Case& each : cases) EXPECT_EQ(order(each.kind, each.sort, each.cells), each.expected) << each.what;
}

TEST_F(ItemGridTest, TheSortButtonCyclesByTab) {
    // Records the starting sort and five presses of the button, just enough to come round a circle
    // of five sorts.
    const auto cycle = [](ItemKind kind, bool pictureBook) {
        std::vector<Sort> sorts{Sort::UpdateTimeDesc};
        for (int i = 0; i < 5; ++i) sorts.push_back(nextGridSort(sorts.back(), kind, pictureBook));
        return sorts;
    };
    using enum Sort;
    EXPECT_THAT(cycle(ItemKind::Object, false),
                ElementsAre(UpdateTimeDesc, ItemNum, HarvestUpDesc, RareDesc, RareAsc, UpdateTimeDesc));
    // Avatars have no harvest sort and offer the locked items in its place, so their circle is
    // also five long.
    EXPECT_THAT(cycle(ItemKind::Avatar, false),
                ElementsAre(UpdateTimeDesc, ItemNum, RareDesc, RareAsc, LockItem, UpdateTimeDesc));
    // The picture book leaves out the locked sort, and after RareAsc it goes back to RareDesc, not
    // to the start.
    EXPECT_THAT(cycle(ItemKind::Avatar, true),
                ElementsAre(UpdateTimeDesc, ItemNum, RareDesc, RareAsc, RareDesc, RareAsc));
    // None is not part of the circle, and pressing the button does not lead into it.
    EXPECT_EQ(nextGridSort(None, ItemKind::Crop, false), None);
}

// Seeds, rank A and rank S are held and become cells 0, 1 and 2 in that order. Rank B has a count
// of 0 and gets no cell.
TEST_F(ItemGridTest, ACropIsOneCellForEachRankHeldAndFiledAsSeedOrProduce) {
    AppUserData store;
    store.m_haveCrop = {{.cropId = 2, .seedNum = 3, .rankBNum = 0, .rankANum = 2, .rankSNum = 1}};
    GridCells cells;
    cells.collect(store, store.m_itemIdx, {.kind = ItemKind::Crop});
    registerGridSorts(store.m_itemIdx, cells);
    ASSERT_EQ(cells.cells.size(), 3u);
    EXPECT_EQ(cells.at(0).rank, CropRankEnum::Seed);
    EXPECT_EQ(cells.at(1).num, 2);
    EXPECT_EQ(cells.at(2).rank, CropRankEnum::S);
    using IdxList::CropOptFilter;
    // Even with Sort::None the S cell comes before the A cell, though it was stored after it.
    EXPECT_THAT(store.m_itemIdx.setActiveList({ItemKind::Crop, -1, int(CropOptFilter::Produce)}, Sort::None),
                ElementsAre(2, 1));
    EXPECT_THAT(store.m_itemIdx.setActiveList({ItemKind::Crop, -1, int(CropOptFilter::Seed)}, Sort::None),
                ElementsAre(0));
    // A crop is filed under Seed or Produce and not under ALL as well, so asking for ALL finds
    // nothing.
    EXPECT_TRUE(store.m_itemIdx.setActiveList({ItemKind::Crop, -1, int(CropOptFilter::ALL)}, Sort::None).empty());
}

// This area holds 12 cells a page: 25 entries make pages of 12, 12 and 1. Page numbers count from
// 0 while pageMax is the number of pages, so page 2 is the last of 3. An empty list has a pageMax
// of 0 and still reports page 0.
TEST_F(ItemGridTest, APageBeyondTheListShowsItsLastPage) {
    auto& grid = view.add<ItemGrid>("grid", ItemGridStyle{.area = Rect::around({0, 0}, {600, 450})});
    grid.show(25, 2);
    EXPECT_EQ(grid.pageMax(), 3);
    EXPECT_EQ(grid.pageNum(), 2);
    EXPECT_EQ(grid.cells().size(), 1u);
    // Fewer entries, as when a filter leaves four of them: the page comes back to the last there is.
    grid.show(4, 2);
    EXPECT_EQ(grid.pageNum(), 0);
    EXPECT_EQ(grid.cells().size(), 4u);
    grid.show(0, 1);
    EXPECT_EQ(grid.pageNum(), 0);
    EXPECT_EQ(grid.pageMax(), 0);
}

TEST_F(ItemGridTest, AHoldActsOnceAndItsReleaseIsNoTap) {
    auto& grid = view.add<ItemGrid>("grid", ItemGridStyle{.area = Rect::around({0, 0}, {600, 450})});
    std::vector<int> holds, taps;
    grid.onHold = [&](int position) { holds.push_back(position); };
    grid.onTap = [&](int position) { taps.push_back(position); };
    grid.show(3, 0);
    const auto press = [](const std::string& name, int frames) {
        // World positions are measured from the middle of the screen and touches from its corner,
        // hence the added half screen.
        const Vec2 finger = Vec2(world().find(name)->worldPosition()) + screen().size / 2.0f;
        touches().press(0, finger);
        runFrames(frames);
        touches().release(0, finger);
        // The release is noticed when the next frame runs. Without this frame the tap would be
        // missing from the list.
        runFrames(1);
    };
    // Three frames are short enough for a tap, and sixty are long enough for a hold. Cell 2 must
    // appear in holds once and not in taps, even though its finger is lifted over it.
    press("cell1", 3);
    press("cell2", 60);
    EXPECT_THAT(taps, ElementsAre(1));
    EXPECT_THAT(holds, ElementsAre(2));
}

// The filter keeps its value from one round to the next, so the calls to choose build on each
// other and must stay in this order. All three buttons start switched on.
TEST_F(ItemGridTest, TheFilterKeepsAllAndNoneAsTheirFlagsAndCancelRestores) {
    auto& filter = view.node().spawn<FlagFilter>("filter", FlagFilter::avatarForm());
    const auto choose = [&](std::initializer_list<const char*> taps, const char* answer) {
        filter.setActive(true);
        filter.setInfo();
        filter.Rise();
        // Lets the filter finish rising before its buttons are used; the frames after the answer
        // let it close again.
        runFrames(20);
        for (const char* tap : taps) world().find(tap)->get<GUI3DTextureBase>()->OnMouseUpAsButton();
        world().find(answer)->get<GUI3DTextureBase>()->OnMouseUpAsButton();
        runFrames(20);
        return filter.value;
    };
    // Switching off all three sets AllHide, yet showsAll is still true: a filter with nothing
    // chosen hides nothing.
    const int cleared = choose({"manBtn", "womanBtn", "commonBtn"}, "yesBtn");
    EXPECT_TRUE(cleared & FlagFilter::AllHide);
    EXPECT_FALSE(cleared & FlagFilter::AllRise);
    EXPECT_TRUE(filter.showsAll());
    EXPECT_EQ(choose({"manBtn", "womanBtn", "commonBtn"}, "yesBtn") & (FlagFilter::AllRise | FlagFilter::AllHide),
              FlagFilter::AllRise);
    // From everything on, one tap switches "man" off. The flags of the other two remain, 8 and 16,
    // and neither AllRise nor AllHide is set.
    EXPECT_EQ(choose({"manBtn"}, "yesBtn"), 8 + 16);
    // The tap on allBtn is undone by noBtn, so the value is 24 again. 24 & 8 is not zero and
    // passes; 24 & 4 is zero and does not.
    EXPECT_EQ(choose({"allBtn"}, "noBtn"), 8 + 16);
    EXPECT_TRUE(filter.passes(8));
    EXPECT_FALSE(filter.passes(4));
}

} // namespace
} // namespace grelo

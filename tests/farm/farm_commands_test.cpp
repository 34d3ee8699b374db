#include "game/farm/controller/farm_commands.h"

#include <gtest/gtest.h>

namespace grelo {
namespace {

TEST(DecorationDifference, ListsWhatWasMovedOrTurnedOnBothSides) {
    const Decorations before{
        {.fieldId = 3, .objectId = 1}, {.fieldId = 12, .objectId = 7}, {.fieldId = 20, .objectId = 9}};
    const Decorations now{{.fieldId = 3, .objectId = 1},
                          {.fieldId = 15, .objectId = 7},
                          {.fieldId = 20, .objectId = 9, .ReversalFlag = true}};

    EXPECT_EQ(calcObjActionRemove(before, now), "[[12],[20]]");
    EXPECT_EQ(calcObjActionSetup(before, now), "[[15,7,0],[20,9,1]]");
    EXPECT_EQ(calcObjActionRemove(now, now), "");
    EXPECT_EQ(calcObjActionSetup(now, now), "");
}

TEST(HarvestRows, MergeByCropAndRankWithoutCountingUnsoldAsMoney) {
    using enum CropRankEnum;
    const std::vector<CropHarvstInfo> rows = mergeHarvest({{.id = 1, .rank = A, .num = 2, .sold = -1},
                                                           {.id = 1, .rank = S, .num = 1, .sold = -1},
                                                           {.id = 1, .rank = A, .num = 3, .sold = 30},
                                                           {.id = 1, .rank = A, .num = 1, .sold = -1},
                                                           {.id = 1, .rank = S, .num = 1, .sold = -1}});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].num, 6);
    EXPECT_EQ(rows[0].sold, 30);
    EXPECT_EQ(rows[1].num, 2);
    EXPECT_EQ(rows[1].sold, -1);
}

} // namespace
} // namespace grelo

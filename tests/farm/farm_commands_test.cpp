/*
 * Checks the plain functions behind farm actions, without starting the game. They turn two
 * decoration layouts into request text, look up the command for an action and decide whether it
 * names the farm's owner, pick the text for a refusal, and merge harvest results into rows.
 */
#include "game/farm/controller/farm_commands.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/farm/work/crop.h"
#include "game/farm/work/field.h"
#include "game/farm/work/soil.h"

namespace grelo {
namespace {

TEST(DecorationDifference, ListsWhatWasMovedOrTurnedOnBothSides) {
    // Object 1 stays put, object 7 moves from field 12 to 15, and object 9 is turned where it
    // stands.
    const Decorations before{
        {.fieldId = 3, .objectId = 1}, {.fieldId = 12, .objectId = 7}, {.fieldId = 20, .objectId = 9}};
    const Decorations now{{.fieldId = 3, .objectId = 1},
                          {.fieldId = 15, .objectId = 7},
                          {.fieldId = 20, .objectId = 9, .ReversalFlag = true}};

    // Removal lists the old fields. Setup lists field, object and a 0 or 1 for turned, so the
    // turned object 9 is both taken up from 20 and put down there again.
    EXPECT_EQ(calcObjActionRemove(before, now), "[[12],[20]]");
    EXPECT_EQ(calcObjActionSetup(before, now), "[[15,7,0],[20,9,1]]");
    // No change gives an empty string, not an empty list "[]".
    EXPECT_EQ(calcObjActionRemove(now, now), "");
    EXPECT_EQ(calcObjActionSetup(now, now), "");
}

// The seed and the harvest name the resort's owner always; the help a visitor may give names the owner it is for.
TEST(ActionCommands, NameTheOwnerWhereTheFarmIsAnothers) {
    using enum FarmObjClass;
    using enum FarmType;
    struct Case {
        FarmObjClass cell;
        int action;
        FarmType kind;
        // The selected user's id, where 0 means nobody: watering at a friend's names 42 but not 0.
        // Sowing on a resort is named even with 0.
        int selected;
        bool named;
    };
    const Case cases[] = {
        {FIELD, Field::PLANT, Resort, 0, true},   {FIELD, Field::PLANT, Friend, 42, false},
        {CROP, Crop::HARVST, Resort, 42, true},   {CROP, Crop::HARVST, Couple, 42, false},
        {CROP, Crop::WATERING, Friend, 42, true}, {CROP, Crop::WATERING, Friend, 0, false},
        {CROP, Crop::RID, Resort, 42, true},      {CROP, Crop::BIRD, Resort, 0, false},
        {CROP, Crop::BIRD, Couple, 42, false},    {CROP, Crop::REMOVE, Resort, 42, false},
        {SOIL, Soil::PLOW, Resort, 42, false},    {FIELD, Field::TREAD, Resort, 42, false},
        {CROP, Crop::GUARD, Friend, 42, false},   {CROP, Crop::WATERING, Single, 42, false},
    };
    for (const Case& c : cases) {
        const ActionCommand* command = findActionCommand(c.cell, c.action);
        // Stops the test here, as the command is dereferenced next.
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(namesOwner(*command, c.kind, c.selected), c.named)
            << command->api << " on kind " << static_cast<int>(c.kind) << " for " << c.selected;
    }
    // Some actions have no command of their own, so callers must be ready for a null result.
    EXPECT_EQ(findActionCommand(CROP, Crop::NONE), nullptr);
    EXPECT_EQ(findActionCommand(CROP, Crop::ITEM), nullptr);
    EXPECT_EQ(findActionCommand(SOIL, Soil::OBJE), nullptr);
}

TEST(DecorationRefusals, AnUnmovableDecorationIsExplainedByTheKindOfFarm) {
    for (const auto& [kind, key] : {std::pair{FarmType::Couple, "FarmServer#1968"},
                                    {FarmType::Single, "FarmServer#1970"},
                                    {FarmType::Friend, "FarmServer#1970"},
                                    {FarmType::Resort, "FarmServer#1970"}}) {
        // Held in a named vector, since std::ranges::find on a temporary vector gives no usable
        // iterator.
        const std::vector<RefusalText> refusals = decorationRefusals(kind);
        const auto first = std::ranges::find(refusals, 1, &RefusalText::code);
        ASSERT_NE(first, refusals.end());
        EXPECT_STREQ(first->key, key);
    }
}

TEST(HarvestRows, MergeByCropAndRankWithoutCountingUnsoldAsMoney) {
    using enum CropRankEnum;
    // Rank A adds up to 2 + 3 + 1 = 6. A sold of -1 marks crops that were not sold and must stay
    // out of the sum: 30 remains 30, not 28. Rank S has no sale at all and keeps -1.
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

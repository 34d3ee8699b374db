#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "game/data/records/farm_cells.h"
#include "game/farm/cells/farm_crop_action.h"

namespace grelo {
namespace {

constexpr FarmViewer owner;
constexpr FarmViewer friendOfOwner{FarmType::Friend, false, true};
constexpr FarmViewer stranger{FarmType::Friend, false, false};
constexpr FarmViewer friendOfCouple{FarmType::Couple, false, true};

class CropProjection : public testing::Test {
protected:
    CropProjection() {
        crop.maxGrowth = 1000;
        crop.water = 3600;
    }

    FarmCropAction::Look after(int seconds, FarmViewer viewer = owner) {
        time.elapsedUnixTime = seconds;
        return projection.calcCropUpdate(crop, time, viewer);
    }

    World world;
    UserPutCrop crop;
    FarmTime time;
    FarmCropAction projection;
};

TEST_F(CropProjection, StagesBeginExactlyAtTheirShares) {
    for (const auto& [seconds, stage] :
         {std::pair{299, 0}, {300, 1}, {599, 1}, {600, 2}, {999, 2}, {1000, 3}, {9000, 3}}) {
        EXPECT_EQ(after(seconds).stage, stage) << seconds;
    }
    EXPECT_EQ(crop.growth, 1000);
    EXPECT_EQ(after(9000).icon, "harvest_icon");
    EXPECT_EQ(after(9000, friendOfOwner).icon, "");
}

TEST_F(CropProjection, WormsStopTheGrowthAndShowToThoseWhoCare) {
    crop.growth = 400;
    crop.warmBreed = {500};
    EXPECT_EQ(after(99).icon, "");
    EXPECT_EQ(after(5000).stage, 1);
    EXPECT_EQ(projection.elapsedTime, 100);
    EXPECT_EQ(after(5000, friendOfOwner).icon, "insect_icon");
    EXPECT_EQ(after(5000, stranger).icon, "");
    EXPECT_EQ(after(5000, friendOfCouple).icon, "");
}

TEST_F(CropProjection, AGuardSwallowsTheWormsThatFallDueWhileItLasts) {
    crop.warmBreed = {100, 300};
    crop.careTime = 200;
    after(0);
    EXPECT_EQ(after(150).icon, "guard_icon");
    EXPECT_EQ(after(250).icon, "");
    EXPECT_EQ(after(300).icon, "insect_icon");
}

TEST_F(CropProjection, BirdsWaitForRipenessAndTheScarecrow) {
    crop.birdStatus = BirdStateEnum::Yet;
    time.scarecrowTime = 1500.9f;
    EXPECT_EQ(after(1499).icon, "harvest_icon");
    EXPECT_EQ(after(1500).icon, "bird_icon");
    EXPECT_EQ(after(1500, friendOfOwner).icon, "");
}

TEST_F(CropProjection, SoilDriesUnlessItRains) {
    crop.water = 360;
    EXPECT_FLOAT_EQ(after(180).moisture, 0.05f);
    EXPECT_EQ(after(360).icon, "dry_icon");
    crop.fixRank = CropRankEnum::S;
    EXPECT_EQ(after(360).icon, "manure1_icon");
    time.weather = WeatherEnum::Typhoon;
    EXPECT_EQ(after(360).moisture, 1);
}

} // namespace
} // namespace grelo

/*
 * Runs a crop forward in time and checks which growth stage, icon and moisture a given viewer
 * gets. The fixture holds one crop, one clock and one projection, and after() moves the clock
 * before asking for the look. The projection writes its result back into the crop and carries
 * state from call to call, so the order of calls inside a test matters. The last test instead
 * takes a fresh crop and projection per viewer and compares the fetched look with the projected
 * one.
 */
#include <gtest/gtest.h>

#include <array>
#include <string_view>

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
        // Water runs out at one unit a second, so 3600 keeps the dry mark away for the first hour.
        crop.water = 3600;
    }

    // The seconds are the total on the clock, not a step added to the previous call.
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
    // With maxGrowth 1000 the stages begin at 300, 600 and 1000, so each limit is tried on its
    // second and just before it.
    for (const auto& [seconds, stage] :
         {std::pair{299, 0}, {300, 1}, {599, 1}, {600, 2}, {999, 2}, {1000, 3}, {9000, 3}}) {
        EXPECT_EQ(after(seconds).stage, stage) << seconds;
    }
    // Growth stops at maxGrowth even though 9000 seconds have passed.
    EXPECT_EQ(crop.growth, 1000);
    EXPECT_EQ(after(9000).icon, "harvest_icon");
    EXPECT_EQ(after(9000, friendOfOwner).icon, "");
}

TEST_F(CropProjection, WormsStopTheGrowthAndShowToThoseWhoCare) {
    crop.growth = 400;
    // The worms are due at a growth, not at a second: from 400 they come at 500, after 100
    // seconds. Growth then stands still, so 5000 seconds still give stage 1 instead of 3, and
    // elapsedTime stays at 100.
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
    // The guard lasts 200 seconds, so the worms due at 100 never appear, not even at 250 when it
    // is over. Those due at 300 find no guard.
    crop.careTime = 200;
    after(0);
    EXPECT_EQ(after(150).icon, "guard_icon");
    EXPECT_EQ(after(250).icon, "");
    EXPECT_EQ(after(300).icon, "insect_icon");
}

TEST_F(CropProjection, BirdsWaitForRipenessAndTheScarecrow) {
    crop.birdStatus = BirdStateEnum::Yet;
    // The fraction is dropped: the scarecrow's time ends at 1500, not 1501. The crop has been ripe
    // since 1000, so only the scarecrow holds the birds back until then.
    time.scarecrowTime = 1500.9f;
    EXPECT_EQ(after(1499).icon, "harvest_icon");
    EXPECT_EQ(after(1500).icon, "bird_icon");
    EXPECT_EQ(after(1500, friendOfOwner).icon, "");
}

TEST_F(CropProjection, SoilDriesUnlessItRains) {
    crop.water = 360;
    // Moisture is the water left as a share of 3600: (360 - 180) / 3600 = 0.05.
    EXPECT_FLOAT_EQ(after(180).moisture, 0.05f);
    EXPECT_EQ(after(360).icon, "dry_icon");
    // A fixed rank takes the place of the dry mark, though the soil is just as dry.
    crop.fixRank = CropRankEnum::S;
    EXPECT_EQ(after(360).icon, "manure1_icon");
    time.weather = WeatherEnum::Typhoon;
    EXPECT_EQ(after(360).moisture, 1);
}

// The farm build shows a crop's first mark by the fetched record alone; the projection then shows its own. Each mark
// has its own viewers, and those differ between the two and by the kind of farm.
TEST_F(CropProjection, EachMarkShowsOnlyToItsViewers) {
    const std::array<FarmViewer, 7> viewers = {owner,
                                               friendOfOwner,
                                               stranger,
                                               FarmViewer{FarmType::Couple},
                                               friendOfCouple,
                                               FarmViewer{FarmType::Resort},
                                               FarmViewer{FarmType::Resort, false, true}};
    struct Case {
        const char* what;
        void (*make)(UserPutCrop&);
        // One icon per entry of viewers, in the same order, so a viewer added or moved there
        // shifts these columns too.
        std::array<std::string_view, 7> built, projected;
    };
    // In "birds and worms" the crop is unripe: the fetched look shows the birds, while the
    // projection, where birds wait for ripeness, shows the worms. "dry" stops one short of
    // maxGrowth to keep the harvest mark out.
    const Case cases[] = {
        {"birds",
         [](UserPutCrop& c) { c.growth = c.maxGrowth, c.birdStatus = BirdStateEnum::Existing; },
         {"bird_icon", "", "", "bird_icon", "", "bird_icon", ""},
         {"bird_icon", "", "", "bird_icon", "", "bird_icon", ""}},
        {"worms",
         [](UserPutCrop& c) { c.warmFlag = true; },
         {"insect_icon", "insect_icon", "", "insect_icon", "", "", "insect_icon"},
         {"insect_icon", "insect_icon", "", "insect_icon", "", "insect_icon", "insect_icon"}},
        {"birds and worms",
         [](UserPutCrop& c) { c.birdStatus = BirdStateEnum::Existing, c.warmFlag = true; },
         {"bird_icon", "", "", "bird_icon", "", "bird_icon", ""},
         {"insect_icon", "insect_icon", "", "insect_icon", "", "insect_icon", "insect_icon"}},
        {"ripe",
         [](UserPutCrop& c) { c.growth = c.maxGrowth; },
         {"harvest_icon", "", "", "harvest_icon", "", "", ""},
         {"harvest_icon", "", "", "harvest_icon", "", "harvest_icon", ""}},
        {"guarded",
         [](UserPutCrop& c) { c.careTime = 60; },
         {"guard_icon", "", "", "guard_icon", "", "", ""},
         {"guard_icon", "", "", "guard_icon", "", "guard_icon", ""}},
        {"ranked",
         [](UserPutCrop& c) { c.fixRank = CropRankEnum::A; },
         {"manure1_icon", "", "", "manure1_icon", "", "", ""},
         {"manure1_icon", "", "", "manure1_icon", "", "manure1_icon", ""}},
        {"dry",
         [](UserPutCrop& c) { c.growth = c.maxGrowth - 1, c.water = 0; },
         {"dry_icon", "dry_icon", "", "dry_icon", "", "", "dry_icon"},
         {"dry_icon", "dry_icon", "", "dry_icon", "", "dry_icon", "dry_icon"}},
    };
    for (const Case& c : cases) {
        for (std::size_t v = 0; v < viewers.size(); ++v) {
            SCOPED_TRACE(testing::Message() << c.what << ", viewer " << v);
            // Copied anew for each viewer, because the projection may change the crop it is given.
            UserPutCrop fetched = crop;
            c.make(fetched);
            EXPECT_EQ(FarmCropAction::fetchedLook(fetched, viewers[v]).icon, c.built[v]);
            EXPECT_EQ(FarmCropAction().calcCropUpdate(fetched, time, viewers[v]).icon, c.projected[v]);
        }
    }
}

} // namespace
} // namespace grelo

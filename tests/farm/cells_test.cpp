/*
 * Checks how a farm's cells turn the user's records of fields, crops and decorations into
 * pictures, colliders and depths, and how the ground and sky behind them are built. Most tests
 * open a stage, write records into its user data and call setData, which brings the cells into
 * line with the records. Edits of decorations go through FarmObjectAction, which updates records
 * and cells together and keeps track of an invalid placement. The drawing order is checked last,
 * on bare shapes without a stage.
 */
#include <gmock/gmock.h>

#include "engine/input/collider.h"
#include "engine/input/hit_test.h"
#include "game/core/main_camera.h"
#include "game/core/screen_geometry.h"
#include "game/core/server_clock.h"
#include "game/data/object_effects.h"
#include "game/farm/cells/drawing_order.h"
#include "game/farm/cells/farm_art.h"
#include "game/farm/cells/farm_object_action.h"
#include "game/farm/cells/placement.h"
#include "game/farm/cells/trout_object.h"
#include "game/ui/animation_loader.h"
#include "game/ui/app_manager.h"
#include "support/farm_stage.h"
#include "support/game_test.h"

namespace grelo {
namespace {

using Kind = FarmCollider::Kind;
using testing::ElementsAre;

// Object ids of the master data. The tests on free and covered land depend on the sizes noted
// beside them.
constexpr int scarecrow = 7; // 1 x 1
constexpr int planter = 19;  // 2 x 1
constexpr int well = 20;     // 2 x 2

// The first nine cells, by their grid position:  x  25 24 23
//                                             y 10   0  1  2
//                                               11   3  4  5
//                                               12   6  7  8
class Cells : public GameTest {
protected:
    // Launches first and only then builds the stage, replacing one from an earlier call. The
    // returned cells belong to the stage, so the reference ends with the next open or a reset of
    // farm.
    FarmCells& open(FarmType kind = FarmType::Single, bool animated = true) {
        launchEmpty();
        farm.emplace(kind, 0, animated);
        return *farm->cells;
    }

    // A cell without an image gives an empty name, so a bare cell can be compared like any other.
    std::string pictureOn(int fieldId) {
        const auto& image = (*farm->cells)[fieldId].objImage;
        return image ? image->name() : "";
    }

    // Collects the cells whose collider points back to the given base cell, the base itself
    // included. The ids come in the order of all(), which the expected lists rely on.
    std::vector<int> cellsHeldBy(int baseFieldId) {
        std::vector<int> ids;
        for (const FarmCell& cell : farm->cells->all()) {
            if (cell.collider && cell.collider->baseFieldId == baseFieldId) ids.push_back(cell.collider->fieldId);
        }
        return ids;
    }

    // Optional, because the stage can be built only after the launch and has to be dropped between
    // rounds.
    std::optional<FarmStage> farm;
};

TEST_F(Cells, EachCellHasADepthByItsGridPosition) {
    const FarmLayout& layout = open().layout();
    struct Case {
        int fieldId, x, y;
        float z;
    };
    // Along this diagonal each step takes one from x, adds one to y and lowers the depth by one.
    for (const Case& cell : {Case{0, 25, 10, 28.5f}, Case{4, 24, 11, 27.5f}, Case{8, 23, 12, 26.5f}}) {
        const Vec3 place = layout.ConvertFieldIDToPosition(cell.fieldId);
        EXPECT_EQ(Vec2(place), layout.position(cell.x, cell.y)) << cell.fieldId;
        EXPECT_FLOAT_EQ(place.z, cell.z) << cell.fieldId;
    }
    // A second argument changes the depth: cell 0 has 28.5 without it and 0 when given 0.
    EXPECT_FLOAT_EQ(layout.ConvertFieldIDToPosition(0, 0).z, 0);
    EXPECT_FLOAT_EQ(layout.ConvertFieldIDToPosition(-2, 5).z, -1.7f);
}

TEST_F(Cells, ATouchFindsTheDiamondUnderIt) {
    FarmCells& cells = open();
    farm->sow(4, 1, 0);
    cells.setData();
    const Camera& camera = MainCamera::GetMainCamera();
    // Takes a point as fractions of the cell size from the middle of cell 4 and sends it through
    // the camera as a real touch would go. A name comes back only for exactly one hit, so
    // overlapping colliders fail the test just as a gap does.
    const auto touched = [&](Vec2 cellFractions) {
        const Vec2 point = Vec2(cells.layout().ConvertFieldIDToPosition(4)) + cellFractions * cells.layout().cellSize();
        const auto hits = hitTestAll(camera, camera.worldToScreen(point));
        return hits.size() == 1 ? hits[0]->node().name : "";
    };

    EXPECT_NEAR(cells.layout().position(0, 0).x, -24.655f, 0.01f);
    EXPECT_NEAR(cells.layout().position(0, 0).y, -545.82f, 0.01f);
    // A diamond reaches as far as its two fractions add up to 0.5. So 0.45 + 0 is still on cell 4,
    // while 0.3 + 0.3 = 0.6 is past its edge and on cell 7, although it lies within the rectangle
    // around cell 4.
    EXPECT_EQ(touched({0.45f, 0}), "cropCollider_004");
    EXPECT_EQ(touched({0.3f, 0.3f}), "soilCollider_007");
    EXPECT_EQ(touched({-1, 1}).substr(0, 13), "houseCollider");
    // With touch disabled even the middle of the cell hits nothing.
    cells.setTouchEnable(false);
    EXPECT_EQ(touched({0, 0}), "");
}

TEST_F(Cells, AReloadKeepsUnchangedPicturesAndReplacesTheRest) {
    FarmCells& cells = open();
    farm->sow(0, 1, 70);
    farm->sow(1, 2, 100);
    farm->sow(2, 3, 100);
    farm->user.m_putObject = {{3, scarecrow}};
    cells.setData();
    // Holds on to the image itself, so the later comparison proves that the same object stayed and
    // not merely one with an equal name.
    const Handle<FarmObjectImage> unchanged = cells[0].objImage;

    // The spouse has harvested two crops, sown one of the fields again, and sown where the scarecrow stood.
    farm->user.m_putCrop.resize(1);
    farm->user.m_putObject.clear();
    // Crop 25 replaces crop 2 on a field that already has an image, so the picture has to change
    // in place.
    farm->sow(1, 25, 0);
    farm->sow(3, 10, 30);
    // This id is far outside the cells used here; the reload has to get past such a record.
    farm->sow(9999, 1, 0);
    cells.setData();

    EXPECT_EQ(cells[0].objImage, unchanged);
    EXPECT_EQ(pictureOn(1), "crop_4040000_0");
    EXPECT_EQ(cells[1].fieldImage->name(), "field_2");
    // A harvested field loses its picture and status icon but stays a field, so its collider is of
    // that kind and not of bare land.
    EXPECT_EQ(pictureOn(2), "");
    EXPECT_FALSE(cells[2].statusIcon);
    EXPECT_EQ(cells[2].collider->kind, Kind::Field);
    EXPECT_EQ(pictureOn(3), "crop_4010000_1");
}

TEST_F(Cells, CropsRipenOnScreenAndACancelReturnsToTheProjectedState) {
    FarmCells& cells = open();
    farm->sow(0, 1, 0);
    cells.setData();
    // The time has run on, but nothing may grow while isActiveUpdateFlag is off.
    cells.elapsedUnixTime = 100;
    play("wait frames 2");
    EXPECT_EQ(pictureOn(0), "crop_4000000_0");

    // With the flag on, the same elapsed time takes the crop from its first picture to its last
    // within two frames.
    cells.isActiveUpdateFlag = true;
    play("wait frames 2");
    EXPECT_EQ(pictureOn(0), "crop_0000001_3");

    // The record still says a growth of 0. After clearCrop empties the cell, restore must bring
    // back the ripe state reached on screen and not that recorded one.
    cells.isActiveUpdateFlag = false;
    cells.cropEffectsIsActive(false);
    cells.clearCrop(0);
    cells.restore();
    EXPECT_EQ(pictureOn(0), "crop_0000001_3");
    EXPECT_EQ(cells[0].statusIcon->name(), "harvest_icon");
}

TEST_F(Cells, EveryActionEffectEnds) {
    FarmCells& cells = open();
    const std::array effects{"hoe",     "seed",   "rain",    "exterminate", "driveaway",
                             "harvest", "manure", "manure1", "guard"};
    // Each effect gets a cell of its own, so that one which fails to end can be told by name.
    for (int id = 0; id < std::ssize(effects); ++id) cells.playActionEffect(id, effects[id]);
    cells.setTroutLevelUp({0});
    play("wait frames 5");
    for (int id = 0; id < std::ssize(effects); ++id) EXPECT_TRUE(cells[id].effectPlaying()) << effects[id];
    EXPECT_TRUE(cells[0].trout->node().activeSelf());

    // Sixty frames in all have passed by then, and both the effects and the level sign on cell 0
    // must be over.
    play("wait frames 55");
    for (int id = 0; id < std::ssize(effects); ++id) EXPECT_FALSE(cells[id].effectPlaying()) << effects[id];
    EXPECT_FALSE(cells[0].trout->node().activeSelf());
}

TEST_F(Cells, TheMasterDataHasAllItsPictures) {
    open();
    for (const int restriction : {0, 1}) {
        farm->user.m_user.restriction = restriction;
        for (const bool animated : {false, true}) {
            // The animated choice is fixed when the image is spawned, so each setting needs its
            // own. That image then serves all ids, so the check relies on a failed lookup emptying
            // the name and not keeping the last one.
            auto& image = world().scene().spawn<FarmObjectImage>("image", animated);
            for (const AppCrop& crop : farm->game.m_appCrop) {
                for (int stage = 0; stage < 4; ++stage) {
                    image.setImage(crop.id, stage);
                    EXPECT_NE(image.name(), "") << "crop " << crop.id;
                }
            }
            for (const AppObject& object : farm->game.m_appObject) {
                image.showObject(object.id, false);
                EXPECT_NE(image.name(), "") << "object " << object.id;
            }
        }
    }
}

TEST_F(Cells, InTheTutorialOnlyCropsAreBuiltInAndADecorationShowsOnceItsDownloadCame) {
    FarmCells& cells = open();
    farm->user.m_user.restriction = 0;
    const std::filesystem::path cache = folders().data() / "CACHE", away = folders().data() / "away";
    // Moving the cache aside stands for a download that has not come yet. The crop must still show
    // its picture, while the decoration stays bare.
    std::filesystem::rename(cache, away);
    farm->sow(0, 1, 100);
    farm->user.m_putObject = {{3, scarecrow}};
    cells.setData();
    EXPECT_EQ(pictureOn(0), "crop_0000001_3");
    EXPECT_EQ(pictureOn(3), "");

    std::filesystem::rename(away, cache);
    // Fills in what is missing without another setData, once the files are back.
    cells.showMissingPictures();
    EXPECT_EQ(pictureOn(3), "object_0000007");
}

// A build lets go of the decorations of the series 17 and 18 that the farm no longer shows, and of nothing else.
TEST_F(Cells, ABuildDropsOnlyTheUnusedArtOfTheSeries17And18) {
    for (const bool animated : {true, false}) {
        FarmCells& cells = open(FarmType::Single, animated);
        // A decoration of the series, drawn as the scarecrow is.
        constexpr int seriesId = 1800007;
        // A copy and not a reference, because push_back may move the list's elements.
        AppObject copy = farm->game.getObjectData(scarecrow);
        copy.id = seriesId;
        farm->game.m_appObject.push_back(copy);
        for (const char* folder : {"ANIM", "M"}) {
            for (const auto& file : std::filesystem::directory_iterator(folders().data() / "CACHE/OBJECT" / folder)) {
                const std::string name = file.path().filename().string();
                // The dot keeps longer names out. The part before it is 14 characters long, so
                // substr(14) carries over the dot and the rest of the name.
                if (!name.starts_with("object_0000007.")) continue;
                std::filesystem::copy_file(file.path(),
                                           file.path().parent_path() / ("object_1800007" + name.substr(14)));
            }
        }

        struct Case {
            const char* name;
            bool kept;
        };
        // The series is told by the leading digits of the whole seven-digit number: 1700001 and
        // 1812345 belong to it, 0170000 does not. A crop with such a number is no decoration and
        // stays, and 1800007 stays because it is placed.
        const Case cases[] = {
            {"object_1700001", false}, {"object_1812345", false}, {"object_1800007", true},
            {"object_0170000", true},  {"object_2000001", true},  {"crop_1700000_0", true},
        };
        // Animated and still farms keep their art in different places, so the question goes to the
        // one in use.
        const auto held = [animated](const std::string& name) {
            return animated ? m_recAnimeList().contains(name) : farmArt().holds(name);
        };
        // The placed one is read from its file; the others are stand-ins that nothing shows.
        for (const Case& entry : cases) {
            if (!animated) {
                farmArt().picture(FarmArt::Kind::Object, entry.name);
            } else if (entry.name == std::string_view("object_1800007")) {
                farmArt().animation(FarmArt::Kind::Object, entry.name);
            } else {
                m_recAnimeList()[entry.name] = std::make_shared<AnimationTemplate>();
            }
        }
        farm->user.m_putObject = {{3, seriesId}};
        cells.setData();
        for (const Case& entry : cases) EXPECT_EQ(held(entry.name), entry.kept) << entry.name << " " << animated;
        EXPECT_EQ(pictureOn(3), "object_1800007");

        // Once it is put away, the next build lets it go.
        farm->user.m_putObject.clear();
        cells.setData();
        EXPECT_FALSE(held("object_1800007"));
        EXPECT_TRUE(held("object_0170000"));
        // The next round must start with no art held from this one and no old stage, since open
        // launches before it replaces the stage.
        farmArt().clear();
        farm.reset();
    }
}

TEST_F(Cells, AStillHouseShowsItsGradeOrElseTheFirst) {
    FarmCells& cells = open(FarmType::Couple, false);
    cells.farmOwnerList[0].houseGrade = 3;
    // There is no picture for grade 77, so the wife's house falls back to the one ending in 0,
    // while grade 3 shows its own.
    cells.farmOwnerList[1].houseGrade = 77;
    cells.setData();
    EXPECT_EQ(pictureOn(cells.layout().house(HouseTypeEnum::Husband)->fieldId), "object_0170003");
    EXPECT_EQ(pictureOn(cells.layout().house(HouseTypeEnum::Wife)->fieldId), "object_0180000");
}

TEST_F(Cells, ADecorationNeedsOwnFlatFreeLand) {
    FarmCells& cells = open();
    farm->plough(3);
    farm->user.m_putObject = {{8, scarecrow}};
    // Asks about the records as they stand, without a setData before it.
    const auto allowed = [&](int object, bool reversed, int id) {
        return CommonFunc::checkPutObject(cells.layout(), object, reversed, id);
    };

    // A decoration spreads from its base to the left in the drawing above, and downwards if it is
    // two deep. The well on 2 covers 1, 2, 4 and 5, and so misses both the field on 3 and the
    // scarecrow on 8.
    EXPECT_TRUE(allowed(well, false, 2));
    EXPECT_FALSE(allowed(planter, false, 4)) << "reaches a field";
    // Turned round, the planter covers 4 and 7 where it would otherwise take 3 and 4.
    EXPECT_TRUE(allowed(planter, true, 4));
    EXPECT_FALSE(allowed(planter, false, 0)) << "leaves the land";
    EXPECT_FALSE(allowed(well, false, 5)) << "covers the scarecrow";
    // What stands on the asked cell itself does not count as an obstacle, only what the other
    // cells hold.
    EXPECT_TRUE(allowed(planter, false, 8)) << "the scarecrow is the one being moved";
    EXPECT_FALSE(allowed(scarecrow, false, 18)) << "not opened yet";
    EXPECT_FALSE(allowed(4242, false, 2)) << "unknown";
}

TEST_F(Cells, TheErrorLastsUntilNoDecorationIsInvalid) {
    FarmCells& cells = open();
    farm->plough(3);
    cells.setData();
    FarmObjectAction edits(cells);

    // The planter would cover 3 and 4, and 3 is a field. The placement is recorded all the same
    // but marked as an error, and it holds only its base cell.
    edits.calcObjectSetup(4, planter);
    EXPECT_EQ(cells[3].gridMark->name(), "grid_NG");
    EXPECT_THAT(cellsHeldBy(4), ElementsAre(4));

    // A valid placement elsewhere gets its own good mark and leaves the error on 4 standing.
    edits.calcObjectSetup(8, scarecrow);
    EXPECT_EQ(cells[8].gridMark->name(), "grid_OK");
    EXPECT_EQ(edits.errorFieldId, 4);
    // A removal takes the one record on its cell, so no edit may put a second there.
    EXPECT_FALSE(edits.calcObjectMove(4, 8));
    EXPECT_FALSE(edits.calcObjectSetup(8, well));
    EXPECT_EQ(farm->user.m_putObject.size(), 2U);
    edits.calcObjectRemove(8);
    EXPECT_EQ(farm->user.m_putObject.size(), 1U);
    EXPECT_EQ(edits.errorFieldId, 4);

    // Reversing moves the second cell from the field on 3 to the free 7, which settles the error.
    // The picture is mirrored by a negative x scale.
    edits.calcObjectReverce(4);
    EXPECT_FALSE(edits.hasError());
    EXPECT_THAT(cellsHeldBy(4), ElementsAre(4, 7));
    EXPECT_LT(cells[4].objImage->node().scale.x, 0);
}

TEST_F(Cells, AnOverlappedDecorationFreesAndRegainsExactlyItsCells) {
    FarmCells& cells = open();
    farm->user.m_putObject = {{4, well}, {9, scarecrow}};
    cells.setData();
    FarmObjectAction edits(cells);

    // The scarecrow steps onto cell 6, which the well holds, and off again; the well must end up
    // with all four of its cells.
    edits.calcObjectMove(9, 6);
    edits.calcObjectMove(6, 9);
    EXPECT_THAT(cellsHeldBy(4), ElementsAre(3, 4, 6, 7));

    // The planter needs 7 and 8, and the well still has 7, so this is an error.
    edits.calcObjectSetup(8, planter);
    ASSERT_TRUE(edits.hasError());
    // Taking the well away frees 7, which passes to the planter and clears the error without
    // another edit of it.
    edits.calcObjectRemove(4);
    EXPECT_THAT(cellsHeldBy(4), ElementsAre());
    EXPECT_THAT(cellsHeldBy(8), ElementsAre(7, 8));
    EXPECT_FALSE(edits.hasError());
}

TEST_F(Cells, TheGroundIsRebuiltOnlyForAnotherKindOfFarm) {
    open();
    const auto visit = [&](FarmType kind) -> BackLand& {
        farm->game.m_selectFarmType = kind;
        return world().scene().spawn<BackLand>("BackLand", FarmLayout(farm->game, kind, 1136));
    };
    // A handle to the node that stands now, to tell a ground that was kept from one built anew.
    const Handle<Node> single = appManager().FarmBackGround;
    EXPECT_EQ(single->name, "bg_00_a00_000(Clone)");
    // The ground is centred, so its left edge is at -1136 / 2.
    EXPECT_EQ(farm->land->bgScrollSize().x, -568);
    EXPECT_NEAR(farm->land->bgScrollSize().width, 0.3f * 1136, 0.01f);

    // A friend's farm has the same ground as the single one, so the node is kept; the resort's
    // differs.
    visit(FarmType::Friend);
    EXPECT_EQ(appManager().FarmBackGround, single);
    visit(FarmType::Resort);
    EXPECT_NE(appManager().FarmBackGround, single);

    BackLand& couple = visit(FarmType::Couple);
    // At level 999 the area is 1.26 times the ground's width, half of it left of the centre, which
    // puts its left edge at -0.63 * 1136 = -715.68.
    couple.changeBackgroundFieldLevel(999);
    EXPECT_NEAR(couple.bgScrollSize().x, -0.63f * 1136, 0.01f);
    EXPECT_NEAR(couple.bgScrollSize().yMax(), couple.bgSize().yMax(), 0.01f);
}

// The sky is widened more than the ground on every farm, and pushed aside except on the resort; the scroll area
// follows the field level, from the ground's top left corner, or from its top centre on the couple farm.
TEST_F(Cells, SkyGroundAndScrollAreaStandAsEachKindOfFarmHasThem) {
    open();
    struct Case {
        FarmType kind;
        int level;
        float skyStretch, effectStretch, shift;
        Vec2 scroll;
    };
    // For the couple farm at level 23 and a ground 1136 wide, the area is 1.13 * 1136 = 1283.68
    // wide and starts at -641.84.
    const Case cases[] = {
        {FarmType::Single, 0, 1.9f, 1.9f, 0.6f, {0.3f, 0.9f}},
        {FarmType::Friend, 16, 1.9f, 1.9f, 0.6f, {1.094f, 1}},
        {FarmType::Couple, 23, 1.55f, 1.7f, -0.25f, {1.13f, 1.4f}},
        {FarmType::Resort, 0, 1.9f, 1.9f, 0, {0.3f, 0.9f}},
    };
    const Vec2 design = screenGeometry().m_screenRect.size();
    const float scale = design.x / 4.4f;
    const Vec2 base = design * Vec2(-0.16263f, 0.0687f);
    const AppManager& root = appManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        farm->game.m_selectFarmType = c.kind;
        BackLand& land = world().scene().spawn<BackLand>("BackLand", FarmLayout(farm->game, c.kind, design.x));
        land.changeBackgroundFieldLevel(c.level);
        world().scene().spawn<BackSky>("BackSky", c.kind);

        const Node& ground = *root.FarmBackGround;
        EXPECT_EQ(ground.position, Vec3(base, 500));
        EXPECT_EQ(ground.scale, Vec2(scale));
        const Node& sky = *root.FarmSkyBg;
        EXPECT_NEAR(sky.scale.x, scale * c.skyStretch, 0.001f);
        EXPECT_NEAR(sky.scale.y, scale, 0.001f);
        // The push grows with the sky's own width. At 1136 the scale is about 258.2, the single
        // farm's sky is stretched to about 490.5, and 0.6 of that moves it by about 294.3.
        EXPECT_NEAR(sky.position.x, base.x + sky.scale.x * c.shift, 0.001f);
        EXPECT_EQ(sky.position.z, 510);
        const Node& effect = *root.FarmSkyEffect;
        EXPECT_NEAR(effect.scale.x, scale * c.effectStretch, 0.001f);
        EXPECT_NEAR(effect.scale.y, scale * c.effectStretch, 0.001f);
        EXPECT_NEAR(effect.position.x, base.x + effect.scale.x * c.shift, 0.001f);
        EXPECT_EQ(effect.position.z, 50);

        const Rect ground0 = land.bgSize();
        // The ground keeps the proportion 440 to 247, so a width of 1136 gives a height of about
        // 637.7.
        EXPECT_NEAR(ground0.height, design.x * 247 / 440, 0.01f);
        const Rect area = land.bgScrollSize();
        EXPECT_NEAR(area.width, ground0.width * c.scroll.x, 0.01f);
        EXPECT_NEAR(area.height, ground0.height * c.scroll.y, 0.01f);
        EXPECT_NEAR(area.yMax(), ground0.yMax(), 0.01f);
        const bool centred = c.kind == FarmType::Couple;
        EXPECT_NEAR(centred ? area.x + area.width / 2 : area.x, centred ? 0 : ground0.x, 0.01f)
            << "centred on the couple farm, else from the left";
    }
}

TEST_F(Cells, WeatherReplacesOnlyTheModelsThatDiffer) {
    open();
    const AppManager& root = appManager();
    // Kept to show that cloudy weather changes the sky model but leaves the very same effect node
    // in place.
    const Handle<Node> clouds = root.FarmSkyEffect;
    farm->sky->changeWeather(WeatherEnum::Cloudy);
    EXPECT_EQ(root.FarmSkyBg->name, "bg_sky_b00_000(Clone)");
    EXPECT_EQ(root.FarmSkyEffect, clouds);
    // Event weather only hides the sky node, which None must show again.
    farm->sky->changeWeather(WeatherEnum::Event);
    EXPECT_FALSE(root.FarmSkyBg->activeSelf());
    farm->sky->changeWeather(WeatherEnum::None);
    EXPECT_TRUE(root.FarmSkyBg->activeSelf());
    EXPECT_EQ(root.FarmSkyEffect->name, "noneWeather");
}

TEST_F(Cells, RunningEventsAddToADecorationsHarvestBonus) {
    open();
    // Periods run by the last reply's time.
    serverClock().setServerRequestDttm("2024-03-05 12:00:00");
    const auto event = [](int id, EventKind kind, const char* end) {
        return EventInfo{id, kind, 0, 0, "2000-01-01 00:00:00", end};
    };
    farm->game.m_eventInfo = {event(1, EventKind::ObjectHarvest, "2999-01-01 00:00:00"),
                              event(2, EventKind::ObjectHarvest, "2001-01-01 00:00:00"),
                              event(3, EventKind::ObjectFAH, "2999-01-01 00:00:00")};
    // Each row names an event, an object and a value. The 4000 belongs to event 2, whose period is
    // over, so it must not reach the scarecrow's bonus.
    farm->game.m_eventObjectInfo = {{1, scarecrow, 0},    {1, scarecrow, 20}, {1, scarecrow, 300},
                                    {2, scarecrow, 4000}, {1, planter, 0},    {3, planter, 0}};
    EXPECT_EQ(CommonFunc::getObjectHarvestUp(scarecrow), 25);
    // A value of 0 gives the planter no harvest effect, while for ObjectFAH the row alone is
    // enough.
    EXPECT_FALSE(CommonFunc::checkObjectEffect(planter, EventKind::ObjectHarvest));
    EXPECT_TRUE(CommonFunc::checkObjectEffect(planter, EventKind::ObjectFAH));
}

TEST(DrawingOrder, ALargeThingGoesBehindWhatStandsBesideItsFarCells) {
    std::vector<int> ids;
    // Thing 1 covers 5 to 7 on both axes. By its near corner, 5 + 5 = 10, it would come after 2
    // and 3, which add up to 11; yet they stand beside its far cells (5, 7) and (7, 5), so it has
    // to be drawn before them. Thing 4 lies beyond its far side and goes first, thing 5 before its
    // near corner and goes last.
    for (const farmSort& thing : backToFront({{1, {5, 5, 3, 3}}, {2, {4, 7}}, {3, {7, 4}}, {4, {8, 5}}, {5, {4, 4}}})) {
        ids.push_back(thing.fieldId);
    }
    EXPECT_THAT(ids, ElementsAre(4, 1, 2, 3, 5));
}

} // namespace
} // namespace grelo

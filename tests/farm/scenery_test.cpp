/*
 * Renders farms of several kinds, levels and weathers and checks the pixels, then checks the land
 * level display and its gauge. Each Scene sets up a FarmStage, which fill covers with crops and
 * objects before the camera visits two opposite corners of the scroll area. Farm records are
 * edited first and handed to the cells with setData afterwards. The screenshots are for looking
 * at; the assertions rest on small captures, texts and nodes.
 */
#include "engine/gfx/renderer.h"
#include "engine/io/image.h"
#include "game/core/layers.h"
#include "game/core/main_camera.h"
#include "game/farm/cells/placement.h"
#include "game/farm/cells/trout_level_gauge.h"
#include "game/farm/cells/trout_object.h"
#include "support/farm_stage.h"
#include "support/game_test.h"

namespace grelo {
namespace {

// One parameter set. The name ends up in both the test name and the screenshot name, so it must be
// unique and made of letters, digits and underscores.
struct Scene {
    const char* name;
    FarmType kind;
    int level;
    WeatherEnum weather = WeatherEnum::Sunny;
    bool animated = true;
};

void fill(FarmStage& farm) {
    const FarmLayout& layout = farm.cells->layout();
    const int count = static_cast<int>(farm.user.m_field.size());
    for (int id = 0; id < count; ++id) {
        // Of every 27 ids the last nine stay unsown, and so do the last three of every 18, such as
        // 15 to 17.
        if (id / 9 % 3 == 2 || id % 18 >= 15) continue;
        // Three neighbouring ids share a crop from 1 to 26: ids 0 to 2 get 1, ids 3 to 5 get 8.
        // The last argument runs 0, 35, 70, 105 over the first four ids, then is 70 for multiples
        // of four and 100 otherwise.
        UserPutCrop& crop = farm.sow(id, id / 3 * 7 % 26 + 1,
                                     id < 4   ? 35.0f * static_cast<float>(id)
                                     : id % 4 ? 100
                                              : 70);
        crop.water = static_cast<float>(id % 5) * 900;
        crop.warmFlag = id == 2;
    }
    for (int id = count - 1; id >= 0; --id) {
        // Gives 1 to 32, all different over 32 consecutive ids. Odd ids get even objects, so an
        // object comes with one value of the flag only.
        const int object = (id * 5 + 28) % 32 + 1;
        if (!CommonFunc::checkPutObject(layout, object, id % 2 == 1, id) ||
            !CommonFunc::checkObjectOtherObjectSuffer(layout, 1, false, id))
            continue;
        farm.user.m_putObject.push_back({id, object, id % 2 == 1});
    }
    farm.user.m_putFixedObject = {{387, 101, "Fountain", 2, 2}, {391, 222936, "CoopBonusSignboard", 1, 1}};
    for (FarmOwnerUser& owner : farm.cells->farmOwnerList) owner.houseGrade = std::min(count / 40, 4);
    farm.cells->setData();
}

// GameTest already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring that base a second time.
class Scenery : public GameTest, public testing::WithParamInterface<Scene> {};

using LandLevels = GameTest;

// Leaves pictures to look at. Wherever the camera may go there must be scenery, never the bare screen.
TEST_P(Scenery, CoversTheScrollArea) {
    const Scene& scene = GetParam();
    launchEmpty();
    FarmStage farm(scene.kind, scene.level, scene.animated);
    fill(farm);
    farm.sky->changeWeather(scene.weather);

    Camera& camera = MainCamera::GetMainCamera();
    camera.clearColor = Color{0, 0, 0, 1};
    const Rect area = farm.land->bgScrollSize();
    // Half of a 1136 by 640 view, shrunk when the area is narrower: a width of 852 gives 426 by
    // 240.
    const Vec2 half = Vec2(568, 320) * std::min(1.0f, area.width / 1136);
    camera.halfHeight = half.y;
    camera.node().moveTo({scene.kind == FarmType::Couple ? 0 : area.x + half.x, 0});
    play(std::string("wait frames 20\nshot scenery_") + scene.name);

    int green = 0;
    // At these two centres the view lies flush with opposite corners of the area.
    for (const Vec2 corner : {area.min() + half, area.max() - half}) {
        camera.node().moveTo(corner);
        const Image seen = renderer().capture(142, 80);
        int bare = 0;
        for (std::size_t i = 0; i < seen.pixels.size(); i += Image::bytesPerPixel) {
            const std::uint8_t* pixel = &seen.pixels[i];
            // The clear colour is black, so an uncovered pixel sums to 0. Any pixel below 100
            // counts as bare, which means scenery this dark would fail too.
            bare += pixel[0] + pixel[1] + pixel[2] < 100;
            green += pixel[1] > pixel[0] && pixel[1] > pixel[2];
        }
        EXPECT_EQ(bare, 0);
    }
    // Green pixels are summed over both captures, 22720 pixels in all.
    EXPECT_GT(green, 1000) << "the weather hides the farm";
}

TEST_F(LandLevels, ShowOnTheCellsAndInTheGauge) {
    launchEmpty();
    FarmStage farm(FarmType::Single, 0);
    farm.sow(4, 4, 100);
    // Past the first 3600 lie 5399 seconds, just under an hour and a half, out of 14400, which is
    // four hours. The gauge therefore reads 1/4, and level 12 is shown as 012.
    farm.user.m_field[4] = {4, FieldEnum::Arable, 12, 3600, 3600 + 5399, 5 * 3600};
    farm.cells->setData();
    farm.cells->setTroutAnimatioIsActive(true);
    farm.cells->setTroutLevelUp({14});
    farm.cells->showGridMark(9, true);
    farm.cells->showGridMark(15, false);
    MainCamera::GetMainCamera().halfHeight = 96;
    MainCamera::GetMainCamera().node().moveTo({-398, 0});
    Node& gui = world().scene().addChild("GUI");
    gui.layer = LayerName::GUI;
    View(gui).add<TroutLevelGauge>("TroutLevelGauge", farm.user.m_field[4]).node().moveTo({300, -240});

    play("wait frames 12\nshot land_levels\nexpect text 012\nexpect text 1/4小時");
    EXPECT_TRUE((*farm.cells)[0].trout->node().FindDeep("effect"));
    // Cell 0 must show an effect, while cell 4 may not even have a hidden one.
    EXPECT_FALSE((*farm.cells)[4].trout->node().FindDeep("effect", Node::IncludeInactive));
}

// Exactly 86400 seconds still reads as 24 hours; one second more switches to days. Leftover
// seconds are dropped, and two digits are a minimum width, as 100 days shows.
TEST(TroutLevelGauge, DurationsReadInDaysAndHoursOnlyBeyondADay) {
    const std::pair<int, const char*> cases[] = {
        {0, "00h00m"},
        {59, "00h00m"},
        {3661, "01h01m"},
        {86400, "24h00m"},
        {86401, "01d00h"},
        {90000, "01d01h"},
        {100 * 86400 + 7200, "100d02h"},
    };
    for (const auto& [seconds, shown] : cases) EXPECT_EQ(TroutLevelGauge::calcTimeView(seconds), shown) << seconds;
}

INSTANTIATE_TEST_SUITE_P(
    , Scenery,
    testing::Values(Scene{"first", FarmType::Single, 0},
                    Scene{"still", FarmType::Single, 0, WeatherEnum::Cloudy, false},
                    Scene{"rain", FarmType::Friend, 4, WeatherEnum::Rain}, Scene{"grown", FarmType::Single, 14},
                    Scene{"typhoon", FarmType::Single, 29, WeatherEnum::Typhoon}, Scene{"couple", FarmType::Couple, 0},
                    Scene{"snow", FarmType::Couple, 33, WeatherEnum::Snow}, Scene{"resort", FarmType::Resort, 0},
                    Scene{"resort_grown", FarmType::Resort, 14}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace grelo
